#pragma once

#include <string_view>

namespace df::GlShaders {

struct Source {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
};

/// The built-in scene shaders: "Sand", "Wall", "Ball", "Unlit", "Particles", "Trail".
const Source* Find(std::string_view name);

// Screen-space passes.
extern const Source kUi;
extern const Source kBright;
extern const Source kBlur;
extern const Source kComposite;
extern const Source kSky;

}  // namespace df::GlShaders
