/*
 * Paints the ball skins in code and hands them, with the ball effects, colour schemes and shop
 * pictures, to the materials manager. A table row names a paint function that turns a direction on
 * the unit ball into a colour; that function is baked into a texture, a mesh is built whose
 * coordinates match it, and a small software shader draws the shop picture from the same texture.
 * Skins and built styles live in function statics made on first use, and textures are baked lazily
 * from them. Register is the entry point and needs the base materials to be registered beforehand.
 * A skin's position in the table is its id.
 */
#include "shell/BallSkinArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "balls/BallsMaterialManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderLibrary.h"
#include "platform/render/TextureGenerators.h"
#include "shell/ContentMaterials.h"

namespace df::BallSkinArt {
namespace {

// A skin's paint is one texture: the ball's surface (longitude across, latitude up) above a
// strip of flat swatches that the skin's extra pieces (ears, a leaf, a ring) take their colour
// from. Alpha 0 lets the ball's own palette colour through.
constexpr int kTexW = 256;
constexpr int kTexH = 160;
constexpr int kSwatchRows = 32;
constexpr int kSwatchW = 32;
constexpr float kSurfaceV = static_cast<float>(kSwatchRows) / static_cast<float>(kTexH);

constexpr Color kInk = Color::Hex(0x3d405b);
constexpr Color kWhite = Color::Hex(0xfff8ee);
constexpr Color kClear = Color::Clear();

// Gives the middle of swatch k, well away from its neighbours, so linear filtering and the smaller
// mip levels don't bleed colours into each other. Swatch 1 lies at u = (32 + 16) / 256 = 0.1875, v
// = 16 / 160 = 0.1.
Vec2 SwatchUv(int k) {
    return {(static_cast<float>(k * kSwatchW) + kSwatchW * 0.5f) / kTexW, (kSwatchRows * 0.5f) / kTexH};
}

/// The direction on a unit ball for surface coordinates (u, v), as the ball mesh lays them out:
/// u = 0 faces the camera (-z), v runs from the bottom pole to the top one.
Vec3 Direction(float u, float v) {
    // At u = 0.25 theta is a quarter turn and the direction points to -x; at v = 0 phi is 0, ring
    // vanishes and y is -1. SkinPicture holds the inverse of this formula, so the two must change
    // together.
    float theta = u * 2.0f * kPi, phi = v * kPi;
    float ring = std::sin(phi);
    return {-std::sin(theta) * ring, -std::cos(phi), -std::cos(theta) * ring};
}

// Compares cosines instead of angles: a larger dot product means a smaller angle. The centre is
// normalized here, but d must already have unit length or the angle comes out wrong.
bool Within(Vec3 d, Vec3 centre, float radians) { return Vec3::Dot(d, centre.Normalized()) > std::cos(radians); }

/// Points spread evenly over the ball.
std::vector<Vec3> Spread(int n, float twist = 0.0f) {
    // A spiral from top to bottom: equal steps in y cut the sphere into bands of equal area, and
    // the golden angle between neighbours keeps the points from lining up in columns. The half
    // step keeps points off the poles, so n = 16 runs from y = 0.9375 down to -0.9375. The twist
    // turns the whole set about the vertical axis.
    std::vector<Vec3> points;
    const float golden = kPi * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < n; ++i) {
        float y = 1.0f - (static_cast<float>(i) + 0.5f) * 2.0f / static_cast<float>(n);
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        float a = golden * static_cast<float>(i) + twist;
        points.push_back({std::cos(a) * r, y, std::sin(a) * r});
    }
    return points;
}

// A repeatable pseudo-random value in [0, 1] for a lattice cell. The arithmetic is unsigned on
// purpose, since it relies on wrapping and negative coordinates must convert without undefined
// behaviour. The low 24 bits are kept because a float holds that many exactly.
float Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

/// Smooth value noise in [0, 1].
float Noise(Vec3 p) {
    // Floor rather than a plain cast, which would round -0.5 to 0 and merge the two cells on
    // either side of zero. With floor the fractions below stay between 0 and 1 for negative
    // coordinates too.
    int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)), z = static_cast<int>(std::floor(p.z));
    float fx = p.x - x, fy = p.y - y, fz = p.z - z;
    // The smoothstep curve has zero slope at 0 and 1, so the noise crosses from one cell to the
    // next without a visible crease.
    auto s = [](float t) { return t * t * (3.0f - 2.0f * t); };
    float ux = s(fx), uy = s(fy), uz = s(fz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c[2][2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) c[i][j][k] = Hash(x + i, y + j, z + k);
    float x00 = lerp(c[0][0][0], c[1][0][0], ux), x10 = lerp(c[0][1][0], c[1][1][0], ux);
    float x01 = lerp(c[0][0][1], c[1][0][1], ux), x11 = lerp(c[0][1][1], c[1][1][1], ux);
    return lerp(lerp(x00, x10, uy), lerp(x01, x11, uy), uz);
}

// Three octaves of noise whose weights add up to 1, so the sum stays in [0, 1] and the thresholds
// in Earth, Marble and Lava can be read as fractions of that range. The factors are slightly off 2
// and 4 so that the lattices don't coincide at each cell corner.
float Fbm(Vec3 p) { return 0.55f * Noise(p) + 0.3f * Noise(p * 2.03f) + 0.15f * Noise(p * 4.1f); }

// --- Faces: drawn on the front (towards -z) in the plane of the screen --------------------------

struct FacePoint {
    float x, y;
    bool front;
};
// A straight projection along z: the face is drawn with the ball's own x and y, where 1 is the
// outline. The front flag is needed because the back of the ball has the same x and y and would
// otherwise carry a second face.
FacePoint Face(Vec3 d) { return {d.x, d.y, d.z < 0.0f}; }

bool Ellipse(FacePoint f, float cx, float cy, float rx, float ry) {
    float dx = (f.x - cx) / rx, dy = (f.y - cy) / ry;
    return f.front && dx * dx + dy * dy < 1.0f;
}

/// An arc of a circle around (cx, cy), below (lower) or above its centre.
bool Arc(FacePoint f, float cx, float cy, float radius, float width, bool lower, float halfSpan) {
    if (!f.front || std::fabs(f.x - cx) > halfSpan) return false;
    if (lower ? f.y > cy : f.y < cy) return false;
    float r = std::hypot(f.x - cx, f.y - cy);
    return std::fabs(r - radius) < width;
}

// The face painters start out clear, so the ball's palette colour shows between the features, and
// then lay shapes on top of each other. A later test overwrites an earlier one, which makes the
// order of the lines the drawing order.
Color Smiley(Vec3 d) {
    FacePoint f = Face(d);
    Color c = kClear;
    if (Ellipse(f, -0.28f, 0.2f, 0.11f, 0.17f) || Ellipse(f, 0.28f, 0.2f, 0.11f, 0.17f)) c = kInk;
    if (Arc(f, 0.0f, 0.12f, 0.42f, 0.065f, true, 0.4f)) c = kInk;
    return c;
}

