#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "balls/BallsCounter.h"
#include "camera/CameraBallFollower.h"
#include "core/GameHarness.h"
#include "support/LevelScene.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/Convert.h"
#include "ground/DrawnOutline.h"
#include "ground/GroundFace.h"
#include "ground/GroundMeshBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace df {
namespace {

using test::GameHarness;
using test::LevelScene;
using test::LevelSpec;

// Sand from y 3 to 10, 4 wide: strips of 1.14 from the bottom, so strip 2 spans 5.28-6.42.
constexpr float kStripMid = 5.85f;

/// Plain sand in a bare level scene: touches land on the level plane where they are fed.
struct Sand {
    explicit Sand(std::vector<std::string> extra = {}) : game(Level(std::move(extra))) { game.Run(0.3f); }
    // Three balls in a pocket in the top corner, so that the level has something to win.
    static LevelSpec Level(std::vector<std::string> extra) {
        extra.push_back(test::SpawnerJson(1.3f, 9.3f, 3, 0, 0.2f, 0.6f));
        return {"Sand", 10.0f, 3.0f, 4.0f, std::move(extra)};
    }
    std::vector<int> RefreshCounts() {
        std::vector<int> out;
        for (const auto& g : game.Ground().Grounds()) out.push_back(g ? g->RefreshCount() : -1);
        return out;
    }
    void Tap(int finger, Vec2 at) {
        game.Down(finger, at);
        game.Frame();
        game.Up(finger, at);
        game.Frame();
    }
    LevelScene game;
};

/// Vertices of the sand outline that lie on a circle of `radius` around `centre`, other than
/// where the circle crosses the edge between two strips.
int VerticesOnCircle(const std::vector<ClipperLib::Path>& paths, Vec2 centre, float radius, const std::set<long long>& stripEdges) {
    std::set<std::pair<long long, long long>> seen;
    for (const auto& path : paths)
        for (const auto& p : path) {
            float d = Vec2::Distance({static_cast<float>(p.X) * 0.01f, static_cast<float>(p.Y) * 0.01f}, centre);
            if (std::fabs(d - radius) < 0.02f && !stripEdges.count(p.Y)) seen.insert({p.X, p.Y});
        }
    return static_cast<int>(seen.size());
}

TEST(DiggingTest, ATapCutsAnEighteenPointDiscAndSplitsTheStrip) {
    Sand sand;
    LevelScene& game = sand.game;
    std::set<long long> edges;
    for (const auto& path : game.SandPaths())
        for (const auto& p : path) edges.insert(p.Y);
    size_t pieces = game.Ground().Grounds().size();
    double area = game.SandArea();
    // On the edge between strips 2 and 3 every corner of the disc lies clear of the edge.
    Vec2 at{0.2f, 6.42f};
    sand.Tap(0, at);
    EXPECT_EQ(VerticesOnCircle(game.SandPaths(), at, game.Ground().CutRadius(), edges), 18);
    EXPECT_EQ(game.Ground().Grounds().size(), pieces) << "each strip keeps one piece with a half-disc notch";
    EXPECT_NEAR(area - game.SandArea(), 9 * 0.36 * std::sin(20.0 * 3.14159265 / 180.0), 0.03);

    at = {0.2f, kStripMid};
    sand.Tap(0, at);
    EXPECT_EQ(game.Ground().Grounds().size(), pieces + 1) << "the disc is taller than the strip: it splits in two";
    EXPECT_FALSE(game.IsSand(at));
    EXPECT_FALSE(game.IsSand({at.x + 0.55f, at.y}));
    EXPECT_TRUE(game.IsSand({at.x + 0.65f, at.y}));
}

TEST(DiggingTest, ASmallHoleInTheMiddleOfAStripTakesItsSand) {
    // A pit or a small drill cuts discs smaller than a strip is high: the strip is left around
    // the hole, and that hole must stay empty.
    Sand sand;
    LevelScene& game = sand.game;
    const double area = game.SandArea();
    const Vec2 at{0.2f, kStripMid};
    game.Ground().CutHole(at, 0.25f, false);
    EXPECT_FALSE(game.IsSand(at));
    EXPECT_TRUE(game.IsSand({at.x + 0.35f, at.y + 0.1f}));
    EXPECT_NEAR(area - game.SandArea(), 3.14159265 * 0.25 * 0.25, 0.01);
    for (const auto& path : game.SandPaths()) EXPECT_TRUE(ClipperLib::Orientation(path)) << "a piece made of a hole";
}

TEST(DiggingTest, ACutRebuildsOnlyThePiecesItTouches) {
    Sand sand;
    std::vector<int> before = sand.RefreshCounts();
    sand.Tap(0, {0, kStripMid});
    std::vector<int> after = sand.RefreshCounts();
    ASSERT_GE(after.size(), before.size());
    // Strips 0 and 4 up lie more than a cutter radius away from the tap in strip 2.
    for (size_t i : {size_t{0}, size_t{4}, size_t{5}, size_t{6}}) EXPECT_EQ(after[i], before[i]) << "strip " << i;
    for (size_t i : {size_t{1}, size_t{2}, size_t{3}}) EXPECT_GT(after[i], before[i]) << "strip " << i;
}

TEST(DiggingTest, CutsFindThePiecesThePhysicsWorldFindsWithoutAskingIt) {
    Sand sand;
    LevelScene& game = sand.game;
    GroundController& ground = game.Ground();
    PhysicsWorld& world = game.GetScene().GetSystem<PhysicsWorld>();
    Random rng(11);
    // Ragged sand first: many small holes and short strokes.
    for (int i = 0; i < 60; ++i) {
        const Vec2 from{rng.Range(-2.0f, 2.0f), rng.Range(3.0f, 10.0f)};
        ground.CutLine(from, from + rng.InsideUnitCircle(), rng.Range(0.1f, 0.3f), false);
    }
    world.SyncTransforms();
    const int64_t built = world.FixturesMade();
    std::vector<Ground*> found;
    int touched = 0;
    for (int i = 0; i < 300; ++i) {
        const Vec2 from{rng.Range(-2.5f, 2.5f), rng.Range(2.5f, 10.5f)};
        const Vec2 to = from + rng.InsideUnitCircle() * 0.5f;
        const float radius = rng.Range(0.1f, 0.6f);
        ground.TouchedPieces(from, to, radius, found);
        std::vector<const Collider2D*> ourOrder, physicsOrder;
        for (const Ground* g : found) ourOrder.push_back(g->Collider());
        const Vec2 d = to - from;
        for (const RaycastHit2D& hit : world.CircleCastAll(from, radius, d.Normalized(), d.Length(), 1u << Ground::LayerId))
            physicsOrder.push_back(hit.collider);
        const std::set<const Collider2D*> ours(ourOrder.begin(), ourOrder.end()), physics(physicsOrder.begin(), physicsOrder.end());
        if (ours == physics) {
            // The order decides which parts of split pieces come first, so it must agree too.
            EXPECT_EQ(ourOrder, physicsOrder) << "sweep " << i;
            touched += static_cast<int>(ours.size());
            continue;
        }
        // Only a piece at the very edge of the reach may be told apart by the two roundings.
        std::vector<Ground*> wider, narrower;
        ground.TouchedPieces(from, to, radius + 0.01f, wider);
        ground.TouchedPieces(from, to, radius - 0.01f, narrower);
        for (const Ground* g : wider) {
            const bool inBoth = ours.count(g->Collider()) && physics.count(g->Collider());
            const bool inNarrower = std::find(narrower.begin(), narrower.end(), g) != narrower.end();
            EXPECT_TRUE(inBoth || !inNarrower) << "sweep " << i;
        }
        for (const Collider2D* c : physics)
            EXPECT_TRUE(std::any_of(wider.begin(), wider.end(), [c](const Ground* g) { return g->Collider() == c; }))
                << "sweep " << i;
    }
    EXPECT_GT(touched, 300) << "the sweeps met the sand";
    EXPECT_EQ(world.FixturesMade(), built) << "finding pieces rebuilt nothing";
}

TEST(DiggingTest, FacesAndWallsAreBuiltWhenAskedForFromTheLatestOutline) {
    Sand sand;
    sand.Tap(0, {0, kStripMid});
    sand.Tap(1, {0.4f, kStripMid});  // the second cut lands before anything is drawn
    for (const auto& h : sand.game.Ground().Grounds()) {
        Ground* g = h.Get();
        ASSERT_NE(g, nullptr);
        ASSERT_NE(g->Face(), nullptr);
        ASSERT_NE(g->Frame(), nullptr);
        // Nothing drew this level, so no mesh was built yet.
        auto* faceRenderer = g->Face()->GetGameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(faceRenderer, nullptr);
        EXPECT_TRUE(static_cast<bool>(faceRenderer->pendingBuild));
        // The same meshes as building from the piece's latest outline at once.
        const std::vector<Vec2> points = Utils::Convert::ToVector2Array(g->Path());
        const FaceMeshData faceData = GroundMeshBuilder::BuildFaceMesh(DrawnOutline::From(points));
        const Mesh& face = *g->Face()->GetMesh();
        EXPECT_FALSE(static_cast<bool>(faceRenderer->pendingBuild));
        ASSERT_EQ(face.vertices.size(), faceData.vertices.size());
        for (size_t i = 0; i < face.vertices.size(); ++i) {
            EXPECT_FLOAT_EQ(face.vertices[i].x, faceData.vertices[i].x);
            EXPECT_FLOAT_EQ(face.vertices[i].y, faceData.vertices[i].y);
        }
        EXPECT_EQ(face.GetTriangles(), faceData.triangles);
        EXPECT_FALSE(face.GetTriangles().empty());
        const Mesh& wall = *g->Frame()->GetMesh();
        EXPECT_EQ(wall.vertices.size(), 2 * DrawnOutline::ForWall(points).size());
    }
}

TEST(DiggingTest, OnlyTheFirstFourFingersCut) {
    struct Case {
        int finger;
        bool cuts;
    };
    for (Case c : {Case{0, true}, Case{3, true}, Case{4, false}, Case{7, false}}) {
        Sand sand;
        double area = sand.game.SandArea();
        sand.Tap(c.finger, {0, kStripMid});
        EXPECT_EQ(sand.game.SandArea() < area, c.cuts) << "finger " << c.finger;
    }
}

TEST(DiggingTest, AFingerThatGoesDownOnTheTruckNeverCutsWhileAnotherFingerDoes) {
    // The truck's touch part is found by the game scene's pointer hit test, so this one plays
    // in the whole game scene, with the camera held still once it reached the start point.
    GameHarness game({.levels = {Sand::Level({})}});
    game.Run(0.3f);
    game.Manager().CameraFollower->SetActive(false);
    Vec3 truck = game.CurrentLevel().FinishBucket->GetTransform().Position();
    ASSERT_TRUE(GroundController::IsPointerOverUiObject(game.GetScene(), game.Screen({truck.x, truck.y + 0.6f})));
    double area = game.SandArea();
    game.Down(0, {truck.x, truck.y + 0.6f});
    game.Frame();
    for (float y = 3.2f; y < 7.0f; y += 0.3f) {
        game.Move(0, {0.5f, y});
        game.Frame();
    }
    EXPECT_DOUBLE_EQ(game.SandArea(), area) << "a touch that began on the truck is not a digging finger";
    game.Down(1, {-1.0f, 8.0f});
    game.Frame();
    game.Move(0, {0.5f, 7.5f});
    game.Frame();
    EXPECT_LT(game.SandArea(), area);
    EXPECT_FALSE(game.IsSand({-1.0f, 8.0f}));
    EXPECT_TRUE(game.IsSand({0.5f, 7.5f}));
}

TEST(DiggingTest, SlowDragsAccumulateUntilTheyPassTheCutInterval) {
    Sand sand;
    LevelScene& game = sand.game;
    Vec2 at{0, kStripMid};
    game.Down(0, at);
    game.Frame();
    double afterTap = game.SandArea();
    // Each step is 0.04, below cutInterval / 50 = 0.06: the first step does nothing, the second
    // is measured from the stored tap point and cuts.
    game.Move(0, {at.x + 0.04f, at.y});
    game.Frame();
    EXPECT_DOUBLE_EQ(game.SandArea(), afterTap);
    game.Move(0, {at.x + 0.08f, at.y});
    game.Frame();
    EXPECT_LT(game.SandArea(), afterTap);
}

TEST(DiggingTest, AFlickThatGoesDownAndMovesInOneFrameCutsFromWhereItWentDown) {
    Sand sand;
    LevelScene& game = sand.game;
    Vec2 down{-1.2f, 8.0f};
    Vec2 end{1.2f, 4.0f};
    game.Down(0, down);
    game.Move(0, {0.0f, 6.0f});
    game.Move(0, end);
    game.Frame();
    game.Frame();
    game.Up(0, end);
    game.Frame();
    // The whole line is dug, its first stretch included.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        Vec2 p = down + (end - down) * t;
        EXPECT_FALSE(game.IsSand(p)) << "sand left at " << p.x << ", " << p.y;
    }
}

