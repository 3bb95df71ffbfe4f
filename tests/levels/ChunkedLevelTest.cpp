#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "levels/Chunk.h"
#include "levels/ChunkedLevel.h"
#include "levels/LevelConfig.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Template.h"
#include "shell/GameContent.h"

namespace df {
namespace {

using Connection = Chunk::Connection;
constexpr Connection kAll{true, true, true};
constexpr Connection kLeft{true, false, false};
constexpr Connection kMiddle{false, true, false};
constexpr Connection kRight{false, false, true};

struct ChunkSpec {
    float height = 10;
    int weight = 100;
    Connection enter = kAll, exit = kAll;
    bool holes = false, teleports = false, liquid = false, flip = true;
    int balls = 0;
};

/// Chunk descriptions as the assembly reads them from templates.
struct Library {
    std::vector<std::unique_ptr<Chunk>> owned;
    explicit Library(const std::vector<ChunkSpec>& specs) {
        for (const auto& s : specs) {
            auto c = std::make_unique<Chunk>();
            c->height = s.height;
            c->weight = s.weight;
            c->Enter = s.enter;
            c->Exit = s.exit;
            c->hasHoles = s.holes;
            c->hasTeleports = s.teleports;
            c->hasLiquidBalls = s.liquid;
            c->allowFlipY = s.flip;
            c->ballsCount = s.balls;
            owned.push_back(std::move(c));
        }
    }
    std::vector<Chunk*> Views() {
        std::vector<Chunk*> v;
        for (auto& c : owned) v.push_back(c.get());
        return v;
    }
};

TEST(ChunkedLevelTest, FitRuleKeepsContentApartAndNeedsASharedLane) {
    // What the level holds so far (from one placed chunk) against the candidate drawn next.
    struct Case {
        const char* what;
        ChunkSpec below;
        ChunkSpec candidate;
        bool fits;
    };
    const ChunkSpec plain{};
    const Case cases[] = {
        {"plain on plain", plain, plain, true},
        {"teleports after holes", {.holes = true}, {.teleports = true}, false},
        {"teleports after liquid", {.liquid = true}, {.teleports = true}, false},
        {"holes after teleports", {.teleports = true}, {.holes = true}, false},
        {"holes after liquid", {.liquid = true}, {.holes = true}, false},
        {"liquid after teleports", {.teleports = true}, {.liquid = true}, false},
        {"liquid after holes", {.holes = true}, {.liquid = true}, false},
        {"holes after holes", {.holes = true}, {.holes = true}, true},
        {"teleports after teleports", {.teleports = true}, {.teleports = true}, true},
        {"liquid after liquid", {.liquid = true}, {.liquid = true}, true},
        {"exit left onto entry left", {.enter = kLeft}, {.exit = kLeft}, true},
        {"exit right onto entry left", {.enter = kLeft}, {.exit = kRight}, false},
        {"exit middle+right onto entry right", {.enter = kRight}, {.exit = {false, true, true}}, true},
    };
    for (const Case& c : cases) {
        // The first place is always fitted from a middle entry; a chunk that only fits above the
        // one below is drawn with weight 0 after it.
        ChunkSpec below = c.below;
        below.flip = false;
        below.exit = kMiddle;
        ChunkSpec candidate = c.candidate;
        candidate.flip = false;
        Library lib({below, candidate});
        ChunkedLevel::Stacker stacker(lib.Views(), 1);
        lib.owned[1]->weight = 0;
        auto first = stacker.Stack(-7 + 1);
        ASSERT_EQ(first.size(), 1u) << c.what;
        EXPECT_EQ(stacker.IsChunkFits(*lib.owned[1]), c.fits) << c.what;
    }
}

TEST(ChunkedLevelTest, StackStartsAtMinusSevenAndGrowsUntilItReachesTheLength) {
    Library lib({{.height = 12}, {.height = 9}});
    ChunkedLevel::Stacker stacker(lib.Views(), 7);
    auto placed = stacker.Stack(50);
    ASSERT_FALSE(placed.empty());
    EXPECT_FLOAT_EQ(placed.front().y, -7.0f);
    float y = -7.0f;
    for (const auto& p : placed) {
        EXPECT_FLOAT_EQ(p.y, y);
        y += lib.owned[p.chunk]->height;
    }
    EXPECT_FLOAT_EQ(stacker.Top(), y);
    EXPECT_GE(y, 50.0f);
    EXPECT_LT(y - lib.owned[placed.back().chunk]->height, 50.0f) << "the last chunk began below the length";
}

TEST(ChunkedLevelTest, SameSeedAndListGiveTheSameStackAndOtherSeedsDiffer) {
    std::vector<ChunkSpec> specs = {{.height = 5, .weight = 30},
                                    {.height = 6, .weight = 100, .enter = kLeft, .exit = kAll},
                                    {.height = 7, .weight = 60, .exit = {true, true, false}},
                                    {.height = 4, .weight = 10, .flip = false, .balls = 12}};
    auto stack = [&](int seed) {
        Library lib(specs);
        ChunkedLevel::Stacker stacker(lib.Views(), seed);
        std::vector<std::pair<size_t, bool>> out;
        for (const auto& p : stacker.Stack(140)) out.emplace_back(p.chunk, p.flipped);
        return out;
    };
    EXPECT_EQ(stack(1232351), stack(1232351));
    EXPECT_NE(stack(1232351), stack(4536313));
    // Pinned: the generator is ours, so this holds on every machine and compiler.
    auto pinned = stack(57);
    ASSERT_GE(pinned.size(), 4u);
    std::vector<std::pair<size_t, bool>> firstFour(pinned.begin(), pinned.begin() + 4);
    EXPECT_EQ(firstFour, (std::vector<std::pair<size_t, bool>>{{1, false}, {0, false}, {1, true}, {1, false}}));
}

TEST(ChunkedLevelTest, WeightedDrawFollowsWeightsAndZeroWeightsFallToTheLast) {
    {
        Library lib({{.weight = 0}, {.weight = 300}, {.weight = 100}});
        ChunkedLevel::Stacker stacker(lib.Views(), 3);
        int counts[3] = {};
        for (int i = 0; i < 4000; ++i) {
            size_t index = 9;
            stacker.GetRandomChunk(index);
            ++counts[index];
        }
        EXPECT_EQ(counts[0], 0);
        EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.03);
        EXPECT_NEAR(counts[2] / 4000.0, 0.25, 0.03);
    }
    {
        Library lib({{.weight = 0}, {.weight = 0}});
        ChunkedLevel::Stacker stacker(lib.Views(), 3);
        size_t index = 9;
        stacker.GetRandomChunk(index);
        EXPECT_EQ(index, 1u);
    }
}

TEST(ChunkedLevelTest, MirroringSwapsLanesAndAChunkThatMayNotFlipDrawsNothingForIt) {
    // One chunk open left at the top only: mirrored copies are open right instead.
    Library lib({{.height = 3, .enter = kLeft, .exit = kAll}});
    ChunkedLevel::Stacker stacker(lib.Views(), 11);
    auto placed = stacker.Stack(60);
    int flipped = 0;
    for (const auto& p : placed) flipped += p.flipped;
    EXPECT_GT(flipped, 0);
    EXPECT_LT(flipped, static_cast<int>(placed.size()));
    EXPECT_EQ(stacker.LastChunkEnter(), placed.back().flipped ? kRight : kLeft);

    // A chunk that may not flip is never mirrored and takes one draw per place, so a second
    // generator drawing only the weighted picks stays in step with the stack.
    Library fixed({{.height = 3, .flip = false}, {.height = 4, .weight = 50, .flip = false}});
    ChunkedLevel::Stacker noFlip(fixed.Views(), 11);
    auto rows = noFlip.Stack(60);
    Random mirror;
    mirror.Seed(11);
    for (const auto& p : rows) {
        EXPECT_FALSE(p.flipped);
        size_t expected = mirror.Range(0, 150) < 100 ? 0u : 1u;
        EXPECT_EQ(p.chunk, expected);
    }
}

TEST(ChunkedLevelTest, AfterThreeHundredAndOneRefusalsTheLastDrawIsPlaced) {
    // Nothing meets the middle-only entry under the first place; the chunk goes in anyway, and
    // its open top takes the next ones.
    Library lib({{.height = 20, .exit = kLeft, .flip = false}});
    ChunkedLevel::Stacker stacker(lib.Views(), 5);
    auto placed = stacker.Stack(50);
    EXPECT_EQ(placed.size(), 3u);
    EXPECT_EQ(stacker.Misfits(), 1);
    Library none({});
    ChunkedLevel::Stacker empty(none.Views(), 5);
    EXPECT_TRUE(empty.Stack(50).empty());
}

TEST(ChunkedLevelTest, BallLimitRemovesPocketsUntilAtMostAHundredAreLeft) {
    struct Case {
        int placed;
        std::vector<int> pockets;
        std::vector<size_t> picks;  // index into what is left, as the generator would choose
        std::vector<size_t> removed;
        int left;
    };
    const Case cases[] = {
        {130, {20, 15, 12}, {0, 0, 0}, {0, 1}, 95},
        {130, {20, 15, 12}, {2, 1, 0}, {2, 1, 0}, 83},
        {100, {20, 15}, {}, {}, 100},
        {160, {10, 10}, {1, 0}, {1, 0}, 140},  // not enough to remove: every pocket goes, the rest stays
    };
    for (const Case& c : cases) {
        int balls = c.placed;
        size_t call = 0;
        auto removed = ChunkedLevel::ChooseRemovals(c.pockets, balls, [&](size_t) { return c.picks.at(call++); });
        EXPECT_EQ(removed, c.removed) << c.placed;
        EXPECT_EQ(balls, c.left) << c.placed;
    }
}

// ---- the shipped chunk library, read from its templates as a ball meets it ----------------

/// The stone of a chunk and what else the checks below look at, in the chunk's own frame.
struct ChunkShape {
    struct Box {
        std::string name;
        Vec2 centre, half;
        float angle = 0;  // radians
        bool Contains(Vec2 p) const {
            Vec2 d = p - centre;
            float c = std::cos(angle), s = std::sin(angle);
            return std::fabs(d.x * c + d.y * s) <= half.x && std::fabs(-d.x * s + d.y * c) <= half.y;
        }
    };
    struct Bomb {
        Vec2 at;
        float blast = 0;
    };
    float height = 0;
    Chunk::Connection enter, exit;
    std::vector<Box> stone;  // rock, fixed planks, splitters, button caps
    std::vector<Bomb> bombs;
    std::vector<std::pair<float, float>> gravel;  // bottom, top
    std::vector<std::pair<std::string, Vec2>> balls;