Color Wink(Vec3 d) {
    FacePoint f = Face(d);
    Color c = kClear;
    if (Ellipse(f, -0.28f, 0.2f, 0.11f, 0.17f)) c = kInk;
    if (Arc(f, 0.3f, 0.12f, 0.14f, 0.05f, false, 0.16f)) c = kInk;
    // A wide open grin with the tongue out.
    if (Ellipse(f, 0.0f, -0.2f, 0.36f, 0.24f) && f.y < -0.16f) c = kInk;
    // The tongue has to come after the mouth to lie on it. Both ellipses are cut at y = -0.16,
    // which gives the grin its straight upper edge.
    if (Ellipse(f, 0.06f, -0.36f, 0.16f, 0.1f) && f.y < -0.16f) c = Color::Hex(0xff6b81);
    return c;
}

Color Cool(Vec3 d) {
    FacePoint f = Face(d);
    Color c = kClear;
    auto lens = [&](float cx) { return Ellipse(f, cx, 0.2f, 0.26f, 0.16f) && f.y < 0.32f; };
    if (lens(-0.27f) || lens(0.27f) || (f.front && std::fabs(f.x) < 0.56f && std::fabs(f.y - 0.3f) < 0.04f)) c = kInk;
    // The glints go over the lenses, so they must follow them. The mouth below is a lopsided
    // smirk: the arc spans x from -0.4 to 0.2, and the extra test drops the part left of -0.15.
    if (Ellipse(f, -0.36f, 0.24f, 0.06f, 0.04f) || Ellipse(f, 0.18f, 0.24f, 0.06f, 0.04f)) c = Color::Hex(0x7df9ff);
    if (Arc(f, -0.1f, 0.05f, 0.34f, 0.055f, true, 0.3f) && f.x > -0.15f) c = kInk;
    return c;
}

Color Cat(Vec3 d) {
    FacePoint f = Face(d);
    Color c = kClear;
    if (Ellipse(f, -0.3f, 0.14f, 0.12f, 0.17f) || Ellipse(f, 0.3f, 0.14f, 0.12f, 0.17f)) c = kInk;
    if (Ellipse(f, -0.27f, 0.2f, 0.04f, 0.05f) || Ellipse(f, 0.33f, 0.2f, 0.04f, 0.05f)) c = kWhite;
    if (Ellipse(f, -0.12f, -0.18f, 0.15f, 0.12f) || Ellipse(f, 0.12f, -0.18f, 0.15f, 0.12f)) c = kWhite;
    if (Ellipse(f, 0.0f, -0.07f, 0.08f, 0.06f)) c = Color::Hex(0xff6b81);
    return c;
}

Color Robot(Vec3 d) {
    FacePoint f = Face(d);
    Color c = kClear;
    if (f.front && std::fabs(f.x) < 0.6f && f.y > -0.45f && f.y < 0.42f) c = Color::Hex(0xdfe6ee);
    // Folding x with the inner absolute value draws both eyes with one test: x = 0.27 and x =
    // -0.27 both give 0. The smaller square of the next line then lights up the middle of each
    // dark one.
    if (f.front && std::fabs(std::fabs(f.x) - 0.27f) < 0.14f && std::fabs(f.y - 0.13f) < 0.13f) c = kInk;
    if (f.front && std::fabs(std::fabs(f.x) - 0.27f) < 0.06f && std::fabs(f.y - 0.13f) < 0.06f) c = Color::Hex(0x7df9ff);
    if (f.front && std::fabs(f.x) < 0.32f && std::fabs(f.y + 0.24f) < 0.06f) c = kInk;
    return c;
}

// The tests run from the smallest circle outwards and the first hit wins, so the order matters:
// glint, pupil up to 0.2 radians, iris up to 0.5, dark rim up to 0.54. Testing the rim first would
// swallow everything inside it.
Color Eyeball(Vec3 d) {
    Vec3 front{0, 0, -1};
    if (Within(d, Vec3{-0.12f, 0.16f, -1}, 0.09f)) return kWhite;
    if (Within(d, front, 0.2f)) return Color::Hex(0x1d1e2c);
    if (Within(d, front, 0.5f)) return kClear;  // the iris wears the ball's own colour
    if (Within(d, front, 0.54f)) return kInk.WithAlpha(0.7f);
    // A few thin veins creep in from the back.
    float vein = std::fabs(std::sin(std::atan2(d.y, d.x) * 7.0f + d.z * 5.0f));
    // The sine of seven times the angle crosses zero fourteen times in a turn, and the small
    // threshold leaves a thin line at each crossing. Adding z to the angle bends the lines as they
    // run forward, and z > 0.2 ends them before they reach the front half.
    if (d.z > 0.2f && vein < 0.05f) return Color::Hex(0xe56b6f);
    return kWhite;
}

// --- Patterns all over ------------------------------------------------------------------------

Color Stripes(Vec3 d) { return std::sin(d.y * kPi * 3.2f) > 0.35f ? kWhite : kClear; }

Color Polka(Vec3 d) {
    // The table is built on the first call and then reused; this function runs four times for each
    // surface texel, so building it afresh would be costly. The other painters that scatter spots
    // do the same.
    static const std::vector<Vec3> dots = Spread(16);
    for (const Vec3& p : dots)
        if (Within(d, p, 0.3f)) return kWhite;
    return kClear;
}

Color BeachBall(Vec3 d) {
    // Six gores from pole to pole: white, the ball's own colour, sunny yellow, twice round; and
    // the valve cap on top.
    if (d.y > 0.9f) return kWhite;
    // Theta runs from 0 to a full turn with the front at half a turn. Adding 0.5 centres the
    // gores, so the front gives 3 + 0.5, gore 3, white. The modulo folds the last half gore,
    // number 6, back onto gore 0, so the two halves meet without a seam at the back.
    float theta = std::atan2(d.x, -d.z) + kPi;
    int gore = static_cast<int>(theta / (2.0f * kPi) * 6.0f + 0.5f) % 6;
    if (gore % 3 == 0) return kWhite;
    return gore % 3 == 2 ? Color::Hex(0xffc23d) : kClear;
}

Color Zigzag(Vec3 d) {
    float theta = std::atan2(d.x, -d.z);
    // A triangle wave between -1 and 1 with five teeth round the ball. The added 10 is a whole
    // number of periods and keeps fmod's argument positive. At the back the argument is 5 on one
    // side and 15 on the other, and both leave a remainder of 1, so the line closes.
    float tri = std::fabs(std::fmod(theta / kPi * 5.0f + 10.0f, 2.0f) - 1.0f) * 2.0f - 1.0f;
    float y = 0.25f * tri;
    if (std::fabs(d.y - y) < 0.13f) return kWhite;
    if (std::fabs(std::fabs(d.y - y) - 0.3f) < 0.05f) return kInk.WithAlpha(0.55f);
    return kClear;
}

// The twelve corners of an icosahedron, built from the golden ratio and pulled onto the unit ball.
// Soccer puts one round patch on each.
std::vector<Vec3> Icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = p.Normalized();
    return v;
}