TEST(DiggingTest, ALevelWithoutItsOwnDiggingSoundDigsWithTheScenesLoop) {
    // The game scene this time: the sound comes with it.
    GameHarness game({.levels = {Sand::Level({})}});
    ASSERT_TRUE(game.started);
    game.Run(0.3f);
    AudioSource* dig = game.Ground().DigLoopSound.Get();
    ASSERT_NE(dig, nullptr) << "the fixture level brings no sound; the game scene's loop is taken";
    EXPECT_TRUE(dig->Loop());
    game.Down(0, {0, kStripMid});
    game.Frame();
    for (int i = 1; i <= 10; ++i) {
        game.Move(0, {0.1f * static_cast<float>(i), kStripMid});
        game.Frame();
    }
    EXPECT_TRUE(dig->IsPlaying());
    EXPECT_GT(dig->Volume(), 0.5f);
    game.Up(0, {1.0f, kStripMid});
    game.Run(0.5f);
    EXPECT_FALSE(dig->IsPlaying()) << "it fades out over a sixth of a second once the finger rests";
}

TEST(DiggingTest, GravelBandsKeepTheirSand) {
    // Gravel from 6 to 8: a tap at 7 lies wholly inside it.
    Sand sand({R"({"name": "Gravel", "position": [0, 7, 0], "scale": [4, 2, 1], "components": [{"type": "GravelZone"}]})"});
    LevelScene& game = sand.game;
    ASSERT_EQ(game.Ground().Gravels().size(), 1u);
    std::vector<ClipperLib::Path> before = game.SandPaths();
    sand.Tap(0, {0, 7.0f});
    EXPECT_EQ(game.SandPaths(), before) << "a cut inside gravel removes nothing";
    // Reaching out of the band and across the strip edge at 8.7: only the part above 8 goes.
    double area = game.SandArea();
    sand.Tap(0, {0, 8.3f});
    EXPECT_LT(game.SandArea(), area);
    EXPECT_TRUE(game.IsSand({0, 7.8f}));
    EXPECT_TRUE(game.IsSand({0.3f, 7.95f}));
    EXPECT_FALSE(game.IsSand({0, 8.1f}));
    EXPECT_FALSE(game.IsSand({0, 8.6f}));
}

}  // namespace
}  // namespace df
