#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

struct _TTF_Font;

namespace df {

/// A TrueType face from a file, opened per pixel size on first use. Sizes here are pixels.
/// When the file cannot be opened the font still measures (with an estimate) and renders
/// nothing, after one error line.
class Font {
public:
    Font(std::string family, std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Family() const { return _family; }
    const std::string& Path() const { return _path; }
    /// The file opened (false: measurements are estimates).
    bool Valid();

    /// Width and height of one line of UTF-8 text, pixels.
    Vec2 Measure(std::string_view text, int sizePx, bool bold = false);
    /// Distance between baselines, pixels.
    float LineHeight(int sizePx);
    /// Height above the baseline, pixels.
    float Ascent(int sizePx);
    /// White glyphs with coverage in alpha, one line; tint it with the quad colour. Cached by
    /// the font library; nullptr for empty text or a font that failed to open.
    TexturePtr Render(std::string_view text, int sizePx, bool bold = false);

private:
    _TTF_Font* Open(int sizePx, bool bold);
    TexturePtr Rasterise(const std::string& text, int sizePx, bool bold);

    std::string _family;
    std::string _path;
    std::map<int, _TTF_Font*> _faces;  // key: size * 2 + bold
    bool _failed = false;
};

}  // namespace df