Color Soccer(Vec3 d) {
    static const std::vector<Vec3> patches = Icosahedron();
    for (const Vec3& p : patches)
        if (Within(d, p, 0.34f)) return kClear;
    return kWhite;
}

Color Tennis(Vec3 d) {
    // The seam: two lobes meeting round the ball, as on a tennis ball.
    static const std::vector<Vec3> seam = [] {
        std::vector<Vec3> pts;
        // With a + b = 1 and c = 2 * sqrt(a * b) the curve lies exactly on the unit sphere, so
        // normalizing only removes rounding errors. Change a and b together, keeping their sum, to
        // alter the depth of the lobes.
        const float a = 0.75f, b = 0.25f, c = 2.0f * std::sqrt(a * b);
        for (int i = 0; i < 160; ++i) {
            float t = static_cast<float>(i) / 160.0f * 2.0f * kPi;
            pts.push_back(Vec3{a * std::cos(t) + b * std::cos(3 * t), c * std::sin(2 * t), a * std::sin(t) - b * std::sin(3 * t)}.Normalized());
        }
        return pts;
    }();
    for (const Vec3& p : seam)
        if (Vec3::Dot(d, p) > 0.9965f) return kWhite;
    return kClear;
}

// The bands are low in alpha, so they only darken or lighten the palette colour beneath. The inner
// sine makes them wave twice in a turn, a whole number, so they join up at the back.
Color Saturn(Vec3 d) {
    float band = std::sin(d.y * 11.0f + 0.6f * std::sin(std::atan2(d.x, d.z) * 2.0f));
    if (band > 0.55f) return kInk.WithAlpha(0.22f);
    if (band < -0.75f) return kWhite.WithAlpha(0.35f);
    return kClear;
}

Color Swirl(Vec3 d) {
    float fromFront = std::acos(std::clamp(-d.z, -1.0f, 1.0f));
    float around = std::atan2(d.y, d.x);
    // Three arms: the angle contributes a whole number of periods per turn, so no cut shows where
    // atan2 jumps. Distance from the front winds them into a spiral. The added 100 keeps fmod's
    // argument positive without shifting the pattern, and white covers 42 percent of each period.
    float s = std::fmod(around / (2.0f * kPi) * 3.0f + fromFront * 1.6f + 100.0f, 1.0f);
    return s < 0.42f ? kWhite : kClear;
}

/// A local frame at p on the ball with "up" towards the world's up.
void Frame(Vec3 p, Vec3& right, Vec3& up) {
    // Close to a pole the world's up is nearly parallel to p and the cross product would shrink
    // towards zero, leaving nothing to normalize, so another axis steps in. The spots of Hearts
    // and Stars reach |y| of about 0.917 and 0.9, below that limit. The point p must have unit
    // length.
    Vec3 worldUp = std::fabs(p.y) > 0.95f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    right = Vec3::Cross(worldUp, p).Normalized();
    up = Vec3::Cross(p, right).Normalized();
}

Color Hearts(Vec3 d) {
    static const std::vector<Vec3> spots = Spread(12, 0.7f);
    for (const Vec3& p : spots) {
        // This is more than a shortcut. The projection below ignores depth, so the point opposite
        // p also lands at the middle of the heart, and without the test each heart would have a
        // twin on the far side.
        if (Vec3::Dot(d, p) < 0.8f) continue;
        Vec3 r, u;
        Frame(p, r, u);
        // Tangent coordinates scaled so that 0.24 on the ball is one unit of the heart curve (x² +
        // y² - 1)³ = x²y³, which is negative inside. The 0.15 moves the shape down a little to
        // centre it, as its lobes rise higher than its tip falls.
        float x = Vec3::Dot(d - p, r) / 0.24f, y = Vec3::Dot(d - p, u) / 0.24f + 0.15f;
        float k = x * x + y * y - 1.0f;
        if (k * k * k - x * x * y * y * y < 0.0f) return kWhite;
    }
    return kClear;
}

Color Stars(Vec3 d) {
    static const std::vector<Vec3> spots = Spread(10, 1.3f);
    for (const Vec3& p : spots) {
        if (Vec3::Dot(d, p) < 0.85f) continue;
        Vec3 r, u;
        Frame(p, r, u);
        float x = Vec3::Dot(d - p, r), y = Vec3::Dot(d - p, u);
        // Passing x before y measures the angle from the up direction, so one of the five points
        // stands upright. The radius swings between 0.12 in the notches and 0.28 at the tips, and
        // cubing the cosine term narrows the points.
        float a = std::atan2(x, y), len = std::hypot(x, y);
        float edge = 0.12f + 0.16f * std::pow(0.5f + 0.5f * std::cos(5.0f * a), 3.0f);
        if (len < edge) return kWhite;
    }
    return kClear;
}

Color Checkers(Vec3 d) {
    float theta = std::atan2(d.x, -d.z) + kPi;
    // The number of columns must stay even, or two squares of the same colour would meet at the
    // back. A full turn gives i = 10, which has the same parity as column 0. The five rows are
    // equal in height, not in angle, so they look taller near the poles.
    int i = static_cast<int>(theta / (2.0f * kPi) * 10.0f);
    int j = static_cast<int>((d.y + 1.0f) * 2.5f);
    return (i + j) % 2 == 0 ? kWhite : kClear;
}

Color Marble(Vec3 d) {
    // The noise shifts the height that goes into the sine, which turns straight bands into veins.
    // The constant offset only picks another region of the noise.
    float n = Fbm(d * 2.5f + Vec3{3, 1, 2});
    float swirl = std::sin((d.y + n * 1.6f) * 9.0f);
    if (swirl > 0.6f) return kWhite.WithAlpha(0.85f);
    if (swirl < -0.8f) return kInk.WithAlpha(0.3f);
    return kClear;
}

// --- Full pictures (the chest room's skins) ----------------------------------------------------

Color Earth(Vec3 d) {
    // The noise in the limit makes the edge of the ice ragged, between |y| = 0.85 and 0.9.
    if (std::fabs(d.y) > 0.9f - 0.05f * Noise(d * 8.0f)) return Color::Hex(0xf4fbff);
    float land = Fbm(d * 2.2f + Vec3{5, 2, 7});
    // One height field decides everything: above 0.56 is land, the narrow step down to 0.53 is
    // beach, and the rest is sea. The colours deepen with distance from the shore; the sea reaches
    // its darkest at 0.53 - 0.25 = 0.28.
    if (land > 0.56f) return Color::Lerp(Color::Hex(0x7ad46b), Color::Hex(0x3f9b4f), std::clamp((land - 0.56f) * 5.0f, 0.0f, 1.0f));
    if (land > 0.53f) return Color::Hex(0xffe39a);
    return Color::Lerp(Color::Hex(0x4cc9f0), Color::Hex(0x2a6fdb), std::clamp((0.53f - land) * 4.0f, 0.0f, 1.0f));
}

