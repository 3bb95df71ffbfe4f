/*
 * Packs the SVG files of the icon folder into one shared texture and hands out sprites that point
 * at its cells. The first lookup with an icon name scans the folder and fixes the cell of each
 * file, but leaves the drawing to a callback that runs when the pixels are needed. Scan, drawing
 * and sprite rects all rely on the same sorted index, so a file's position in the list is its
 * cell. The result lives in one static state until it is reset.
 */
#include "platform/ui/IconAtlas.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"

namespace df {

namespace {

// A pixel of padding around each cell keeps filtering from bleeding between icons.
constexpr int kPad = 2;

// The flag is separate from the map so that a scan that found no icons still counts as done.
struct Atlas {
    bool built = false;
    std::map<std::string, Sprite> icons;
};

Atlas& State() {
    static Atlas atlas;
    return atlas;
}

/// Draws one SVG into a cell of the cairo surface; false (logged) when it cannot.
bool Render(cairo_t* cr, const std::string& file, double x, double y, double size) {
    // A failed call hands over ownership of the GError, so each failure path frees it after
    // logging.
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        Log::Error("Icon " + file + " cannot be read: " + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        return false;
    }
    RsvgRectangle viewport{x, y, size, size};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (!ok) {
        Log::Error("Icon " + file + " cannot be drawn: " + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    }
    g_object_unref(handle);
    return ok;
}

void Build(Atlas& atlas) {
    // Set before the scan, so a missing or empty folder is not searched again on every lookup
    // until a reset.
    atlas.built = true;
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, opening a missing folder yields an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(fs::path(Resources::Root()) / "Icons", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
    if (files.empty()) return;
    // Directory order is unspecified; sorting gives the same files the same cells on each run.
    std::sort(files.begin(), files.end());
    // A nearly square grid: 10 files give 4 columns and (10 + 3) / 4 = 3 rows, so with a stride of
    // 132 the atlas is 528 by 396.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(files.size()))));
    int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    int stride = IconAtlas::kCell + 2 * kPad;
    int w = columns * stride, h = rows * stride;
    // The icons are drawn when the atlas is first read, so a headless play that only lays out
    // its screens never starts the SVG renderer. A file that cannot be drawn then stays an
    // empty cell (with its error logged).
    auto texture = Texture::Lazy(w, h, [files, columns, stride, w, h] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        for (size_t i = 0; i < files.size(); ++i) {
            int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
            Render(cr, files[i].string(), cx * stride + kPad, cy * stride + kPad, IconAtlas::kCell);
        }
        cairo_destroy(cr);
        // Cairo requires a flush before its pixel memory is read directly. That memory belongs to
        // the surface, so the surface is destroyed only after the copy loop.
        cairo_surface_flush(surface);
        auto pixels = std::make_shared<Texture>(w, h);
        pixels->name = "Icon atlas";
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows are stepped by cairo's own stride, which may be larger than w * 4.
        int pitch = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Cairo keeps premultiplied 0xAARRGGBB words, top row first; textures are bottom up.
                uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * pitch + x * 4);
                float a = static_cast<float>((px >> 24) & 0xff) / 255.0f;
                auto channel = [&](int shift) {
                    float v = static_cast<float>((px >> shift) & 0xff) / 255.0f;
                    // Undoes the premultiplication: half-clear white is stored as 128 in all four
                    // bytes, and 128 / 128 gives full white again. Fully clear pixels have no
                    // colour to recover and become white, so filtering at the rim of a white shape
                    // mixes in no dark fringe.
                    return a > 0.0f ? std::min(1.0f, v / a) : 1.0f;
                };
                pixels->SetPixel(x, h - 1 - y, Color{channel(16), channel(8), channel(0), a});
            }
        cairo_surface_destroy(surface);
        return pixels;
    });
    texture->name = "Icon atlas";
    std::vector<std::pair<std::string, int>> placed;
    for (size_t i = 0; i < files.size(); ++i) placed.emplace_back("Icons/" + files[i].stem().string(), static_cast<int>(i));
    for (const auto& [name, i] : placed) {
        int cx = i % columns, cy = i / columns;
        Sprite sprite;
        sprite.texture = texture;
        // Flips the row to match the bottom-up texture. In an atlas 396 high, the top row is drawn
        // from 2 to 130 below the top, so its rect starts at 396 - 132 + 2 = 266.
        sprite.rect = {static_cast<float>(cx * stride + kPad), static_cast<float>(h - (cy + 1) * stride + kPad),
                       static_cast<float>(IconAtlas::kCell), static_cast<float>(IconAtlas::kCell)};
        atlas.icons[name] = sprite;
    }
}

}  // namespace

std::optional<Sprite> IconAtlas::Find(const std::string& name) {
    // A prefix test; names outside the folder return here without triggering the scan.
    if (name.rfind("Icons/", 0) != 0) return std::nullopt;
    Atlas& atlas = State();
    if (!atlas.built) Build(atlas);
    auto it = atlas.icons.find(name);
    // The map is filled from the directory listing alone, so a file that later fails to draw still
    // has a sprite here, showing an empty cell.
    if (it == atlas.icons.end()) return std::nullopt;
    return it->second;
}

void IconAtlas::Reset() { State() = Atlas{}; }

}  // namespace df
