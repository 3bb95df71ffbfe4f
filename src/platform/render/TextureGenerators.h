#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace df {

/// Textures made in code; the same seed always gives the same pixels.
namespace TextureGenerators {
/// Tileable sand: warm base with fine grain and a few darker and lighter specks.
TexturePtr SandGrain(int size, uint64_t seed, Color base = Color::Hex(0xE8B974));
/// Tileable horizontal strata for side walls: bands of darker sand with grain (repeats in x and y).
TexturePtr WallStrata(int width, int height, uint64_t seed, Color base = Color::Hex(0xB07A45));
/// A 1-pixel-high ramp from shadow (u = 0) to light (u = 1) with a soft toon step; the ball
/// shader looks its lit amount up here.
TexturePtr BallShadingRamp(int width, uint64_t seed, float softness = 0.12f);
/// A round dot fading to transparent at the edge (particles).
TexturePtr SoftDot(int size);
/// Tileable gravel: round stones of the given colours, lit from the upper left, over a grout.
TexturePtr Pebbles(int size, uint64_t seed, Color grout, const std::vector<Color>& stones);
}  // namespace TextureGenerators

}  // namespace df