Color Moon(Vec3 d) {
    static const std::vector<Vec3> craters = Spread(14, 2.1f);
    Color c = Color::Lerp(Color::Hex(0xd9dde6), Color::Hex(0xaab2c2), Fbm(d * 3.0f));
    for (size_t i = 0; i < craters.size(); ++i) {
        // Hashing the index gives each crater a fixed radius between 0.14 and 0.24 radians, the
        // same on every texel. The rim is a further 0.05 wide, and where craters overlap the one
        // earlier in the list wins.
        float radius = 0.14f + 0.1f * Hash(static_cast<int>(i), 3, 9);
        float k = Vec3::Dot(d, craters[i]);
        if (k > std::cos(radius)) return Color::Hex(0x9098ab);
        if (k > std::cos(radius + 0.05f)) return Color::Hex(0xeef1f6);
    }
    return c;
}

Color Lava(Vec3 d) {
    float n = Fbm(d * 3.2f + Vec3{1, 9, 4});
    // The places where the noise passes through 0.5 form long winding lines, and the distance from
    // that level gives them a width: a bright core up to 0.025 and a cooler glow up to 0.06.
    float crack = std::fabs(n - 0.5f);
    if (crack < 0.025f) return Color::Hex(0xffe066);
    if (crack < 0.06f) return Color::Hex(0xff7b29);
    return Color::Lerp(Color::Hex(0x5a3d5c), Color::Hex(0x3a2a44), Noise(d * 6.0f));
}

Color Watermelon(Vec3 d) {
    float theta = std::atan2(d.x, -d.z);
    float wobble = 0.35f * std::sin(d.y * 7.0f) + 0.2f * Noise(d * 5.0f);
    bool dark = std::sin(theta * 7.0f + wobble * 3.0f) > 0.1f;
    if (d.y < -0.93f) return Color::Hex(0xd6e8a0);
    return dark ? Color::Hex(0x2f8a3c) : Color::Hex(0x8fd36b);
}

Color Orange(Vec3 d) {
    float dimple = Noise(d * 22.0f);
    Color c = Color::Lerp(Color::Hex(0xffa62b), Color::Hex(0xf28a1a), dimple);
    if (d.y > 0.93f) return Color::Hex(0xd97a12);
    return c;
}

Color GoldStar(Vec3 d) {
    Vec3 r{1, 0, 0}, u{0, 1, 0};
    // The blend factor is 0.5 plus or minus 0.25, so the bands stay between a quarter and three
    // quarters of the way from one gold to the other.
    Color base = Color::Lerp(Color::Hex(0xffd34d), Color::Hex(0xf0b429), 0.5f + 0.5f * std::sin(d.y * 18.0f) * 0.5f);
    if (d.z < 0.0f) {
        float x = Vec3::Dot(d, r), y = Vec3::Dot(d, u);
        float a = std::atan2(x, y), len = std::hypot(x, y);
        float edge = 0.2f + 0.3f * std::pow(0.5f + 0.5f * std::cos(5.0f * a), 3.0f);
        if (len < edge) return Color::Hex(0xfff4c2);
        if (len < edge + 0.06f) return Color::Hex(0xc7861d);
    }
    return base;
}

Color Basketball(Vec3 d) {
    const float w = 0.035f;
    if (std::fabs(d.x) < w || std::fabs(d.y) < w) return kInk;
    // A circle round the x axis on each side of the ball: where hypot(y, z) is 0.72, x is about
    // ±0.69. These are the curved side seams, and the line above draws the two straight ones.
    if (std::fabs(std::hypot(d.y, d.z) - 0.72f) < w) return kInk;
    return Color::Lerp(Color::Hex(0xf4883a), Color::Hex(0xe0712b), Noise(d * 18.0f));
}

Color Disco(Vec3 d) {
    float theta = std::atan2(d.x, -d.z) + kPi;
    float ft = theta / (2.0f * kPi) * 18.0f, fy = (d.y + 1.0f) * 5.0f;
    int i = static_cast<int>(ft), j = static_cast<int>(fy);
    // The whole parts name the mirror tile, the fractions give the place inside it. The first
    // tenth in both directions is the dark joint. Hashing the tile's numbers gives all its texels
    // one tint, and a different third argument gives its brightness independently.
    float gx = ft - i, gy = fy - j;
    if (gx < 0.1f || gy < 0.1f) return Color::Hex(0x5d6478);
    float h = Hash(i, j, 5);
    if (h > 0.9f) return kWhite;
    Color tint = h < 0.33f ? Color::Hex(0xc7d2ff) : h < 0.66f ? Color::Hex(0xe8e4ff) : Color::Hex(0xffd6f2);
    return Color::Lerp(Color::Hex(0x9aa5c4), tint, 0.35f + 0.65f * Hash(i, j, 11));
}

// --- Meshes -----------------------------------------------------------------------------------

struct MeshParts {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> tris[2];

    uint32_t Add(Vec3 p, Vec3 normal, Vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    std::shared_ptr<Mesh> Build() const {
        auto m = std::make_shared<Mesh>();
        m->vertices = v;
        m->normals = n;
        m->uvs = uv;
        m->SetTriangles(tris[0], 0);
        // The second submesh is created only when something was put in it, so ordinary skins have
        // a single one.
        if (!tris[1].empty()) m->SetTriangles(tris[1], 1);
        m->MarkChanged();
        return m;
    }
};

/// An ellipsoid; with the surface mapping it takes the skin's paint, otherwise one swatch.
void AddBall(MeshParts& parts, Vec3 centre, Vec3 radii, int swatch, int subMesh = 0, Quat rotation = Quat::Identity(),
             int segments = 32, int rings = 18) {
    uint32_t base = static_cast<uint32_t>(parts.v.size());
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            Vec3 d = Direction(u, v);
            Vec3 p{d.x * radii.x, d.y * radii.y, d.z * radii.z};
            // Dividing by the radii, not multiplying, gives the true normal of a stretched ball;
            // for a flat leaf the normals then lean towards its thin side. No radius may be zero.
            Vec3 normal = Vec3{d.x / radii.x, d.y / radii.y, d.z / radii.z}.Normalized();
            // A negative swatch means the painted surface, squeezed into v from 0.2 to 1 above the
            // swatches. Each row has one vertex more than it has segments: the first and last
            // share a place but carry u = 0 and u = 1, without which the last strip would run
            // backwards through the whole picture.
            Vec2 t = swatch < 0 ? Vec2{u, kSurfaceV + (1.0f - kSurfaceV) * v} : SwatchUv(swatch);
            parts.Add(centre + rotation * p, rotation * normal, t);
        }
    }
    auto idx = [&](int r, int s) { return base + static_cast<uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = idx(r, s), b = idx(r, s + 1), c = idx(r + 1, s + 1), d = idx(r + 1, s);
            parts.tris[subMesh].insert(parts.tris[subMesh].end(), {a, d, c, a, c, b});
        }
}

