#include "shell/CarArt.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderLibrary.h"

namespace df {
namespace {

// The palette of the art direction, so the collection reads as one toy box.
constexpr uint32_t kInk = 0x3d405b, kInkDeep = 0x262838, kCream = 0xfff4e0, kCreamDeep = 0xd9c8b4;
constexpr uint32_t kGlass = 0xa8e6ff, kGold = 0xffc93c, kGoldDeep = 0xe09a1f, kRed = 0xff5a5f, kRedDeep = 0xc2334a;
constexpr uint32_t kTeal = 0x2ec4b6, kOrange = 0xff8a5b, kYellow = 0xffc23d, kBlue = 0x4cc9f0, kGreen = 0x7ae582;
constexpr uint32_t kPurple = 0xc77dff, kPink = 0xff8fab, kEarth = 0xe0a96d, kEarthDeep = 0xb97a45, kGrass = 0x7cc576;
constexpr uint32_t kGrassDeep = 0x4f9a5a, kStone = 0xa9b3bf, kStoneDeep = 0x6f7a8a, kWhite = 0xffffff;

/// Parts placed in body units: x towards the front, y up, -z the near side (towards the camera).
class Body {
public:
    Body& Box(Vec3 p, Vec3 size, float radius, uint32_t c, Vec3 rot = {}) {
        _b.Place(p, Quat::Euler(rot), {1, 1, 1});
        _b.RoundedBox(size, radius, 4, Color::Hex(c));
        return *this;
    }
    /// A cylinder around y before `rot`; rot (0, 0, 90) lays it along x, (90, 0, 0) along z.
    Body& Cyl(Vec3 p, float radius, float length, float bevel, uint32_t c, Vec3 rot = {}, int segments = 20) {
        _b.Place(p, Quat::Euler(rot), {1, 1, 1});
        _b.Cylinder(radius, length, bevel, segments, Color::Hex(c));
        return *this;
    }
    Body& Lathe(Vec3 p, const std::vector<Vec2>& profile, uint32_t c, Vec3 rot = {}, Vec3 scale = {1, 1, 1}) {
        _b.Place(p, Quat::Euler(rot), scale);
        _b.Lathe(profile, 20, Color::Hex(c));
        return *this;
    }
    Body& Sphere(Vec3 p, float radius, uint32_t c, Vec3 scale = {1, 1, 1}) {
        std::vector<Vec2> profile;
        for (int i = 0; i <= 10; ++i) {
            float a = kPi * static_cast<float>(i) / 10.0f;
            profile.push_back({i == 0 || i == 10 ? 0.0f : radius * std::sin(a), -radius * std::cos(a)});
        }
        return Lathe(p, profile, c, {}, scale);
    }
    /// An outline in the xy plane extruded along z, centred on p.z.
    Body& Extrude(Vec3 p, const std::vector<Vec2>& outline, float depth, float bevel, uint32_t c, Vec3 rot = {}) {
        _b.Place(p, Quat::Euler(rot), {1, 1, 1});
        _b.Extrusion(outline, depth, bevel, Color::Hex(c));
        return *this;
    }
    std::shared_ptr<Mesh> Finish() const { return _b.Finish(); }

private:
    MeshBuilder _b;
};

/// A half ring over a wheel at x = cx: the mudguard every car shows on its near side.
std::vector<Vec2> ArchOutline(float cx, float outer, float inner) {
    std::vector<Vec2> out;
    const int n = 10;
    for (int i = 0; i <= n; ++i) {
        float a = kPi * static_cast<float>(i) / n;
        out.push_back({cx + outer * std::cos(a), outer * std::sin(a)});
    }
    for (int i = n; i >= 0; --i) {
        float a = kPi * static_cast<float>(i) / n;
        out.push_back({cx + inner * std::cos(a), inner * std::sin(a)});
    }
    return out;
}

void Arch(Body& b, float cx, uint32_t c, float scale = 1.0f) {
    b.Extrude({0, -0.32f, -0.62f}, ArchOutline(cx, 0.58f * scale, 0.46f * scale), 0.22f, 0.05f, c);
}

/// A closed rounded lump over a wheel (retro cars and beetles wear their mudguards outside).
void Fender(Body& b, float cx, uint32_t c, float length = 1.35f) {
    std::vector<Vec2> out;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        float a = kPi * static_cast<float>(i) / n;
        out.push_back({cx + 0.5f * length * std::cos(a), 0.62f * std::sin(a)});
    }
    b.Extrude({0, -0.36f, -0.6f}, out, 0.3f, 0.1f, c);
}

struct BedStyle {
    uint32_t floor = kRed, walls = kCream, back = 0xef4b55, side = kRed, trim = kCream;
    float chassisFrom = -2.0f, chassisTo = 2.7f;
    bool trimLine = true;
};

/// The finish bucket as every car carries it: the truck's walls stand at x +-1.7 as its
/// colliders do, the floor is drawn under the floor collider and the near side stays low so the
/// balls inside can be seen (and their overlap with the floor cannot).
void Bed(Body& b, const BedStyle& s) {
    float length = s.chassisTo - s.chassisFrom;
    b.Box({0.5f * (s.chassisFrom + s.chassisTo), -0.2f, 0.1f}, {length, 0.34f, 1.4f}, 0.14f, kInk);
    b.Box({0, -0.08f, 0.1f}, {3.66f, 0.26f, 1.62f}, 0.1f, s.floor);
    b.Box({0, 0.72f, 0.84f}, {3.5f, 1.3f, 0.16f}, 0.07f, s.back);
    b.Box({-1.7f, 0.72f, 0.1f}, {0.26f, 1.52f, 1.66f}, 0.12f, s.walls);
    b.Box({1.7f, 0.72f, 0.1f}, {0.26f, 1.52f, 1.66f}, 0.12f, s.walls);
    b.Box({0, 0.17f, -0.66f}, {3.3f, 0.3f, 0.14f}, 0.07f, s.side);
    if (s.trimLine) b.Box({0, 0.26f, -0.74f}, {3.2f, 0.07f, 0.04f}, 0.02f, s.trim);
}

/// A cab from x0 to x1 standing on the chassis, with a side window and a windscreen.
void Cab(Body& b, float x0, float x1, float top, uint32_t body, uint32_t roof, float radius = 0.3f) {
    float w = x1 - x0, h = top + 0.2f;
    b.Box({0.5f * (x0 + x1), -0.2f + 0.5f * h, 0.1f}, {w, h, 1.5f}, radius, body);
    b.Box({0.5f * (x0 + x1) - 0.05f, top - 0.02f, 0.1f}, {w - 0.2f, 0.22f, 1.3f}, 0.1f, roof);
    float winH = std::min(0.55f, 0.45f * h);
    b.Box({0.5f * (x0 + x1) + 0.05f, top - 0.16f - 0.5f * winH, -0.66f}, {w - 0.58f, winH, 0.08f}, 0.12f, kGlass);
    b.Box({x1 - 0.03f, top - 0.14f - 0.5f * winH, 0.1f}, {0.1f, winH, 0.7f}, 0.04f, kGlass);
}

/// Round lamps on the front at height y, one per side.
void Lamps(Body& b, float x, float y, uint32_t c = kGold, float radius = 0.11f) {
    b.Cyl({x, y, -0.45f}, radius, 0.08f, 0.03f, c, {0, 0, 90}, 16);
    b.Cyl({x, y, 0.65f}, radius, 0.08f, 0.03f, c, {0, 0, 90}, 16);
}

void Bumper(Body& b, float x, uint32_t c = kCream) { b.Box({x, -0.22f, 0.1f}, {0.32f, 0.26f, 1.5f}, 0.11f, c); }

/// A flower of five petals round a heart, facing the near side.
void Flower(Body& b, Vec3 p, float r, uint32_t petal, uint32_t heart) {
    for (int i = 0; i < 5; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 5.0f;
        b.Cyl({p.x + r * std::cos(a), p.y + r * std::sin(a), p.z}, 0.62f * r, 0.04f, 0.015f, petal, {90, 0, 0}, 14);
    }
    b.Cyl({p.x, p.y, p.z - 0.02f}, 0.55f * r, 0.05f, 0.02f, heart, {90, 0, 0}, 14);
}

// ---- The collection, in car id order -------------------------------------------------------

/// 1, the truck: a yellow dump truck, tall boxy cab, a ribbed tipper with a raised headboard.
void DumpTruck(Body& b) {
    Bed(b, {.floor = kYellow, .walls = kGoldDeep, .back = kGold, .side = kYellow, .trim = kInk, .chassisTo = 3.3f});
    // Ribs down the tipper's back and a guard over the cab, as a real tipper has.
    for (float x : {-1.1f, -0.35f, 0.4f, 1.15f}) b.Box({x, 0.72f, 0.76f}, {0.14f, 1.36f, 0.12f}, 0.05f, kGoldDeep);
    b.Box({1.7f, 1.62f, 0.1f}, {0.3f, 0.3f, 1.6f}, 0.1f, kGoldDeep);
    Cab(b, 1.95f, 3.2f, 1.3f, kGold, kInk, 0.22f);
    b.Box({2.6f, 0.05f, -0.7f}, {0.9f, 0.08f, 0.04f}, 0.02f, kInk);
    b.Box({3.25f, 0.2f, 0.1f}, {0.1f, 0.4f, 1.0f}, 0.04f, kInk);  // grille
    Lamps(b, 3.27f, 0.55f, kCream);
    Bumper(b, 3.3f, kInk);
    b.Cyl({2.05f, 1.75f, 0.7f}, 0.07f, 0.7f, 0.03f, kInk);  // exhaust stack
    Arch(b, -1.05f, kInk);
    Arch(b, 0.0f, kInk);
    Arch(b, 2.0f, kInk);
}

/// 2, police: a white and blue patrol pickup with a light bar and a gold star on the door.
void Police(Body& b) {
    Bed(b, {.floor = 0x3a6ea5, .walls = kWhite, .back = 0x3a6ea5, .side = kWhite, .trim = kBlue});
    b.Box({0, 0.05f, -0.74f}, {3.2f, 0.1f, 0.04f}, 0.02f, 0x3a6ea5);
    Cab(b, 1.8f, 3.1f, 1.05f, kWhite, kInk);
    b.Box({2.45f, 0.18f, -0.7f}, {1.2f, 0.16f, 0.04f}, 0.04f, 0x3a6ea5);
    b.Box({2.45f, 1.27f, 0.1f}, {0.9f, 0.16f, 0.5f}, 0.07f, kInk);  // light bar
    b.Box({2.23f, 1.39f, 0.1f}, {0.36f, 0.16f, 0.42f}, 0.08f, kRed);
    b.Box({2.67f, 1.39f, 0.1f}, {0.36f, 0.16f, 0.42f}, 0.08f, kBlue);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        float r = i % 2 == 0 ? 0.2f : 0.09f;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    b.Extrude({2.3f, 0.45f, -0.68f}, star, 0.06f, 0.015f, kGold);
    Lamps(b, 3.07f, 0.12f);
    Bumper(b, 3.12f, kInk);
    Arch(b, -1.05f, kInk);
    Arch(b, 2.0f, kInk);
}

/// 3, retro: a cream and teal roadster with outside mudguards, a long bonnet, chrome lamps and a
/// spare wheel at the back.
void Retro(Body& b) {
    Bed(b, {.floor = kTeal, .walls = kCream, .back = 0x23a094, .side = kTeal, .trim = kCream, .chassisFrom = -2.1f});
    b.Box({2.55f, 0.25f, 0.1f}, {1.6f, 0.7f, 1.3f}, 0.3f, kTeal);  // bonnet
    for (float x : {2.1f, 2.35f, 2.6f}) b.Box({x, 0.3f, -0.57f}, {0.06f, 0.34f, 0.04f}, 0.02f, kCream);  // louvres
    b.Box({2.0f, 0.8f, 0.1f}, {0.5f, 0.55f, 1.3f}, 0.2f, kTeal);
    b.Box({2.12f, 1.12f, 0.1f}, {0.08f, 0.42f, 1.1f}, 0.03f, kGlass, {0, 0, -18});  // split windscreen
    b.Box({3.38f, 0.25f, 0.1f}, {0.12f, 0.55f, 0.9f}, 0.05f, kStone);                // chrome grille
    b.Sphere({3.3f, 0.72f, -0.4f}, 0.17f, kStone);
    b.Sphere({3.3f, 0.72f, 0.6f}, 0.17f, kStone);
    b.Cyl({3.42f, 0.72f, -0.4f}, 0.12f, 0.04f, 0.015f, kGold, {0, 0, 90}, 16);
    Fender(b, -1.05f, kCream);
    Fender(b, 2.0f, kCream);
    b.Box({0.45f, -0.3f, -0.66f}, {2.3f, 0.1f, 0.2f}, 0.04f, kCream);  // running board
    b.Cyl({-2.1f, 0.55f, 0.1f}, 0.4f, 0.26f, 0.1f, kInk, {0, 0, 90}, 24);  // spare wheel
    b.Cyl({-2.24f, 0.55f, 0.1f}, 0.2f, 0.06f, 0.02f, kCream, {0, 0, 90}, 16);
}

/// 4, doggy: a dog of a car, the cab a brown head with floppy ears, black nose, a tongue, and
/// a wagging tail over the bed's back.
void Doggy(Body& b) {
    Bed(b, {.floor = kEarth, .walls = kCream, .back = kEarthDeep, .side = kEarth, .trim = kCream});
    // White spots on the back wall.
    b.Cyl({-0.8f, 0.9f, 0.74f}, 0.22f, 0.05f, 0.02f, kCream, {90, 0, 0});
    b.Cyl({0.6f, 0.6f, 0.74f}, 0.16f, 0.05f, 0.02f, kCream, {90, 0, 0});
    b.Box({2.45f, 0.45f, 0.1f}, {1.4f, 1.35f, 1.45f}, 0.55f, kEarth);  // head
    b.Box({2.75f, 0.2f, 0.1f}, {1.0f, 0.7f, 1.2f}, 0.32f, kCream);     // muzzle
    b.Sphere({3.3f, 0.42f, 0.1f}, 0.2f, kInk, {1, 0.8f, 1.2f});         // nose
    b.Box({3.05f, -0.08f, -0.35f}, {0.3f, 0.12f, 0.26f}, 0.06f, kPink);  // tongue
    b.Sphere({2.45f, 0.78f, -0.62f}, 0.16f, kWhite);                      // eye, near side
    b.Sphere({2.5f, 0.78f, -0.74f}, 0.09f, kInk);
    b.Box({2.1f, 0.75f, -0.72f}, {0.3f, 0.8f, 0.1f}, 0.12f, kEarthDeep, {0, 0, -20});  // ear
    b.Box({2.1f, 0.75f, 0.92f}, {0.3f, 0.8f, 0.1f}, 0.12f, kEarthDeep, {0, 0, -20});
    b.Box({2.45f, 1.16f, 0.1f}, {0.8f, 0.12f, 0.9f}, 0.05f, kRed);  // collar-red cap
    b.Box({-1.95f, 1.55f, 0.1f}, {0.16f, 0.75f, 0.16f}, 0.07f, kEarthDeep, {0, 0, 35});  // tail
    b.Sphere({-2.2f, 1.85f, 0.1f}, 0.12f, kCream);
    b.Box({1.8f, -0.02f, 0.1f}, {0.16f, 0.2f, 1.55f}, 0.06f, kRed);  // collar
    b.Cyl({1.82f, -0.15f, -0.72f}, 0.09f, 0.05f, 0.02f, kGold, {90, 0, 0}, 14);
    Arch(b, -1.05f, kEarthDeep);
    Arch(b, 2.0f, kEarthDeep);
}

/// 5, hot rod: a purple rod with orange flames, an open engine with chrome pipes, a big back
/// wheel and a low windscreen.
void HotRod(Body& b) {
    Bed(b, {.floor = kPurple, .walls = kInk, .back = 0x9d5ccf, .side = kPurple, .trim = kOrange, .chassisTo = 3.1f});
    std::vector<Vec2> flame = {{0.0f, 0.0f},   {0.55f, 0.0f},  {0.4f, 0.1f},  {0.9f, 0.12f}, {0.55f, 0.2f},
                               {0.95f, 0.27f}, {0.45f, 0.3f}, {0.6f, 0.42f}, {0.1f, 0.3f}};
    b.Extrude({-1.45f, 0.02f, -0.74f}, flame, 0.04f, 0.01f, kOrange);
    b.Extrude({-0.35f, 0.02f, -0.74f}, flame, 0.04f, 0.01f, kGold);
    b.Box({2.55f, 0.1f, 0.1f}, {1.5f, 0.5f, 1.2f}, 0.22f, kPurple);  // low nose
    b.Box({2.3f, 0.55f, 0.1f}, {0.9f, 0.42f, 0.8f}, 0.12f, kStone);  // engine block
    for (float x : {2.05f, 2.3f, 2.55f}) b.Cyl({x, 0.88f, 0.1f}, 0.09f, 0.28f, 0.04f, kStoneDeep);
    b.Box({2.3f, 1.05f, 0.1f}, {0.7f, 0.1f, 0.4f}, 0.04f, kStone);
    for (float z : {-0.48f, -0.66f}) b.Cyl({2.3f, 0.35f, z}, 0.06f, 0.9f, 0.03f, kStone, {0, 0, 80});  // side pipes
    b.Box({1.92f, 1.0f, 0.1f}, {0.06f, 0.38f, 1.0f}, 0.02f, kGlass, {0, 0, -25});
    b.Extrude({2.55f, 0.2f, -0.68f}, {{-0.35f, 0.0f}, {0.45f, 0.0f}, {0.3f, 0.12f}, {0.55f, 0.2f}, {-0.2f, 0.2f}}, 0.04f,
              0.01f, kOrange);
    Lamps(b, 3.3f, 0.15f, kGold, 0.09f);
    Arch(b, -1.05f, kInk, 1.3f);
    Arch(b, 2.0f, kInk, 0.85f);
}

/// 6, trailer: the bed is a green farm trailer on one axle, towed by a little blue car.
void Trailer(Body& b) {
    Bed(b, {.floor = kGrass, .walls = kGrassDeep, .back = kGrass, .side = kGrassDeep, .trim = kCream,
            .chassisFrom = -1.8f, .chassisTo = 1.8f});
    for (float x : {-1.2f, -0.6f, 0.0f, 0.6f, 1.2f}) b.Box({x, 0.72f, 0.76f}, {0.05f, 1.2f, 0.04f}, 0.02f, kGrassDeep);
    b.Box({1.95f, -0.2f, 0.1f}, {0.6f, 0.1f, 0.1f}, 0.04f, kInk);  // tow bar
    b.Box({2.75f, 0.05f, 0.1f}, {1.3f, 0.5f, 1.3f}, 0.22f, kBlue);  // towing car
    b.Box({2.65f, 0.55f, 0.1f}, {0.9f, 0.55f, 1.15f}, 0.26f, kBlue);
    b.Box({2.7f, 0.6f, -0.5f}, {0.56f, 0.3f, 0.08f}, 0.1f, kGlass);
    b.Box({3.08f, 0.58f, 0.1f}, {0.08f, 0.3f, 0.8f}, 0.04f, kGlass);
    Lamps(b, 3.39f, 0.12f, kGold, 0.09f);
    b.Box({2.75f, -0.25f, 0.1f}, {1.3f, 0.2f, 1.2f}, 0.08f, kInk);
    Arch(b, 0.0f, kGrassDeep);
    Arch(b, 2.75f, 0x3a9fc9, 0.8f);
}

/// 7, cart: a wooden cart of planks with iron bands, a bench and a lantern on a pole.
void Cart(Body& b) {
    Bed(b, {.floor = kEarth, .walls = kEarthDeep, .back = kEarth, .side = kEarthDeep, .trim = kInk,
            .chassisFrom = -1.9f, .chassisTo = 2.4f, .trimLine = false});
    for (float y : {0.35f, 0.75f, 1.15f}) b.Box({0, y, 0.75f}, {3.3f, 0.05f, 0.05f}, 0.02f, kEarthDeep);  // plank seams
    for (float x : {-1.7f, 1.7f}) b.Box({x, 1.1f, -0.73f}, {0.3f, 0.08f, 0.04f}, 0.02f, kInk);           // iron bands
    b.Box({2.3f, 0.45f, 0.1f}, {0.9f, 0.16f, 1.3f}, 0.06f, kEarth);  // bench
    b.Box({2.0f, 0.8f, 0.1f}, {0.14f, 0.6f, 1.3f}, 0.06f, kEarthDeep);
    b.Box({2.3f, 0.12f, 0.1f}, {0.18f, 0.55f, 1.0f}, 0.06f, kEarthDeep);
    b.Box({3.0f, -0.1f, -0.2f}, {1.0f, 0.1f, 0.1f}, 0.04f, kEarthDeep);  // shafts
    b.Box({3.0f, -0.1f, 0.4f}, {1.0f, 0.1f, 0.1f}, 0.04f, kEarthDeep);
    b.Cyl({2.75f, 1.0f, -0.45f}, 0.04f, 1.3f, 0.02f, kInk);  // lantern pole and lantern
    b.Box({2.86f, 1.6f, -0.45f}, {0.26f, 0.06f, 0.06f}, 0.02f, kInk);
    b.Box({2.98f, 1.42f, -0.45f}, {0.2f, 0.28f, 0.2f}, 0.06f, kGold);
    b.Box({2.98f, 1.6f, -0.45f}, {0.24f, 0.06f, 0.24f}, 0.03f, kInk);
}

/// 8, tractor: a green farm tractor, a huge back wheel under its cab, a small front wheel, an
/// exhaust and the bed hitched behind as a hopper.
void Tractor(Body& b) {
    Bed(b, {.floor = kGrass, .walls = kYellow, .back = kGrassDeep, .side = kGrass, .trim = kYellow, .chassisTo = 3.5f});
    b.Box({2.15f, 0.85f, 0.1f}, {1.0f, 1.05f, 1.3f}, 0.2f, kGrass);  // cab over the big wheel
    b.Box({2.15f, 1.42f, 0.1f}, {1.2f, 0.14f, 1.45f}, 0.06f, kYellow);
    b.Box({2.2f, 0.95f, -0.56f}, {0.62f, 0.6f, 0.08f}, 0.1f, kGlass);
    b.Box({3.05f, 0.3f, 0.1f}, {1.0f, 0.65f, 1.0f}, 0.22f, kGrass);  // bonnet
    b.Box({3.56f, 0.3f, 0.1f}, {0.08f, 0.5f, 0.8f}, 0.03f, kInk);
    b.Cyl({3.0f, 1.0f, -0.25f}, 0.06f, 0.8f, 0.03f, kInk);  // exhaust
    b.Cyl({3.0f, 1.42f, -0.25f}, 0.08f, 0.08f, 0.02f, kStone);
    Lamps(b, 3.58f, 0.55f, kGold, 0.08f);
    b.Extrude({0, -0.15f, -0.64f}, ArchOutline(2.1f, 0.84f, 0.74f), 0.22f, 0.05f, kYellow);
    Arch(b, -1.05f, kGrassDeep);
}

/// 9, hippie: a pink and cream camper bus with an open roof, flowers and a rounded nose.
void Hippie(Body& b) {
    Bed(b, {.floor = kPink, .walls = kCream, .back = kPink, .side = kPink, .trim = kCream, .chassisFrom = -2.1f,
            .chassisTo = 3.1f});
    b.Box({0, 0.6f, -0.68f}, {3.2f, 0.12f, 0.06f}, 0.04f, kCream);  // belt line on the bed's near side
    Flower(b, {-0.9f, 0.95f, 0.74f}, 0.16f, kYellow, kOrange);
    Flower(b, {0.3f, 0.7f, 0.74f}, 0.12f, kBlue, kYellow);
    Flower(b, {1.0f, 1.05f, 0.74f}, 0.14f, kWhite, kPink);
    b.Box({2.45f, 0.45f, 0.1f}, {1.3f, 1.45f, 1.55f}, 0.45f, kCream);  // rounded nose, cream above
    b.Box({2.45f, 0.0f, 0.1f}, {1.35f, 0.55f, 1.6f}, 0.25f, kPink);
    std::vector<Vec2> vee = {{-0.3f, 0.3f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {0.22f, 0.3f}, {0.0f, 0.1f}, {-0.22f, 0.3f}};
    b.Extrude({3.12f, 0.1f, 0.1f}, vee, 0.06f, 0.015f, kPink, {0, 90, 0});
    b.Box({2.6f, 0.78f, -0.66f}, {0.75f, 0.45f, 0.08f}, 0.14f, kGlass);
    b.Box({3.1f, 0.8f, 0.1f}, {0.08f, 0.45f, 1.2f}, 0.1f, kGlass);
    b.Cyl({3.13f, 0.35f, 0.1f}, 0.16f, 0.05f, 0.02f, kWhite, {0, 0, 90});  // badge
    Flower(b, {2.25f, 0.1f, -0.73f}, 0.12f, kYellow, kOrange);
    Lamps(b, 3.12f, 0.35f, kGold, 0.1f);
    Bumper(b, 3.15f, kCream);
    Arch(b, -1.05f, kCream);
    Arch(b, 2.0f, kCream);
}

/// 10, rolls: a long navy limousine with gold lines, a chrome temple grille and a mascot.
void Rolls(Body& b) {
    Bed(b, {.floor = kInk, .walls = kCreamDeep, .back = kInk, .side = kInk, .trim = kGold, .chassisFrom = -2.2f,
            .chassisTo = 3.3f});
    b.Box({1.95f, 0.7f, 0.1f}, {0.5f, 1.3f, 1.45f}, 0.2f, kInk);  // cabin
    b.Box({1.95f, 1.32f, 0.1f}, {0.6f, 0.12f, 1.5f}, 0.05f, kCreamDeep);
    b.Box({1.98f, 0.95f, -0.64f}, {0.3f, 0.45f, 0.08f}, 0.08f, kGlass);
    b.Box({2.7f, 0.3f, 0.1f}, {1.4f, 0.75f, 1.4f}, 0.26f, kInk);  // long bonnet
    b.Box({2.7f, 0.55f, -0.72f}, {1.2f, 0.05f, 0.04f}, 0.02f, kGold);
    b.Box({3.42f, 0.32f, 0.1f}, {0.14f, 0.7f, 0.7f}, 0.04f, kStone);  // grille
    for (float z : {-0.12f, 0.1f, 0.32f}) b.Box({3.5f, 0.32f, z}, {0.04f, 0.62f, 0.04f}, 0.015f, kWhite);
    b.Box({3.38f, 0.8f, 0.1f}, {0.08f, 0.24f, 0.06f}, 0.03f, kGold, {0, 0, 20});  // mascot
    b.Sphere({3.38f, 0.94f, 0.1f}, 0.06f, kGold);
    Lamps(b, 3.42f, 0.65f, kCream, 0.1f);
    Arch(b, -1.05f, kCreamDeep);
    Arch(b, 2.0f, kCreamDeep);
}

/// 11, tuk-tuk: a green and yellow three-wheeler, a striped canopy on poles over the driver,
/// handlebars and one front wheel.
void TukTuk(Body& b) {
    Bed(b, {.floor = kGreen, .walls = kYellow, .back = kGrass, .side = kGreen, .trim = kYellow, .chassisTo = 2.9f});
    b.Box({2.25f, 0.2f, 0.1f}, {1.0f, 0.5f, 1.3f}, 0.22f, kGreen);  // seat box
    b.Box({2.2f, 0.55f, 0.1f}, {0.7f, 0.18f, 1.1f}, 0.08f, kInk);
    b.Box({2.85f, 0.45f, 0.1f}, {0.35f, 1.1f, 0.5f}, 0.14f, kYellow);  // nose
    b.Cyl({2.95f, 1.05f, 0.1f}, 0.04f, 0.9f, 0.02f, kInk, {90, 0, 0});  // handlebars
    b.Cyl({3.03f, 0.72f, 0.1f}, 0.1f, 0.06f, 0.02f, kGold, {0, 0, 90});
    for (float x : {1.85f, 2.8f})
        for (float z : {-0.5f, 0.7f}) b.Cyl({x, 1.1f, z}, 0.035f, 1.0f, 0.015f, kInk);
    for (int i = 0; i < 4; ++i)
        b.Box({1.95f + 0.25f * static_cast<float>(i), 1.66f, 0.1f}, {0.26f, 0.12f, 1.5f}, 0.05f, i % 2 ? kWhite : kRed);
    Arch(b, -1.05f, kGrass);
    Arch(b, 2.6f, kYellow, 0.8f);
}

/// 12, beetle: a sky-blue bug, one round dome for a cab, outside mudguards and round lamps.
void Beetle(Body& b) {
    Bed(b, {.floor = kBlue, .walls = kCream, .back = 0x3aaed6, .side = kBlue, .trim = kCream});
    b.Sphere({2.35f, 0.35f, 0.1f}, 0.9f, kBlue, {1.0f, 0.85f, 0.85f});  // dome
    b.Box({2.45f, 0.62f, -0.58f}, {0.7f, 0.4f, 0.08f}, 0.16f, kGlass, {0, -12, 0});
    b.Box({2.9f, 0.75f, 0.1f}, {0.08f, 0.35f, 0.7f}, 0.1f, kGlass, {0, 0, -30});
    Fender(b, -1.05f, 0x3aaed6);
    Fender(b, 2.0f, 0x3aaed6);
    b.Sphere({2.95f, 0.15f, -0.45f}, 0.14f, kCream);
    b.Sphere({2.95f, 0.15f, 0.65f}, 0.14f, kCream);
    Bumper(b, 3.05f, kStone);
}

/// 13, rocket: a white and red rocket on wheels, a pointed nose, round portholes, fins over
/// the bed's back and a flame out of the tail.
void Rocket(Body& b) {
    Bed(b, {.floor = kRed, .walls = kWhite, .back = kRedDeep, .side = kWhite, .trim = kRed, .chassisFrom = -2.0f,
            .chassisTo = 2.2f});
    // The nose cone lies along x.
    b.Lathe({2.05f, 0.45f, 0.1f}, {{0.0f, -0.02f}, {0.62f, 0.0f}, {0.6f, 0.5f}, {0.5f, 0.9f}, {0.3f, 1.2f}, {0.0f, 1.45f}},
            kWhite, {0, 0, -90});
    b.Lathe({2.05f, 0.45f, 0.1f}, {{0.0f, 1.1f}, {0.34f, 1.12f}, {0.28f, 1.22f}, {0.0f, 1.48f}}, kRed, {0, 0, -90});
    b.Cyl({2.55f, 0.55f, -0.5f}, 0.2f, 0.08f, 0.03f, kStone, {90, 0, 0});
    b.Cyl({2.55f, 0.55f, -0.54f}, 0.14f, 0.06f, 0.02f, kGlass, {90, 0, 0});
    // Fins, and the flame out of the tail.
    std::vector<Vec2> fin = {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.1f, 0.75f}, {-0.25f, 0.85f}};
    b.Extrude({-1.9f, 1.35f, -0.55f}, fin, 0.08f, 0.03f, kRed);
    b.Extrude({-1.9f, 1.35f, 0.75f}, fin, 0.08f, 0.03f, kRed);
    b.Extrude({-1.9f, -0.35f, -0.55f}, {{0.0f, 0.0f}, {0.45f, 0.0f}, {0.0f, -0.45f}, {-0.3f, -0.45f}}, 0.08f, 0.03f, kRed);
    b.Lathe({-2.0f, 0.5f, 0.1f}, {{0.0f, 0.0f}, {0.3f, 0.05f}, {0.22f, 0.4f}, {0.0f, 0.75f}}, kOrange, {0, 0, 90});
    b.Lathe({-2.0f, 0.5f, 0.1f}, {{0.0f, 0.0f}, {0.18f, 0.05f}, {0.12f, 0.35f}, {0.0f, 0.6f}}, kGold, {0, 0, 90},
            {1.2f, 1.2f, 1.2f});
    Arch(b, -1.05f, kRedDeep);
    Arch(b, 2.0f, kRedDeep);
}

/// 14, christmas: a green truck hung with coloured lights, a fir tree on the cab roof and
/// wrapped presents beside it.
void Christmas(Body& b) {
    Bed(b, {.floor = kGrassDeep, .walls = kRed, .back = kGrassDeep, .side = kGrass, .trim = kWhite});
    const uint32_t bulbs[] = {kRed, kGold, kBlue, kPink, kGreen};
    for (int i = 0; i < 9; ++i) {
        float x = -1.55f + 0.39f * static_cast<float>(i);
        float y = 1.35f - 0.12f * std::sin(kPi * static_cast<float>(i % 2));
        b.Sphere({x, y - 0.05f * static_cast<float>(i % 2), 0.76f}, 0.08f, bulbs[i % 5]);
        b.Sphere({x, 0.33f, -0.74f}, 0.06f, bulbs[(i + 2) % 5]);
    }
    b.Box({0, 1.42f, 0.78f}, {3.3f, 0.03f, 0.03f}, 0.01f, kInk);
    Cab(b, 1.8f, 3.1f, 1.05f, kGrass, kWhite);
    b.Lathe({2.4f, 1.15f, 0.2f}, {{0.0f, 0.0f}, {0.45f, 0.02f}, {0.15f, 0.35f}, {0.35f, 0.36f}, {0.1f, 0.65f},
                                   {0.25f, 0.66f}, {0.0f, 0.95f}},
            kGrassDeep);
    b.Cyl({2.4f, 1.12f, 0.2f}, 0.07f, 0.1f, 0.02f, kEarthDeep);
    b.Sphere({2.4f, 2.12f, 0.2f}, 0.08f, kGold);
    b.Box({2.95f, 1.25f, 0.45f}, {0.3f, 0.3f, 0.3f}, 0.06f, kRed);
    b.Box({2.95f, 1.25f, 0.45f}, {0.32f, 0.32f, 0.08f}, 0.03f, kGold);
    Lamps(b, 3.07f, 0.12f);
    Bumper(b, 3.12f, kRed);
    Arch(b, -1.05f, kRed);
    Arch(b, 2.0f, kRed);
}

/// 15, Christmas car: Santa's sleigh, a red tub with gold trim on curled runners.
void Sleigh(Body& b) {
    Bed(b, {.floor = kRed, .walls = kRedDeep, .back = kRed, .side = kRed, .trim = kGold, .chassisTo = 2.2f});
    b.Box({0, 1.45f, 0.8f}, {3.4f, 0.1f, 0.1f}, 0.04f, kGold);
    // A curled front rising into the driver's seat.
    std::vector<Vec2> front = {{1.85f, -0.05f}, {2.6f, 0.0f}, {3.0f, 0.3f}, {3.05f, 0.8f}, {2.85f, 1.05f},
                               {2.65f, 0.95f}, {2.75f, 0.7f}, {2.6f, 0.45f}, {2.2f, 0.5f}, {1.85f, 0.9f}};
    b.Extrude({0, 0, 0.1f}, front, 1.5f, 0.12f, kRed);
    b.Box({2.3f, 0.5f, 0.1f}, {0.7f, 0.14f, 1.3f}, 0.06f, kCream);
    b.Extrude({0, 0, -0.7f}, {{1.9f, 0.3f}, {2.5f, 0.35f}, {2.8f, 0.6f}, {2.6f, 0.5f}, {2.3f, 0.45f}, {1.9f, 0.45f}}, 0.04f,
              0.01f, kGold);
    // Runners, curled up at the front, where the wheels of the others would be.
    std::vector<Vec2> runner = {{-2.0f, -0.75f}, {2.9f, -0.75f}, {3.35f, -0.55f}, {3.4f, -0.2f}, {3.2f, -0.05f},
                                {3.05f, -0.2f},  {3.2f, -0.3f},  {3.15f, -0.5f}, {2.85f, -0.63f}, {-2.0f, -0.63f}};
    b.Extrude({0, 0, -0.55f}, runner, 0.12f, 0.04f, kGold);
    b.Extrude({0, 0, 0.75f}, runner, 0.12f, 0.04f, kGoldDeep);
    for (float x : {-1.3f, 0.0f, 1.3f}) {
        b.Box({x, -0.5f, -0.55f}, {0.1f, 0.3f, 0.1f}, 0.03f, kGoldDeep);
        b.Box({x, -0.5f, 0.75f}, {0.1f, 0.3f, 0.1f}, 0.03f, kGoldDeep);
    }
    b.Box({-1.0f, 1.2f, 0.4f}, {0.5f, 0.45f, 0.5f}, 0.08f, kGreen);  // a sack of presents
    b.Box({-1.0f, 1.2f, 0.4f}, {0.52f, 0.47f, 0.1f}, 0.03f, kRed);
}

/// 16, jungle: a khaki safari jeep in green patches, a roll bar, a snorkel and a spare wheel.
void Jungle(Body& b) {
    constexpr uint32_t khaki = 0xc9b27c, olive = 0x8a9a5b;
    Bed(b, {.floor = olive, .walls = khaki, .back = olive, .side = khaki, .trim = olive});
    for (Vec3 p : {Vec3{-1.0f, 0.9f, 0.74f}, Vec3{0.2f, 0.5f, 0.74f}, Vec3{0.9f, 1.05f, 0.74f}})
        b.Sphere(p, 0.25f, kGrassDeep, {1.4f, 0.8f, 0.2f});
    b.Sphere({-0.4f, 0.17f, -0.72f}, 0.2f, olive, {1.6f, 0.6f, 0.2f});
    b.Box({2.5f, 0.2f, 0.1f}, {1.5f, 0.8f, 1.5f}, 0.2f, khaki);
    b.Box({2.7f, 0.62f, 0.1f}, {1.0f, 0.1f, 1.4f}, 0.05f, olive);
    b.Box({2.05f, 0.95f, 0.1f}, {0.08f, 0.6f, 1.3f}, 0.03f, kGlass, {0, 0, -8});
    b.Cyl({1.8f, 1.05f, -0.5f}, 0.05f, 1.3f, 0.02f, kInk);  // roll bar
    b.Cyl({1.8f, 1.05f, 0.7f}, 0.05f, 1.3f, 0.02f, kInk);
    b.Cyl({1.8f, 1.7f, 0.1f}, 0.05f, 1.25f, 0.02f, kInk, {90, 0, 0});
    b.Cyl({2.3f, 0.9f, -0.72f}, 0.05f, 1.2f, 0.02f, kInk);  // snorkel
    b.Box({2.36f, 1.5f, -0.72f}, {0.2f, 0.1f, 0.1f}, 0.03f, kInk);
    for (float z : {-0.2f, 0.1f, 0.4f}) b.Box({3.27f, 0.2f, z}, {0.06f, 0.45f, 0.1f}, 0.02f, kInk);
    Lamps(b, 3.27f, 0.5f, kCream, 0.1f);
    b.Box({3.3f, -0.22f, 0.1f}, {0.3f, 0.24f, 1.5f}, 0.08f, kInk);
    b.Cyl({-2.05f, 0.55f, 0.1f}, 0.42f, 0.3f, 0.12f, kInk, {0, 0, 90}, 24);
    b.Cyl({-2.2f, 0.55f, 0.1f}, 0.2f, 0.06f, 0.02f, khaki, {0, 0, 90}, 16);
    Arch(b, -1.05f, olive, 1.1f);
    Arch(b, 2.0f, olive, 1.1f);
}

/// 17, fruit: a mint ice-cream van, a striped awning, a giant cone with a strawberry scoop on
/// the roof and fruit painted on its side.
void Fruit(Body& b) {
    constexpr uint32_t mint = 0x9be8c8, mintDeep = 0x5fbf9c;
    Bed(b, {.floor = mint, .walls = kCream, .back = mintDeep, .side = mint, .trim = kPink, .chassisTo = 3.2f});
    Cab(b, 1.8f, 3.15f, 1.2f, mint, kPink, 0.3f);
    for (int i = 0; i < 5; ++i)
        b.Box({1.95f + 0.22f * static_cast<float>(i), 1.0f, -0.74f}, {0.22f, 0.14f, 0.1f}, 0.04f, i % 2 ? kWhite : kPink,
              {-25, 0, 0});
    b.Lathe({2.4f, 1.86f, 0.15f}, {{0.0f, -0.56f}, {0.3f, 0.0f}, {0.0f, 0.01f}}, kEarth);
    b.Sphere({2.4f, 1.92f, 0.15f}, 0.34f, kPink);
    b.Sphere({2.4f, 2.25f, 0.15f}, 0.09f, kRed);
    // Painted fruit on the bed's side: an orange, a cherry pair, a lemon.
    b.Cyl({-0.9f, 0.75f, 0.74f}, 0.24f, 0.05f, 0.02f, kOrange, {90, 0, 0});
    b.Cyl({0.1f, 0.7f, 0.74f}, 0.14f, 0.05f, 0.02f, kRed, {90, 0, 0});
    b.Cyl({0.4f, 0.62f, 0.74f}, 0.14f, 0.05f, 0.02f, kRed, {90, 0, 0});
    b.Cyl({1.0f, 0.85f, 0.74f}, 0.2f, 0.05f, 0.02f, kYellow, {90, 0, 0});
    Lamps(b, 3.12f, 0.15f, kGold, 0.1f);
    Bumper(b, 3.18f, kPink);
    Arch(b, -1.05f, mintDeep);
    Arch(b, 2.0f, mintDeep);
}

/// 18, water: a fire engine, deep red with a white band, a ladder along the top, a hose reel,
/// a siren and a water cannon.
void FireEngine(Body& b) {
    constexpr uint32_t fire = 0xd7263d, fireDeep = 0x9b1b30;
    Bed(b, {.floor = fire, .walls = kStone, .back = fireDeep, .side = fire, .trim = kWhite, .chassisTo = 3.4f});
    b.Box({0, 0.05f, -0.74f}, {3.3f, 0.1f, 0.04f}, 0.02f, kGold);
    Cab(b, 1.85f, 3.3f, 1.15f, fire, kWhite, 0.22f);
    b.Box({2.55f, 0.3f, -0.72f}, {1.3f, 0.1f, 0.04f}, 0.03f, kWhite);
    // The ladder rests on the far wall's top, rising over the cab.
    b.Box({0.4f, 1.62f, 0.82f}, {4.2f, 0.07f, 0.08f}, 0.03f, kCream, {0, 0, 4});
    b.Box({0.4f, 1.62f, 0.58f}, {4.2f, 0.07f, 0.08f}, 0.03f, kCream, {0, 0, 4});
    for (int i = 0; i < 9; ++i) {
        float x = -1.6f + 0.5f * static_cast<float>(i);
        b.Box({x, 1.48f + 0.07f * (x + 1.6f) + 0.02f, 0.7f}, {0.05f, 0.05f, 0.26f}, 0.02f, kCream);
    }
    b.Cyl({2.3f, 1.35f, 0.2f}, 0.13f, 0.2f, 0.04f, kBlue);  // siren
    b.Cyl({2.85f, 1.38f, -0.2f}, 0.07f, 0.45f, 0.03f, kStone, {0, 0, -60});  // water cannon
    b.Cyl({-1.05f, 0.7f, -0.72f}, 0.26f, 0.1f, 0.04f, kGold, {90, 0, 0});  // hose reel
    b.Cyl({-1.05f, 0.7f, -0.76f}, 0.12f, 0.06f, 0.02f, fireDeep, {90, 0, 0});
    Lamps(b, 3.32f, 0.15f, kGold, 0.1f);
    Bumper(b, 3.36f, kStone);
    Arch(b, -1.05f, kStone);
    Arch(b, 2.0f, kStone);
}

/// 19, underground: a mining dumper on monster tyres, stone grey with hazard stripes, a
/// headlamp on the cab and a drill on its nose.
void MiningDumper(Body& b) {
    Bed(b, {.floor = kStoneDeep, .walls = kOrange, .back = kStone, .side = kStoneDeep, .trim = kGold,
            .chassisFrom = -2.1f, .chassisTo = 3.0f});
    for (int i = 0; i < 6; ++i)
        b.Box({-1.35f + 0.55f * static_cast<float>(i), 1.25f, 0.76f}, {0.2f, 0.3f, 0.04f}, 0.02f, i % 2 ? kInk : kGold,
              {0, 0, 35});
    b.Box({0, -0.45f, 0.1f}, {3.8f, 0.3f, 0.6f}, 0.1f, kInkDeep);  // high suspension beam
    Cab(b, 1.85f, 2.95f, 1.25f, kOrange, kInk, 0.2f);
    b.Box({2.4f, 1.38f, 0.1f}, {0.3f, 0.12f, 0.3f}, 0.04f, kInk);
    b.Cyl({2.55f, 1.5f, 0.1f}, 0.13f, 0.18f, 0.04f, kGold, {0, 0, 90});  // headlamp
    b.Lathe({3.0f, 0.25f, 0.1f}, {{0.0f, -0.02f}, {0.3f, 0.0f}, {0.22f, 0.3f}, {0.12f, 0.55f}, {0.0f, 0.75f}}, kStone,
            {0, 0, -90});
    for (float t : {0.12f, 0.32f, 0.5f}) b.Cyl({3.0f + t, 0.25f, 0.1f}, 0.3f - 0.35f * t, 0.05f, 0.02f, kStoneDeep, {0, 0, 90});
    Arch(b, -1.05f, kOrange, 1.35f);
    Arch(b, 2.0f, kOrange, 1.35f);
}

/// A wheel with its axle along z: tyre, hub and a cross of spokes on the near face.
std::shared_ptr<Mesh> Wheel(uint32_t tyre, uint32_t hub, uint32_t spoke, float hubRadius, bool chunky) {
    Body b;
    b.Cyl({}, 0.4f, chunky ? 0.42f : 0.32f, 0.13f, tyre, {90, 0, 0}, 28);
    if (chunky)
        for (int i = 0; i < 12; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / 12.0f;
            b.Box({0.4f * std::cos(a), 0.4f * std::sin(a), 0}, {0.1f, 0.1f, 0.4f}, 0.04f, tyre,
                  {0, 0, a * 180.0f / kPi});
        }
    b.Cyl({}, hubRadius, chunky ? 0.46f : 0.36f, 0.06f, hub, {90, 0, 0});
    float face = chunky ? -0.24f : -0.19f;
    b.Box({0, 0, face}, {2.0f * hubRadius * 0.8f, 0.08f, 0.04f}, 0.03f, spoke);
    b.Box({0, 0, face}, {0.08f, 2.0f * hubRadius * 0.8f, 0.04f}, 0.03f, spoke);
    return b.Finish();
}

/// A wooden cart wheel: a rim of wood and iron around eight spokes.
std::shared_ptr<Mesh> SpokedWheel() {
    Body b;
    b.Cyl({}, 0.4f, 0.12f, 0.04f, kInk, {90, 0, 0}, 28);
    b.Cyl({}, 0.36f, 0.16f, 0.04f, kEarthDeep, {90, 0, 0}, 28);
    b.Cyl({}, 0.3f, 0.18f, 0.02f, kEarth, {90, 0, 0}, 28);
    for (int i = 0; i < 4; ++i)
        b.Box({0, 0, -0.1f}, {0.56f, 0.06f, 0.06f}, 0.02f, kEarthDeep, {0, 0, 45.0f * static_cast<float>(i)});
    b.Cyl({0, 0, -0.12f}, 0.08f, 0.1f, 0.03f, kInk, {90, 0, 0});
    return b.Finish();
}

}  // namespace

