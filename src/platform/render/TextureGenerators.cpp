/*
 * Computes textures pixel by pixel from seeded noise and simple distance or step formulas. Each
 * seeded generator feeds a single Random through its steps in a fixed order, so adding, removing
 * or moving one draw changes the values after it and with them the picture for a given seed.
 * TileNoise supplies smooth variation that repeats at its period, and Shade applies the resulting
 * brightness to a colour while keeping its alpha.
 */
#include "platform/render/TextureGenerators.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"

namespace df::TextureGenerators {

namespace {
/// Value noise on a periodic lattice, so the texture tiles.
class TileNoise {
public:
    TileNoise(int periodX, int periodY, Random& random) : _px(std::max(1, periodX)), _py(std::max(1, periodY)) {
        _values.resize(static_cast<size_t>(_px * _py));
        for (float& v : _values) v = random.Value();
    }
    float At(float x, float y) const {
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        // Eases the fraction so the slope is zero at lattice points, which hides creases between
        // cells: 0.25 becomes about 0.16, and 0.5 stays 0.5.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = Lattice(x0, y0), b = Lattice(x0 + 1, y0), c = Lattice(x0, y0 + 1), d = Lattice(x0 + 1, y0 + 1);
        return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, fx), Mathf::LerpUnclamped(c, d, fx), fy);
    }

private:
    float Lattice(int x, int y) const {
        // The % operator keeps the sign of a negative number, hence the added period: with a
        // period of 8, x = 8 gives 0 and x = -1 gives 7.
        x = ((x % _px) + _px) % _px;
        y = ((y % _py) + _py) % _py;
        return _values[static_cast<size_t>(y * _px + x)];
    }
    int _px, _py;
    std::vector<float> _values;
};

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

TexturePtr SandGrain(int size, uint64_t seed, Color base) {
    size = std::max(8, size);
    Random random(seed);
    auto tex = std::make_shared<Texture>(size, size);
    TileNoise coarse(8, 8, random), fine(size / 2, size / 2, random);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
            // The coarse noise covers its 8 cells exactly once across the image, so opposite edges
            // meet. Fine noise has a cell every two pixels. With both at 0.5 the brightness is
            // 0.93 + 0.04 + 0 = 0.97.
            float k = 0.93f + 0.08f * coarse.At(u * 8, v * 8) + 0.08f * (fine.At(u * size / 2, v * size / 2) - 0.5f);
            // Drawn for each pixel, even when no speck results, so the thresholds can change
            // without shifting the random sequence.
            float speck = random.Value();
            if (speck > 0.985f) k *= 0.82f;
            else if (speck < 0.012f) k *= 1.1f;
            tex->SetPixel(x, y, Shade(base, k));
        }
    tex->wrap = Texture::Wrap::Repeat;
    tex->mipmaps = true;
    tex->name = "SandGrain";
    tex->MarkChanged();
    return tex;
}

TexturePtr WallStrata(int width, int height, uint64_t seed, Color base) {
    width = std::max(8, width);
    height = std::max(8, height);
    Random random(seed);
    auto tex = std::make_shared<Texture>(width, height);
    // Band brightness per row: a few layers of different thickness, wavy along x.
    constexpr int kBands = 7;
    float bandK[kBands];
    for (float& k : bandK) k = random.Range(0.72f, 1.05f);
    // With a period of 1 in y the wave depends on x alone, so a whole column of pixels shifts by
    // the same amount.
    TileNoise wave(4, 1, random), grain(width / 2, height / 2, random);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(width), v = static_cast<float>(y) / static_cast<float>(height);
            float shifted = v + 0.04f * (wave.At(u * 4, 0.0f) - 0.5f);
            // Wraps the shifted row back into the image so that the bands join at top and bottom.
            shifted -= std::floor(shifted);
            float bandPos = shifted * kBands;
            // A tiny negative shift can round up to exactly 1 after wrapping, which gives bandPos
            // 7; the limit keeps the index at 6, and the edge blend then lands on band 0.
            int band = std::min(kBands - 1, static_cast<int>(bandPos));
            int nextBand = (band + 1) % kBands;
            // Blending is confined to the last 15% of a band: at bandPos 3.925 the argument is
            // 0.5, halfway from band 3 to band 4.
            float edge = Mathf::SmoothStep(0.0f, 1.0f, (bandPos - static_cast<float>(band) - 0.85f) / 0.15f);
            float k = Mathf::LerpUnclamped(bandK[band], bandK[nextBand], edge);
            k += 0.1f * (grain.At(u * width / 2, v * height / 2) - 0.5f);
            tex->SetPixel(x, y, Shade(base, k));
        }
    tex->wrap = Texture::Wrap::Repeat;
    tex->mipmaps = true;
    tex->name = "WallStrata";
    tex->MarkChanged();
    return tex;
}