/// A cone from a base circle to a rounded tip, standing on `base` along `axis`.
void AddCone(MeshParts& parts, Vec3 base, Vec3 axis, float radius, float height, int swatch) {
    Vec3 up = axis.Normalized();
    // If the axis points nearly along z, the cross product with z would vanish, so a fixed side
    // vector is used instead.
    Vec3 side = std::fabs(up.z) < 0.9f ? Vec3::Cross(up, {0, 0, 1}).Normalized() : Vec3{1, 0, 0};
    Vec3 other = Vec3::Cross(up, side);
    const int n = 16;
    Vec2 t = SwatchUv(swatch);
    uint32_t tip = parts.Add(base + up * height, up, t);
    uint32_t first = static_cast<uint32_t>(parts.v.size());
    for (int i = 0; i <= n; ++i) {
        float a = static_cast<float>(i) / n * 2.0f * kPi;
        Vec3 out = side * std::cos(a) + other * std::sin(a);
        // The height and radius are swapped in this sum, which makes the normal perpendicular to
        // the slope running from the base circle to the tip.
        parts.Add(base + out * radius, (out * height + up * radius).Normalized(), t);
    }
    for (int i = 0; i < n; ++i) {
        uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
        // Both windings of each triangle are added, so the cone shows from either side whatever
        // the culling. It has no floor; the ears hide the opening by starting inside the ball.
        parts.tris[0].insert(parts.tris[0].end(), {tip, b, a, tip, a, b});
    }
}

/// A flat ring round the ball, seen from both sides.
void AddRing(MeshParts& parts, float inner, float outer, Quat tilt, int swatchInner, int swatchOuter, int subMesh) {
    const int n = 64;
    for (int side = 0; side < 2; ++side) {
        Vec3 normal = tilt * Vec3{0, side == 0 ? 1.0f : -1.0f, 0};
        uint32_t first = static_cast<uint32_t>(parts.v.size());
        for (int i = 0; i <= n; ++i) {
            float a = static_cast<float>(i) / n * 2.0f * kPi;
            Vec3 dir{std::cos(a), 0, std::sin(a)};
            // The texture coordinates run from the middle of one swatch to the middle of the
            // other. With neighbours such as 1 and 2 the colour changes halfway across the ring;
            // swatches further apart would also show the ones between them.
            parts.Add(tilt * (dir * inner), normal, SwatchUv(swatchInner));
            parts.Add(tilt * (dir * outer), normal, SwatchUv(swatchOuter));
        }
        for (int i = 0; i < n; ++i) {
            uint32_t a = first + static_cast<uint32_t>(2 * i), b = a + 1, c = a + 2, d = a + 3;
            // The lower side has its own vertices with the opposite normal and the reverse
            // winding, so each side is lit and culled as its own surface.
            if (side == 0) parts.tris[subMesh].insert(parts.tris[subMesh].end(), {a, b, d, a, d, c});
            else parts.tris[subMesh].insert(parts.tris[subMesh].end(), {a, d, b, a, c, d});
        }
    }
}

enum class Extra { None, Ring, Shell, Ears, Leaf, Antenna };

// Builds the ball with radius 0.5 and adds the pieces. The swatch numbers used here are positions
// in the skin's swatch list in the table, so the two must be edited together. Swatch 0 is clear in
// the skins that have a list, and the ears use it to take the palette colour.
std::shared_ptr<Mesh> SkinMesh(Extra extra) {
    MeshParts parts;
    switch (extra) {
        case Extra::Shell:
            // A marble: the swirl inside, a clear glass skin round it.
            AddBall(parts, {0, 0, 0}, {0.42f, 0.42f, 0.42f}, -1);
            AddBall(parts, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 3, 1, Quat::Identity(), 32, 16);
            break;
        case Extra::Ring:
            AddBall(parts, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, -1);
            AddRing(parts, 0.6f, 0.84f, Quat::Euler(-18, 0, 16), 1, 2, 1);
            break;
        case Extra::Ears:
            AddBall(parts, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, -1);
            AddCone(parts, {-0.28f, 0.34f, -0.04f}, {-0.45f, 1, -0.1f}, 0.16f, 0.3f, 0);
            AddCone(parts, {0.28f, 0.34f, -0.04f}, {0.45f, 1, -0.1f}, 0.16f, 0.3f, 0);
            break;
        case Extra::Leaf:
            AddBall(parts, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, -1);
            AddBall(parts, {0, 0.52f, 0}, {0.04f, 0.08f, 0.04f}, 1, 0, Quat::Identity(), 8, 4);
            AddBall(parts, {0.14f, 0.54f, -0.04f}, {0.16f, 0.035f, 0.08f}, 2, 0, Quat::Euler(0, 20, 25), 12, 6);
            break;
        case Extra::Antenna:
            AddBall(parts, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, -1);
            AddBall(parts, {0, 0.58f, 0}, {0.03f, 0.12f, 0.03f}, 1, 0, Quat::Identity(), 8, 4);
            AddBall(parts, {0, 0.72f, 0}, {0.07f, 0.07f, 0.07f}, 2, 0, Quat::Identity(), 12, 6);
            break;
        case Extra::None: AddBall(parts, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, -1); break;
    }
    return parts.Build();
}

// --- The skins --------------------------------------------------------------------------------

struct SkinDef {
    const char* name;
    BallStyle::Type type;
    Color (*paint)(Vec3);
    Extra extra;
    std::vector<Color> swatches;
    bool facesCamera;
    std::vector<Color> trail;
};