    bool Stone(Vec2 p) const {
        for (const Box& b : stone)
            if (b.Contains(p)) return true;
        return false;
    }
};

const nlohmann::json* FindComponent(const Template::Node& n, const char* type) {
    for (const auto& c : n.components)
        if (c.type && c.type->name == type) return &c.fields;
    return nullptr;
}

float Number(const nlohmann::json* fields, const char* key, float fallback) {
    if (!fields || !fields->contains(key) || !(*fields)[key].is_number()) return fallback;
    return (*fields)[key].get<float>();
}

ChunkShape ReadShape(const Template& t) {
    ChunkShape shape;
    Chunk chunk;
    std::string error;
    EXPECT_TRUE(ChunkedLevel::ReadChunk(t, chunk, error)) << error;
    shape.height = chunk.height;
    shape.enter = chunk.Enter;
    shape.exit = chunk.Exit;
    const auto& nodes = t.Nodes();
    struct Frame {
        Vec2 at;
        float angle = 0;
        Vec2 scale{1, 1};
        bool moves = false;  // a body of its own or under one: not stone
    };
    std::vector<Frame> frames(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Template::Node& n = nodes[i];
        Frame parent = n.parent >= 0 ? frames[static_cast<size_t>(n.parent)] : Frame{};
        if (i == 0) parent = Frame{};  // the chunk's origin is its bottom edge
        float c = std::cos(parent.angle), s = std::sin(parent.angle);
        Vec2 local{n.position.x * parent.scale.x, n.position.y * parent.scale.y};
        Frame f;
        f.at = i == 0 ? Vec2{0, 0} : parent.at + Vec2{local.x * c - local.y * s, local.x * s + local.y * c};
        f.angle = parent.angle + n.rotation.EulerAngles().z * 3.14159265f / 180.0f;
        f.scale = {parent.scale.x * n.scale.x, parent.scale.y * n.scale.y};
        f.moves = parent.moves || FindComponent(n, "Rigidbody2D") != nullptr;
        frames[i] = f;

        const nlohmann::json* box = FindComponent(n, "BoxCollider2D");
        const nlohmann::json* look = FindComponent(n, "MeshRenderer");
        // The chunk's own fixed shapes: rock, fixed planks and splitter bars (every ball bumps
        // into them), and the caps of buttons (the balls after the first must roll off). The
        // rest of a device is left out: it moves, or it is no place a ball comes to.
        std::string materials = look && look->contains("materials") ? (*look)["materials"].dump() : "";
        bool fixedShape = (look && look->value("mesh", "") == "Rock Block") ||
                          materials.find("Plank Static") != std::string::npos ||
                          materials.find("Splitter") != std::string::npos || FindComponent(n, "PressButton");
        if (box && !f.moves && !box->value("isTrigger", false) && fixedShape) {
            Vec2 size{1, 1};
            if (box->contains("size")) size = {(*box)["size"][0].get<float>(), (*box)["size"][1].get<float>()};
            shape.stone.push_back({n.name, f.at, {std::fabs(size.x * f.scale.x) / 2, std::fabs(size.y * f.scale.y) / 2},
                                   f.angle});
        }
        if (FindComponent(n, "Bomb")) {
            const nlohmann::json* circle = FindComponent(n, "CircleCollider2D");
            float r = Number(circle, "radius", 0.5f) * std::fabs(f.scale.x);
            shape.bombs.push_back({f.at, r * Number(FindComponent(n, "Explodable"), "holeRadiusRatio", 4.0f)});
        }
        if (FindComponent(n, "GravelZone")) shape.gravel.push_back({f.at.y - f.scale.y / 2, f.at.y + f.scale.y / 2});
        if (FindComponent(n, "Ball")) shape.balls.push_back({n.name, f.at});
    }
    return shape;
}

std::string At(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof(text), " at (%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

/// What keeps balls from getting through a chunk: an open lane walled by stone, a closed lane
/// left open, stone flat enough for balls to come to rest on with no sand to dig beneath them,
/// a bomb whose blast stops short of the bottom of the gravel it is meant to break, a ball
/// set inside stone.
std::vector<std::string> ChunkFaults(const ChunkShape& shape) {
    constexpr float kHalfWidth = 4.5f;
    constexpr float kBallWay = 0.45f;  // half the width a few balls need side by side
    constexpr float kFlatDegrees = 10.0f;
    constexpr float kWidestFlat = 0.5f;  // narrower tops shed any ball
    constexpr float kStep = 0.05f;
    std::vector<std::string> faults;
    const float lanes[] = {-3.0f, 0.0f, 3.0f};
    const char* laneNames[] = {"left", "middle", "right"};
    for (int edge = 0; edge < 2; ++edge) {
        const Chunk::Connection& c = edge == 0 ? shape.enter : shape.exit;
        const bool open[] = {c.Left, c.Middle, c.Right};
        float y0 = edge == 0 ? shape.height : 0.0f, inward = edge == 0 ? -1.0f : 1.0f;
        for (int k = 0; k < 3; ++k) {
            std::string lane = std::string(edge == 0 ? "top " : "bottom ") + laneNames[k];
            bool blocked = false, walled = false;
            Vec2 where{};
            for (float d = 0; d <= 1.0f; d += kStep) {
                for (float dx = -kBallWay; dx <= kBallWay + 1e-4f; dx += kStep) {
                    Vec2 p{lanes[k] + dx, y0 + inward * d};
                    if (!blocked && shape.Stone(p)) blocked = true, where = p;
                }
                if (shape.Stone({lanes[k], y0 + inward * (d + 0.2f)})) walled = true;
            }
            if (open[k] && blocked) faults.push_back(lane + " lane is open but stone is in its way" + At(where));
            if (!open[k] && !walled) faults.push_back(lane + " lane is closed but no stone closes it");
        }
    }
    for (const auto& box : shape.stone) {
        float c = std::cos(box.angle), s = std::sin(box.angle);
        Vec2 ax{c, s}, ay{-s, c};
        struct Face {
            Vec2 normal, along;
            float halfNormal, halfAlong;
        };
        const Face faces[] = {{ay, ax, box.half.y, box.half.x},
                              {-ay, ax, box.half.y, box.half.x},
                              {ax, ay, box.half.x, box.half.y},
                              {-ax, ay, box.half.x, box.half.y}};
        for (const Face& f : faces) {
            if (f.normal.y <= 0.2f) continue;
            float tilt = std::acos(std::fmin(f.normal.y, 1.0f)) * 180.0f / 3.14159265f;
            if (tilt >= kFlatDegrees) continue;
            // The stretches of the face a ball could lie on: open above, inside the chunk.
            float run = 0, longest = 0;
            Vec2 at{};
            for (float t = -f.halfAlong; t <= f.halfAlong + 1e-4f; t += kStep) {
                Vec2 p = box.centre + f.normal * f.halfNormal + f.along * t;
                Vec2 above = p + f.normal * 0.2f;
                // A top plate is where the balls of the chunk above land.
                bool open = std::fabs(above.x) < kHalfWidth && above.y > 0 && above.y < shape.height + 1.0f &&
                            !shape.Stone(above);
                run = open ? run + kStep : 0;
                if (run > longest) longest = run, at = p;
            }
            if (longest > kWidestFlat)
                faults.push_back(box.name + " is flat enough for balls to rest on, " + std::to_string(longest).substr(0, 4) +
                                 " wide" + At(at));
        }
    }
    for (const auto& bomb : shape.bombs)
        for (const auto& [bottom, top] : shape.gravel) {
            if (top > bomb.at.y) continue;
            // The bomb settles a little below where it is placed before anything hits it.
            float reach = bomb.at.y - 0.15f - bomb.blast;
            if (bottom < reach + 0.3f && reach - 0.3f < top)
                faults.push_back("the blast of the bomb" + At(bomb.at) + " stops short of the gravel's bottom at " +
                                 std::to_string(bottom).substr(0, 4));
        }
    for (const auto& [name, at] : shape.balls)
        if (shape.Stone(at)) faults.push_back(name + " lies inside stone" + At(at));
    return faults;
}

TEST(ChunkedLevelTest, ShippedChunksLetBallsThroughTheirOpenLanesAndNeverRestOnStone) {
    GameContent::Register();  // the meshes and materials the chunks name
    const auto names = Data::LevelConfig::DefaultValue().chunks;
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto t = Resources::Load("Chunks/" + name);
        ASSERT_TRUE(t) << name;
        ChunkShape shape = ReadShape(*t);
        for (const std::string& fault : ChunkFaults(shape)) ADD_FAILURE() << name << ": " << fault;
    }
}

/// Names of the gravel bands under `node` drawn by anything but the sand left in them: a blast
/// through such a band would leave it looking whole while the balls drop through.
void StaticGravelLooks(const nlohmann::json& node, std::vector<std::string>& out) {
    if (node.is_array()) {
        for (const auto& child : node) StaticGravelLooks(child, out);
        return;
    }
    if (!node.is_object()) return;
    auto has = [](const nlohmann::json& n, const char* type) {
        if (!n.contains("components")) return false;
        for (const auto& c : n["components"])
            if (c.value("type", "") == type) return true;
        return false;
    };
    if (has(node, "GravelZone")) {
        bool drawn = false;
        if (node.contains("children"))
            for (const auto& child : node["children"]) drawn = drawn || has(child, "GravelLook");
        if (!drawn) out.push_back(node.value("name", "?"));
    }
    for (const auto& [key, value] : node.items())
        if (value.is_object() || value.is_array()) StaticGravelLooks(value, out);
}

TEST(ChunkedLevelTest, EveryGravelBandShowsWhatABlastTakesOutOfIt) {
    for (const char* folder : {"Chunks", "Levels"})
        for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::vector<std::string> bands;
            StaticGravelLooks(nlohmann::json::parse(in), bands);
            for (const std::string& band : bands) ADD_FAILURE() << entry.path().filename() << ": " << band;
        }
}

