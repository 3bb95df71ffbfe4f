/*
 * Measures and rasterises single lines of text with SDL_ttf. Measuring and drawing both go through
 * Open, which keeps one face per size and weight and remembers a failure for the whole font.
 * Render asks the FontLibrary cache first and calls Rasterise only on a miss. Without a face, the
 * measuring methods fall back to fixed proportions of the pixel size.
 */
#include "platform/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"

namespace df {

namespace {
bool EnsureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Font: TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as é counts once.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

Font::Font(std::string family, std::string path) : _family(std::move(family)), _path(std::move(path)) {}

Font::~Font() {
    for (auto& [key, face] : _faces)
        if (face) TTF_CloseFont(face);
}

bool Font::Valid() { return Open(16, false) != nullptr; }

_TTF_Font* Font::Open(int sizePx, bool bold) {
    // Checked before the face map, so after one failure even sizes that opened earlier return
    // null, and the error is logged once.
    if (_failed) return nullptr;
    sizePx = std::clamp(sizePx, 1, 1024);
    // Weight takes the lowest bit: 16 px regular is key 32, 16 px bold is 33.
    int key = sizePx * 2 + (bold ? 1 : 0);
    if (auto it = _faces.find(key); it != _faces.end()) return it->second;
    if (!EnsureTtf() || _path.empty()) {
        _failed = true;
        Log::Error("Font '" + _family + "': no font file, text is measured by estimate and not drawn");
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFont(_path.c_str(), sizePx);
    if (!face) {
        _failed = true;
        Log::Error("Font '" + _family + "': cannot open '" + _path + "': " + TTF_GetError());
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    _faces[key] = face;
    return face;
}

Vec2 Font::Measure(std::string_view text, int sizePx, bool bold) {
    TTF_Font* face = Open(sizePx, bold);
    // Five code points at 20 px are estimated as 5 * 0.55 * 20 = 55 wide and 1.2 * 20 = 24 high.
    if (!face) return {static_cast<float>(CodePoints(text)) * 0.55f * static_cast<float>(sizePx), 1.2f * static_cast<float>(sizePx)};
    int w = 0, h = 0;
    // A string_view need not end in a null byte, which SDL_ttf requires, hence the copy.
    std::string s(text);
    if (!s.empty() && TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) w = 0;
    // The height comes from the face and not from the text, so empty text still has the height of
    // a line.
    return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(face))};
}

float Font::LineHeight(int sizePx) {
    TTF_Font* face = Open(sizePx, false);
    return face ? static_cast<float>(TTF_FontLineSkip(face)) : 1.2f * static_cast<float>(sizePx);
}

float Font::Ascent(int sizePx) {
    TTF_Font* face = Open(sizePx, false);
    return face ? static_cast<float>(TTF_FontAscent(face)) : 0.9f * static_cast<float>(sizePx);
}

TexturePtr Font::Render(std::string_view text, int sizePx, bool bold) {
    if (text.empty()) return nullptr;
    // The separator keeps size and text apart: without it, a text starting with a digit or letter
    // could run into the field before it.
    std::string key = _path + '\x1f' + std::to_string(sizePx) + (bold ? "b" : "r") + '\x1f' + std::string(text);
    if (TexturePtr hit = FontLibrary::CacheFind(key)) return hit;
    TexturePtr t = Rasterise(std::string(text), sizePx, bold);
    // A failed rasterisation is not cached, so the next call tries again.
    if (t) FontLibrary::CacheStore(key, t);
    return t;
}

TexturePtr Font::Rasterise(const std::string& text, int sizePx, bool bold) {
    TTF_Font* face = Open(sizePx, bold);
    if (!face) return nullptr;
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        Log::Warning("Font '" + _family + "': cannot render text: " + TTF_GetError());
        return nullptr;
    }
    // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on every platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
    tex->name = "text:" + text;
    auto& px = tex->Pixels();
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // SDL rows run top to bottom; textures bottom to top.
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may exceed width * 4. In a 20-row image, y = 0 reads
        // source row 19.
        const uint8_t* row = src + static_cast<size_t>(rgba->h - 1 - y) * static_cast<size_t>(rgba->pitch);
        uint8_t* dst = &px[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4];
        for (int x = 0; x < rgba->w; ++x) {
            // Colour stays white even where coverage is zero, so the shape lives in alpha alone
            // and tinting works by multiplication.
            dst[x * 4 + 0] = 255;
            dst[x * 4 + 1] = 255;
            dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = row[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->MarkChanged();
    return tex;
}

}  // namespace df