// The order of the rows is the skin's id in SkinNames, Built and SkinPicture, so inserting a row
// renumbers the ones after it. Row 0 must stay without paint, because Register uses it as the
// plain ball for the effects' pictures.
const std::vector<SkinDef>& Skins() {
    const auto C = BallStyle::Type::Colored;
    const auto T = BallStyle::Type::Textured;
    static const std::vector<SkinDef> skins = {
        {"Classic", C, nullptr, Extra::None, {}, false, {}},
        {"Candy Stripes", C, Stripes, Extra::None, {}, false, {}},
        {"Polka Dots", C, Polka, Extra::None, {}, false, {}},
        {"Smiley", C, Smiley, Extra::None, {}, true, {}},
        {"Beach Ball", C, BeachBall, Extra::None, {}, false, {}},
        {"Zigzag", C, Zigzag, Extra::None, {}, false, {}},
        {"Football", C, Soccer, Extra::None, {}, false, {}},
        {"Tennis", C, Tennis, Extra::None, {}, false, {}},
        {"Ringed Planet", C, Saturn, Extra::Ring, {kClear, Color::Hex(0xfff4d6, 0.95f), Color::Hex(0xffd98e, 0.8f)}, true, {}},
        {"Kitty", C, Cat, Extra::Ears, {kClear}, true, {}},
        {"Wink", C, Wink, Extra::None, {}, true, {}},
        {"Lollipop", C, Swirl, Extra::None, {}, true, {}},
        {"Hearts", C, Hearts, Extra::None, {}, false, {}},
        {"Glass Marble", C, Marble, Extra::Shell, {kClear, kClear, kClear, Color::Hex(0xd7f4ff, 0.3f)}, false, {}},
        {"Checkers", C, Checkers, Extra::None, {}, false, {}},
        {"Starry", C, Stars, Extra::None, {}, false, {}},
        {"Shades", C, Cool, Extra::None, {}, true, {}},
        {"Robot", C, Robot, Extra::Antenna, {kClear, Color::Hex(0xa9b3bf), Color::Hex(0xff5a5f)}, true, {}},
        {"Earth", T, Earth, Extra::None, {}, false, {Color::Hex(0x4cc9f0), Color::Hex(0x7ad46b), Color::Hex(0xf4fbff)}},
        {"Moon", T, Moon, Extra::None, {}, false, {Color::Hex(0xd9dde6), Color::Hex(0xaab2c2), Color::Hex(0xeef1f6)}},
        {"Lava Rock", T, Lava, Extra::None, {}, false, {Color::Hex(0xff7b29), Color::Hex(0xffe066), Color::Hex(0xff5a5f)}},
        {"Watermelon", T, Watermelon, Extra::None, {}, false, {Color::Hex(0x8fd36b), Color::Hex(0x2f8a3c), Color::Hex(0xff5a5f)}},
        {"Orange", T, Orange, Extra::Leaf, {kClear, Color::Hex(0x8a5535), Color::Hex(0x4f9a5a)}, true,
         {Color::Hex(0xffa62b), Color::Hex(0xffc23d), Color::Hex(0x7ae582)}},
        {"Gold Star", T, GoldStar, Extra::None, {}, true, {Color::Hex(0xffd34d), Color::Hex(0xfff4c2), Color::Hex(0xf0b429)}},
        {"Basketball", T, Basketball, Extra::None, {}, false, {Color::Hex(0xf4883a), Color::Hex(0xffc23d), Color::Hex(0x3d405b)}},
        {"Eyeball", T, Eyeball, Extra::None, {}, true, {Color::Hex(0xfff8ee), Color::Hex(0xe56b6f), Color::Hex(0x4cc9f0)}},
        {"Disco", T, Disco, Extra::None, {}, false, {Color::Hex(0xc7d2ff), Color::Hex(0xffd6f2), Color::Hex(0xfff8ee)}},
    };
    return skins;
}

TexturePtr PaintTexture(const SkinDef& skin) {
    // The baking function keeps this bare pointer and may run much later. That works because the
    // skin sits in the static table of Skins, which is not changed after it is built; a temporary
    // SkinDef would leave it dangling.
    const SkinDef* s = &skin;
    auto t = Texture::Lazy(kTexW, kTexH, [s] {
        auto tex = std::make_shared<Texture>(kTexW, kTexH);
        for (int y = 0; y < kTexH; ++y)
            for (int x = 0; x < kTexW; ++x) {
                Color c = kClear;
                if (y < kSwatchRows) {
                    size_t k = static_cast<size_t>(x / kSwatchW);
                    if (k < s->swatches.size()) c = s->swatches[k];
                } else {
                    // Four samples a texel keep the edges of faces and dots smooth.
                    Color sum{0, 0, 0, 0};
                    for (int k = 0; k < 4; ++k) {
                        float u = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(k % 2)) / kTexW;
                        float v = (static_cast<float>(y - kSwatchRows) + 0.25f + 0.5f * static_cast<float>(k / 2)) /
                                  static_cast<float>(kTexH - kSwatchRows);
                        Color p = s->paint(Direction(u, v));
                        // Colours are weighted by alpha before they are averaged. Two white
                        // samples and two clear ones give full white at alpha 0.5; a plain average
                        // would mix in the clear samples' colour and draw a fringe round the dots.
                        sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
                    }
                    c = sum.a > 1e-4f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4.0f} : kClear;
                }
                tex->SetPixel(x, y, c);
            }
        tex->filter = Texture::Filter::Linear;
        tex->wrap = Texture::Wrap::Clamp;
        tex->mipmaps = true;
        tex->name = std::string("Ball Skin ") + s->name;
        return tex;
    });
    return t;
}

TexturePtr GreyCopy(TexturePtr source) {
    // The copy holds a shared pointer to the painted texture, so the source stays alive until the
    // grey version is wanted. The picture is reduced to its brightness and squeezed, black to 0.1
    // and white to 0.95, with slightly more blue. Alpha is kept.
    return Texture::Lazy(kTexW, kTexH, [source] {
        auto tex = std::make_shared<Texture>(*source);
        for (int y = 0; y < tex->Height(); ++y)
            for (int x = 0; x < tex->Width(); ++x) {
                Color c = tex->GetPixel(x, y);
                float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
                tex->SetPixel(x, y, {l * 0.85f + 0.1f, l * 0.85f + 0.1f, l * 0.85f + 0.12f, c.a});
            }
        tex->MarkChanged();
        return tex;
    });
}

struct BuiltSkins {
    std::vector<BallStyle> styles;
    std::shared_ptr<Material> secondMaterial;
    std::vector<std::shared_ptr<BallEffect>> effects;
};

// Makes styles, second material and effects once, on the first call, and returns the same set from
// then on. Register fills the manager from it and SkinPicture reads it, so both see the same
// textures.
const BuiltSkins& Built() {
    static const BuiltSkins built = [] {
        BuiltSkins b;
        auto white = BallsMaterialManager::MakeBallMaterial(Color::White(), Color::Hex(0xb8b0d8), 0.6f);
        for (const SkinDef& def : Skins()) {
            BallStyle style;
            style.name = def.name;
            style.type = def.type;
            style.mesh = SkinMesh(def.extra);
            if (def.paint) style.pattern = PaintTexture(def);
            if (def.type == BallStyle::Type::Textured) {
                style.activeTexture = style.pattern;
                style.inactiveTexture = GreyCopy(style.pattern);
                // The picture covers the ball: the rim light stays neutral, not the palette's.
                style.textureMaterial = def.paint == Eyeball ? nullptr : white;
                style.texturedTrailColors = def.trail;
            }
            if (def.facesCamera) {
                // Faces, the pool ball's disc and the fruit's leaf look at the player.
                style.rotationMin = {-12, -28, -25};
                style.rotationMax = {12, 28, 25};
            }
            b.styles.push_back(std::move(style));
        }
        // The ring of the planet and the glass of the marble: flat colour from the skin's swatches.
        auto second = std::make_shared<Material>("Unlit", "Ball Second");
        second->SetColor(Color::White());
        second->SetBlend(BlendMode::Alpha);
        second->doubleSided = true;
        b.secondMaterial = second;

        // Index 0 means no effect. The order after it must match the effectColours table in
        // Register, which is read with the index less one.
        b.effects.push_back(nullptr);
        auto gold = std::make_shared<BallEffectSetMaterial>();
        gold->Name = "Golden";
        gold->MaterialToSet = BallsMaterialManager::MakeBallMaterial(Color::Hex(0xffd34d), Color::Hex(0xb86e14), 0.75f);
        gold->MaterialToSet->SetFloat("_Specular", 0.9f);
        b.effects.push_back(gold);
        auto paint = std::make_shared<BallEffectSpawnChild>();
        paint->Name = "Paint";
        paint->spawnTemplate = TemplateRef("Balls/Effects/Paint");
        paint->AffectBigBalls = false;
        b.effects.push_back(paint);
        auto liquid = std::make_shared<BallEffectSpawnChild>();
        liquid->Name = "Liquid";
        liquid->spawnTemplate = TemplateRef("Balls/Effects/Liquid");
        b.effects.push_back(liquid);
        auto neon = std::make_shared<BallEffectNeone>();
        neon->Name = "Neon";
        b.effects.push_back(neon);
        return b;
    }();
    return built;
}