TEST(ChunkedLevelTest, ChunkChecksFindStoneInALaneAFlatShelfAndAShortBlast) {
    // Small chunks with one fault each, so a check that went blind would show here.
    struct Case {
        const char* what;
        const char* children;
        const char* enter;
        const char* found;  // part of the fault expected; empty: none
    };
    const Case cases[] = {
        {"a sloped shelf", R"([{"name": "Shelf", "position": [0, 5, 0], "rotation": [0, 0, 15], "scale": [4, 0.3, 1],
            "components": [{"type": "BoxCollider2D"}, {"type": "MeshRenderer", "mesh": "Rock Block"}]}])",
         R"({"Left": true, "Middle": true, "Right": true})", ""},
        {"a level shelf", R"([{"name": "Shelf", "position": [0, 5, 0], "scale": [4, 0.3, 1],
            "components": [{"type": "BoxCollider2D"}, {"type": "MeshRenderer", "mesh": "Rock Block"}]}])",
         R"({"Left": true, "Middle": true, "Right": true})", "Shelf is flat enough"},
        {"stone across an open lane", R"([{"name": "Lid", "position": [0, 9.6, 0], "rotation": [0, 0, 20], "scale": [2, 0.3, 1],
            "components": [{"type": "BoxCollider2D"}, {"type": "MeshRenderer", "mesh": "Rock Block"}]}])",
         R"({"Left": true, "Middle": true, "Right": true})", "top middle lane is open but stone"},
        {"a closed lane left open", "[]", R"({"Left": false, "Middle": true, "Right": true})",
         "top left lane is closed but no stone"},
        {"a bomb over thick gravel", R"([{"name": "Gravel", "position": [0, 4, 0], "scale": [1, 1.6, 1], "components": [{"type": "GravelZone"}]},
            {"name": "Bomb", "template": "Devices/Bomb", "position": [0, 5.4, 0]}])",
         R"({"Left": true, "Middle": true, "Right": true})", "stops short of the gravel"},
        {"a bomb over thin gravel", R"([{"name": "Gravel", "position": [0, 4.4, 0], "scale": [1, 0.8, 1], "components": [{"type": "GravelZone"}]},
            {"name": "Bomb", "template": "Devices/Bomb", "position": [0, 5.4, 0]}])",
         R"({"Left": true, "Middle": true, "Right": true})", ""},
    };
    GameContent::Register();
    for (const Case& c : cases) {
        std::string text = std::string(R"({"root": {"name": "Chunk Test", "components": [{"type": "Chunk", "height": 10, "Enter": )") +
                           c.enter + R"(}], "children": )" + c.children + "}}";
        std::string error;
        auto t = Template::FromText(text, "Chunks/Chunk Test", error);
        ASSERT_TRUE(t) << c.what << ": " << error;
        std::vector<std::string> faults = ChunkFaults(ReadShape(*t));
        std::string all;
        for (const auto& f : faults) all += f + "; ";
        if (std::string(c.found).empty())
            EXPECT_TRUE(faults.empty()) << c.what << ": " << all;
        else
            EXPECT_NE(all.find(c.found), std::string::npos) << c.what << ": " << all;
    }
}

}  // namespace
}  // namespace df
