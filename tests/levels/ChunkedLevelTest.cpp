#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "levels/Chunk.h"
#include "levels/ChunkedLevel.h"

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

}  // namespace
}  // namespace df