void CarArt::Register() {
    const std::function<void(Body&)> bodies[] = {DumpTruck, Police, Retro,  Doggy,     HotRod,    Trailer,
                                                 Cart,      Tractor, Hippie, Rolls,     TukTuk,    Beetle,
                                                 Rocket,    Christmas, Sleigh, Jungle,  Fruit,     FireEngine,
                                                 MiningDumper};
    // Built when first looked up: a play shows one car of the nineteen.
    using Make = std::function<std::shared_ptr<Mesh>()>;
    int id = 1;
    for (const auto& build : bodies)
        RenderLibrary::RegisterMesh("Car " + std::to_string(id++) + " Body", Make([build] {
                                        Body b;
                                        build(b);
                                        return b.Finish();
                                    }));
    RenderLibrary::RegisterMesh("Car Wheel Chrome", Make([] { return Wheel(kInk, kWhite, kStone, 0.24f, false); }));
    RenderLibrary::RegisterMesh("Car Wheel Gold", Make([] { return Wheel(kInk, kGold, kGoldDeep, 0.22f, false); }));
    RenderLibrary::RegisterMesh("Car Wheel Offroad", Make([] { return Wheel(kInkDeep, kStone, kInk, 0.2f, true); }));
    RenderLibrary::RegisterMesh("Car Wheel Red", Make([] { return Wheel(kInk, kRed, kCream, 0.21f, false); }));
    RenderLibrary::RegisterMesh("Car Wheel Spoked", Make(SpokedWheel));
}

}  // namespace df