TexturePtr BallShadingRamp(int width, uint64_t seed, float softness) {
    // At least two pixels, because t divides by width - 1.
    width = std::max(2, width);
    Random random(seed);
    auto tex = std::make_shared<Texture>(width, 1);
    // Two toon steps (core shadow, lit) with a thin mid band; a touch of seeded variation in the
    // step position keeps differently seeded styles apart.
    float step = 0.45f + random.Range(-0.03f, 0.03f);
    for (int x = 0; x < width; ++x) {
        float t = static_cast<float>(x) / static_cast<float>(width - 1);
        // Softness must be above zero, as it is a divisor. With step 0.45 and softness 0.12 the
        // light rises between t = 0.33 and t = 0.57.
        float lit = Mathf::SmoothStep(0.0f, 1.0f, (t - step + softness) / (2.0f * softness));
        // The shadow side climbs gently to 0.15 at the step and the lit part adds the other 0.85.
        // At t = step that makes 0.15 + 0.425 = 0.575, and the right end reaches 1.
        float k = 0.15f * Mathf::Clamp01(t / step) + 0.85f * lit;
        tex->SetPixel(x, 0, {k, k, k, 1});
    }
    tex->name = "BallShadingRamp";
    tex->MarkChanged();
    return tex;
}

TexturePtr SoftDot(int size) {
    size = std::max(4, size);
    auto tex = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            // Pixels beyond the inscribed circle, such as the corners, clamp to zero. Squaring
            // then quickens the fade: halfway out, alpha is 0.25. The colour stays white even
            // there, so filtering draws no dark fringe.
            float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            tex->SetPixel(x, y, {1, 1, 1, a * a});
        }
    tex->name = "SoftDot";
    tex->MarkChanged();
    return tex;
}

}  // namespace df::TextureGenerators

namespace df::TextureGenerators {

TexturePtr Pebbles(int size, uint64_t seed, Color grout, const std::vector<Color>& stones) {
    size = std::max(16, size);
    Random random(seed);
    auto t = std::make_shared<Texture>(size, size);
    t->name = "Pebbles";
    t->wrap = Texture::Wrap::Repeat;  // gravel bands are drawn with world-unit coordinates
    t->Fill(grout);
    // Without stones the colour pick below would take a remainder by zero; Fill has already marked
    // the plain grout as changed.
    if (stones.empty()) return t;
    // Round stones dropped at random, each lit from the upper left and wrapping at the edges so
    // the texture tiles; later stones lie over earlier ones like a heap.
    int count = size * size / 90;
    for (int i = 0; i < count; ++i) {
        float cx = random.Value() * static_cast<float>(size), cy = random.Value() * static_cast<float>(size);
        float r = static_cast<float>(size) * (0.035f + 0.05f * random.Value());
        float squash = 0.7f + 0.3f * random.Value();
        // The remainder keeps the index valid even if the product rounds up to the number of
        // stones.
        Color c = stones[static_cast<size_t>(random.Value() * static_cast<float>(stones.size())) % stones.size()];
        int reach = static_cast<int>(std::ceil(r)) + 1;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                // Scales the offset so the stone's outline is at distance 1; squash flattens it
                // vertically.
                float nx = static_cast<float>(dx) / r, ny = static_cast<float>(dy) / (r * squash);
                float d2 = nx * nx + ny * ny;
                if (d2 > 1.0f) continue;
                // The centre gets 0.82. At the upper-left rim, nx = -0.6 and ny = 0.8 give 0.82 +
                // 0.3 * 0.7 = 1.03 before the rim is darkened.
                float light = 0.82f + 0.3f * (-nx * 0.6f + ny * 0.8f) * (1.0f - d2 * 0.3f);
                float edge = d2 > 0.8f ? 0.85f : 1.0f;  // a dark rim parts neighbouring stones
                // A stone over the edge continues on the opposite side: with size 128, column 3 -
                // 5 = -2 becomes 126.
                int x = ((static_cast<int>(cx) + dx) % size + size) % size;
                int y = ((static_cast<int>(cy) + dy) % size + size) % size;
                Color s = Shade(c, std::clamp(light * edge, 0.5f, 1.15f));
                t->SetPixel(x, y, {std::min(s.r, 1.0f), std::min(s.g, 1.0f), std::min(s.b, 1.0f), 1.0f});
            }
    }
    t->MarkChanged();
    return t;
}

}  // namespace df::TextureGenerators