// --- Colour schemes ---------------------------------------------------------------------------

MaterialPtr SchemeLike(const char* name, Color sandBase, uint64_t seed, Color tint, bool wall) {
    auto base = RenderLibrary::FindMaterial(wall ? "Wall" : "Sand");
    auto m = std::make_shared<Material>(*base);
    if (!wall) {
        int size = 256;
        // Captured by value because the grain is generated later, when this function has long
        // returned.
        m->SetMainTexture(Texture::Lazy(size, size, [=] {
            auto t = TextureGenerators::SandGrain(size, seed, sandBase);
            t->wrap = Texture::Wrap::Repeat;
            t->mipmaps = true;
            return t;
        }));
    }
    m->SetColor(tint);
    RenderLibrary::RegisterMaterial(name, m);
    return m;
}

struct Scheme {
    const char* name;
    Color sand, back, wallTint;
};

void RegisterSchemes() {
    auto copy = [](const char* from, const char* as) {
        // Copies the material instead of registering it twice, so changing one name's colours
        // leaves the other alone. FindMaterial's result is dereferenced unchecked, so the base
        // materials must be registered before this runs.
        RenderLibrary::RegisterMaterial(as, std::make_shared<Material>(*RenderLibrary::FindMaterial(from)));
    };
    copy("Sand", "Sand Desert");
    copy("Back", "Back Desert");
    copy("Wall", "Wall Desert");
    // The world behind keeps its daylight in every scheme but neon, where it sinks into the night.
    copy("Scenery", "Scenery Day");
    auto night = std::make_shared<Material>(*RenderLibrary::FindMaterial("Scenery"));
    // Light and shadow are each set under two property names with equal values, here and for the
    // moonlit models below; change them in pairs.
    night->SetColor("_LColor", Color::Hex(0x5a4f9a));
    night->SetColor("_SColor", Color::Hex(0x231d4a));
    night->SetColor("_LightColor", Color::Hex(0x5a4f9a));
    night->SetColor("_ShadowColor", Color::Hex(0x231d4a));
    RenderLibrary::RegisterMaterial("Scenery Neon", night);
    // The truck's lift would blaze under the glow; at night it is a violet slab.
    copy("Stand", "Stand Day");
    // Built models (the road, the earth, the truck, devices) in moonlight: their own colours, dimmer.
    copy("Toon", "Toon Day");
    auto moonlit = std::make_shared<Material>(*RenderLibrary::FindMaterial("Toon"));
    moonlit->SetColor("_LColor", Color::Hex(0xb3a8e6));
    moonlit->SetColor("_SColor", Color::Hex(0x4a3f8c));
    moonlit->SetColor("_LightColor", Color::Hex(0xb3a8e6));
    moonlit->SetColor("_ShadowColor", Color::Hex(0x4a3f8c));
    RenderLibrary::RegisterMaterial("Toon Neon", moonlit);
    RenderLibrary::RegisterMaterial("Stand Neon", ToonMaterial(Color::Hex(0x8a5cf6), Color::Hex(0x3c2486), 0.5f));
    const Scheme schemes[] = {
        {"Coral", Color::Hex(0xe38c72), Color::Hex(0x9b4f48), {1.0f, 0.8f, 0.76f, 1}},
        {"Moon", Color::Hex(0xa3adbf), Color::Hex(0x5d6785), {0.8f, 0.86f, 1.0f, 1}},
        {"Mint", Color::Hex(0x9ccc92), Color::Hex(0x4f7f5a), {0.8f, 1.0f, 0.82f, 1}},
        {"Gold", Color::Hex(0xe0a93a), Color::Hex(0xc98a2b), {1.05f, 0.95f, 0.62f, 1}},
        {"Neon", Color::Hex(0x2f2a66), Color::Hex(0x15123a), {1.3f, 0.45f, 1.5f, 1}},
        {"Clay", Color::Hex(0xc9c4bc), Color::Hex(0x9a8f82), {0.95f, 0.95f, 0.95f, 1}},
        {"Night", Color::Hex(0x6b6f93), Color::Hex(0x262838), {0.6f, 0.62f, 0.8f, 1}},
    };
    // Each scheme uses up two seeds, Coral 40 and 41, Moon 42 and 43, so sand and back never share
    // a grain. A scheme inserted in the middle would change the grain of those after it.
    uint64_t seed = 40;
    for (const Scheme& s : schemes) {
        SchemeLike((std::string("Sand ") + s.name).c_str(), s.sand, seed++, Color::White(), false);
        // SchemeLike starts from the sand, so the tiling would be the sand's too. The back's own
        // tiling is put in its place, with a scale of 0.3 if the back has none set.
        SchemeLike((std::string("Back ") + s.name).c_str(), s.back, seed++, Color::White(), false)
            ->SetVector("_MainTex_ST", RenderLibrary::FindMaterial("Back")->Properties().FindVector("_MainTex_ST").value_or(Vec4{0.3f, 0.3f, 0, 0}));
        SchemeLike((std::string("Wall ") + s.name).c_str(), {}, 0, s.wallTint, true);
    }
}

}  // namespace

const std::vector<std::string>& SkinNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const SkinDef& s : Skins()) n.emplace_back(s.name);
        return n;
    }();
    return names;
}

namespace {
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The sign tells on which side of an edge the point lies. A point is outside when the signs
    // are mixed, so the corners may be given in either order, and points exactly on an edge count
    // as inside.
    auto side = [](Vec2 p1, Vec2 p2, Vec2 p3) { return (p1.x - p3.x) * (p2.y - p3.y) - (p2.x - p3.x) * (p1.y - p3.y); };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

/// The pieces a skin's mesh carries beyond the ball, flat, in ball units (radius 1): what lies
/// behind the ball (front = false) or over it.
std::optional<Color> ExtraPiece(Extra extra, Vec2 b, bool front, Color light) {
    switch (extra) {
        case Extra::Ears:
            if (!front && (InTriangle(b, {-0.95f, 0.45f}, {-0.2f, 0.85f}, {-0.68f, 1.25f}) ||
                           InTriangle(b, {0.95f, 0.45f}, {0.2f, 0.85f}, {0.68f, 1.25f})))
                return light;
            break;
        case Extra::Antenna:
            if (!front && std::fabs(b.x) < 0.06f && b.y > 0.85f && b.y < 1.3f) return Color::Hex(0xa9b3bf);
            if (!front && Vec2::Distance(b, {0, 1.36f}) < 0.15f) return Color::Hex(0xff5a5f);
            break;
        case Extra::Leaf: {
            if (!front && std::fabs(b.x) < 0.06f && b.y > 0.85f && b.y < 1.12f) return Color::Hex(0x8a5535);
            float c = std::cos(0.45f), sn = std::sin(0.45f);
            Vec2 d{b.x - 0.3f, b.y - 1.05f};
            Vec2 r{d.x * c + d.y * sn, -d.x * sn + d.y * c};
            if (front && (r.x / 0.32f) * (r.x / 0.32f) + (r.y / 0.1f) * (r.y / 0.1f) < 1.0f) return Color::Hex(0x4f9a5a);
            break;
        }
        case Extra::Ring: {
            float c = std::cos(0.28f), sn = std::sin(0.28f);
            Vec2 r{b.x * c + b.y * sn, -b.x * sn + b.y * c};
            float k = (r.x / 1.6f) * (r.x / 1.6f) + (r.y / 0.42f) * (r.y / 0.42f);
            // The ellipse is the ring seen at a slant. Its lower half is returned only for the
            // front pass and its upper half only for the back pass, so the ring passes before the
            // ball below and behind it above. The colour changes at k = 0.8, about the middle of
            // the band.
            if (k > 0.62f && k < 1.0f && (r.y < 0.0f) == front) return k < 0.8f ? Color::Hex(0xfff4d6) : Color::Hex(0xffd98e);
            break;
        }
        case Extra::Shell:
        case Extra::None: break;
    }
    return std::nullopt;
}
}  // namespace

TexturePtr SkinPicture(int id, Color light, Color shadow, int size) {
    // The bounds-checked access throws std::out_of_range for an unknown id; a negative one becomes
    // a huge index and throws as well.
    const BallStyle& style = Built().styles.at(static_cast<size_t>(id));
    const Extra extra = Skins().at(static_cast<size_t>(id)).extra;
    // Room for ears, a leaf or a ring round the ball.
    const float radius = extra == Extra::Ring ? 0.6f : (extra == Extra::None || extra == Extra::Shell) ? 1.0f : 0.74f;
    const Vec2 centre = extra == Extra::Ring || extra == Extra::None || extra == Extra::Shell ? Vec2{0, 0} : Vec2{0, -0.2f};
    auto tex = std::make_shared<Texture>(size, size);
    TexturePtr paint = style.type == BallStyle::Type::Textured ? style.activeTexture : style.pattern;
    const Vec3 light3 = Vec3{-0.5f, 0.6f, -0.62f}.Normalized();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f, py = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            Vec2 b{(px - centre.x) / radius, (py - centre.y) / radius};
            float rr = b.x * b.x + b.y * b.y;
            // Pieces in front are tried first and end the pixel. Outside the outline come the
            // pieces behind, then clear. Only what remains is shaded as ball, which also keeps the
            // square root below from a negative argument.
            if (auto over = ExtraPiece(extra, b, true, light)) {
                tex->SetPixel(x, y, *over);
                continue;
            }
            if (rr > 1.0f) {
                tex->SetPixel(x, y, ExtraPiece(extra, b, false, light).value_or(kClear));
                continue;
            }
            Vec3 n{b.x, b.y, -std::sqrt(1.0f - rr)};
            // Wrapped lighting carries the light past the edge of the shadow, and the ramp then
            // narrows it to a soft step, as in a cartoon: full shadow at a dot product of -0.04
            // and below, full light from 0.28 up.
            float wrapped = std::clamp((Vec3::Dot(n, light3) + 0.6f) / 1.6f, 0.0f, 1.0f);
            float ramp = std::clamp((wrapped - 0.35f) / 0.2f, 0.0f, 1.0f);
            Color c = Color::Lerp(shadow, light, ramp);
            if (paint) {
                // The same surface mapping the mesh uses.
                float phi = std::acos(std::clamp(-n.y, -1.0f, 1.0f));
                float theta = std::atan2(-n.x, -n.z);
                if (theta < 0) theta += 2.0f * kPi;
                int tx = std::clamp(static_cast<int>(theta / (2.0f * kPi) * kTexW), 0, kTexW - 1);
                int ty = std::clamp(kSwatchRows + static_cast<int>(phi / kPi * (kTexH - kSwatchRows)), kSwatchRows, kTexH - 1);
                Color p = paint->GetPixel(tx, ty);
                // The paint darkens towards a bluish shade on the same ramp as the ball, then
                // covers it according to its alpha, so clear paint leaves the palette colour.
                Color shaded = Color::Lerp(p * Color{0.56f, 0.55f, 0.72f, 1}, p, ramp);
                c = Color::Lerp(c, shaded, p.a);
            }
            // The highlight sits where the normal is within about 0.22 radians of the direction
            // halfway between light and viewer. Colours are capped at 1 after it is added.
            float spec = Vec3::Dot((light3 + Vec3{0, 0, -1}).Normalized(), n) > 0.975f ? 0.25f : 0.0f;
            c = {std::min(1.0f, c.r + spec), std::min(1.0f, c.g + spec), std::min(1.0f, c.b + spec), 1};
            tex->SetPixel(x, y, c);
        }
    tex->MarkChanged();
    return tex;
}

void Register() {
    RegisterSchemes();
    // The liquid effect's watery skin over the ball.
    auto water = ToonMaterial(Color::Hex(0xa8e6ff, 0.4f), Color::Hex(0x5aa9d6, 0.4f), 0.8f, 0.6f);
    water->SetBlend(BlendMode::Alpha);
    RenderLibrary::RegisterMaterial("Liquid Shell", water);
    // The skins are not built here but when this callback runs and first calls Built. The schemes
    // above, in contrast, are registered at once.
    BallsMaterialManager::SetContent([](BallsMaterialManager& manager) {
        const BuiltSkins& b = Built();
        manager.ballStyles = b.styles;
        manager.ballSecondMaterial = b.secondMaterial;
        manager.ballEffects = b.effects;
        // The shop's pictures of the effects: a plain ball in the effect's colour.
        const uint32_t effectColours[][2] = {{0xffd34d, 0xb86e14}, {0xff8fab, 0xd63384}, {0xa8e6ff, 0x5aa9d6}, {0xc77dff, 0x3c1f7a}};
        for (size_t e = 1; e < manager.ballEffects.size() && e <= 4; ++e)
            if (!manager.ballEffects[e]->Icon) {
                Color light = Color::Hex(effectColours[e - 1][0]), shadow = Color::Hex(effectColours[e - 1][1]);
                manager.ballEffects[e]->Icon = Texture::Lazy(128, 128, [=] { return SkinPicture(0, light, shadow, 128); });
            }
        // The shop's pictures are drawn on first use, on the palette's red.
        for (size_t i = 0; i < manager.ballStyles.size(); ++i) {
            // The id is copied into the function below, since the picture is drawn after the loop
            // has ended. The sprite goes into the manager's own list of styles, not into the set
            // kept by Built.
            int id = static_cast<int>(i);
            manager.ballStyles[i].sprite =
                Texture::Lazy(128, 128, [id] { return SkinPicture(id, Color::Hex(0xff5a5f), Color::Hex(0xb8283c), 128); });
        }
    });
}

}  // namespace df::BallSkinArt
