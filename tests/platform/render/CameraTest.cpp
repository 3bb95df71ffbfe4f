/*
 * Checks the camera's conversions between world, viewport and screen, its framing rules, and how
 * the main camera is chosen. The parameterized tests run for perspective and orthographic
 * projection on three portrait shapes. The window size comes from the scene's InputSystem, so
 * tests that depend on it set it there before converting points. Most conversions are proved by
 * going out and back, and the remaining tests pin down absolute values such as the origin, the
 * depth and the pixel column.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace df {
namespace {

struct CameraCase {
    const char* name;
    Camera::Projection projection;
    Vec2 screen;
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {
protected:
    // Builds the camera for the current case inside the caller's scene, which must outlive the
    // returned pointer. Only the window size and projection come from the case, so framing fields
    // such as constantWidth and maxAspect are left for each test to set.
    Camera* MakeCamera(Scene& scene, Vec3 position, Vec3 euler = {}) {
        scene.GetSystem<InputSystem>().SetScreenSize(GetParam().screen);
        GameObject* go = scene.CreateObject("Cam");
        go->GetTransform().SetPosition(position);
        go->GetTransform().SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->projection = GetParam().projection;
        return cam;
    }
};

// Compares per axis, so a failure names the component that is off. The ray checks pass a looser
// tolerance of 2e-3.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_P(CameraConversions, WorldScreenRoundTripsAndRaysHitThePoint) {
    Scene scene;
    // Tilted and off-centre, so a sign or axis mix-up shows.
    Camera* cam = MakeCamera(scene, {1.5f, -2.0f, -12.0f}, {8, -5, 3});
    // Captures the camera by reference so the same checks can be repeated after each move. A view
    // left over from an earlier pose would fail them.
    auto roundTrips = [&] {
        for (Vec3 world : {Vec3{0, 0, 0}, Vec3{3, 4, 0}, Vec3{-2.5f, -6, 1}, Vec3{1.5f, -2, 5}}) {
            // The z of the screen point carries the depth. Without it the way back could not tell
            // which point along the pixel's ray was meant.
            Vec3 screen = cam->WorldToScreenPoint(world);
            ExpectNear(cam->ScreenToWorldPoint(screen), world);
            Vec3 vp = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(vp), world);
            EXPECT_NEAR(vp.x * GetParam().screen.x, screen.x, 1e-2f);
            Ray ray = cam->ScreenPointToRay(screen.xy());
            Vec3 toPoint = world - ray.origin;
            // The point lies on the ray, in front of its origin.
            EXPECT_GT(Vec3::Dot(toPoint, ray.direction), 0.0f);
            // Stepping along the ray by the plain distance lands on the point only if the
            // direction has unit length.
            ExpectNear(ray.GetPoint(toPoint.Length()), world, 2e-3f);
        }
    };
    roundTrips();
    // The view follows the camera when it moves, and when what it hangs from moves.
    cam->GetTransform().SetPosition({-1.0f, 3.0f, -9.0f});
    roundTrips();
    Transform& rig = scene.CreateObject("Rig")->GetTransform();
    cam->GetTransform().SetParent(&rig);
    roundTrips();
    // Only the parent moves here and the camera's own transform is not touched, so the view has to
    // notice a change further up the hierarchy.
    rig.SetPositionAndRotation({0.5f, 1.0f, -1.0f}, Quat::Euler(2, 4, -6));
    roundTrips();
}

// The camera looks at the plane z = 0 from 10 units away, so a width of 8 centred on x = 0 puts
// the side edges at -4 and 4 in both projections.
TEST_P(CameraConversions, ConstantWidthShowsEightUnitsAcrossAnyShape) {
    Scene scene;
    Camera* cam = MakeCamera(scene, {0, 3, -10});
    cam->constantWidth = 8.0f;
    float distance = 10.0f;
    Vec3 left = cam->ViewportToWorldPoint({0, 0.5f, distance});
    Vec3 right = cam->ViewportToWorldPoint({1, 0.5f, distance});
    EXPECT_NEAR(right.x - left.x, 8.0f, 1e-3f);
    EXPECT_NEAR(left.z, 0.0f, 1e-4f);
    // The height follows the window shape.
    Vec3 bottom = cam->ViewportToWorldPoint({0.5f, 0, distance});
    Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, distance});
    // Width is fixed and height gives way: 540 by 960 shows 8 * 960 / 540, about 14.2 units, while
    // 768 by 1024 shows about 10.7.
    EXPECT_NEAR(top.y - bottom.y, 8.0f * GetParam().screen.y / GetParam().screen.x, 1e-3f);
    // The screen's corners map to the edges of that width.
    EXPECT_NEAR(cam->WorldToScreenPoint({-4, 3, 0}).x, 0.0f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({4, 3, 0}).x, GetParam().screen.x, 0.05f);
}

TEST_P(CameraConversions, AMaxAspectPillarBoxesWiderScreensAndKeepsTheHeightOfThatShape) {
    Scene scene;
    Camera* cam = MakeCamera(scene, {0, 3, -10});
    cam->constantWidth = 8.0f;
    cam->maxAspect = 0.75f;
    Vec2 screen = GetParam().screen;
    // Resizes the window and returns the area the camera draws to. The new size stays in force, so
    // everything after the landscape call below runs in a 1600 by 900 window.
    auto column = [&](Vec2 size) {
        scene.GetSystem<InputSystem>().SetScreenSize(size);
        return cam->PixelRect();
    };
    // Portrait shapes up to 3:4 draw on the whole screen, as without a limit.
    EXPECT_EQ(column(screen), (Rect{0, 0, screen.x, screen.y}));
    // A landscape window gets a centred 3:4 column as tall as the window.
    Rect r = column({1600, 900});
    // The column is 900 * 0.75 = 675 pixels wide. The space left over is 925, and half of it,
    // 462.5, is expected as the whole pixel 462.
    EXPECT_EQ(r, (Rect{462, 0, 675, 900}));
    EXPECT_NEAR(cam->Aspect(), 0.75f, 1e-6f);
    Vec3 bottom = cam->ViewportToWorldPoint({0.5f, 0, 10});
    Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, 10});
    EXPECT_NEAR(top.y - bottom.y, 8.0f / 0.75f, 1e-3f) << "the height a 3:4 screen shows";
    // Screen points stay window pixels: the column's edges are the width's edges, and touches
    // in it map back to the point under them.
    EXPECT_NEAR(cam->WorldToScreenPoint({-4, 3, 0}).x, 462.0f, 0.05f);
    // The right edge is the column's start plus its width, 462 + 675 = 1137, and not the window's
    // own edge at 1600.
    EXPECT_NEAR(cam->WorldToScreenPoint({4, 3, 0}).x, 1137.0f, 0.05f);
    for (Vec3 world : {Vec3{0, 3, 0}, Vec3{2.5f, -1, 0}, Vec3{-3.5f, 7, 0}}) {
        Vec3 s = cam->WorldToScreenPoint(world);
        ExpectNear(cam->ScreenToWorldPoint(s), world);
        Ray ray = cam->ScreenPointToRay(s.xy());
        ExpectNear(ray.GetPoint((world - ray.origin).Length()), world, 2e-3f);
    }
}

// The case names become part of the test names, where a dot is not allowed, hence 9x19_5 for a
// 9:19.5 screen.
INSTANTIATE_TEST_SUITE_P(Shapes, CameraConversions,
                         ::testing::Values(CameraCase{"Persp9x16", Camera::Projection::Perspective, {540, 960}},
                                           CameraCase{"Persp9x19_5", Camera::Projection::Perspective, {540, 1170}},
                                           CameraCase{"Persp3x4", Camera::Projection::Perspective, {768, 1024}},
                                           CameraCase{"Ortho9x16", Camera::Projection::Orthographic, {540, 960}},
                                           CameraCase{"Ortho9x19_5", Camera::Projection::Orthographic, {540, 1170}},
                                           CameraCase{"Ortho3x4", Camera::Projection::Orthographic, {768, 1024}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Camera, ScreenOriginIsBottomLeftAndDepthIsDistanceAlongForward) {
    Scene scene;
    scene.GetSystem<InputSystem>().SetScreenSize({540, 960});
    GameObject* go = scene.CreateObject("Cam");
    go->GetTransform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->constantWidth = 8;
    Vec3 upperRight = cam->WorldToScreenPoint({3, 5, 0});
    EXPECT_GT(upperRight.x, 270.0f);
    EXPECT_GT(upperRight.y, 480.0f);
    // Depth is measured along the forward axis. The straight-line distance to (3, 5, 0) would be
    // about 11.6, not 10.
    EXPECT_NEAR(upperRight.z, 10.0f, 1e-4f);
    Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-2f);
}

// Each of the other two cameras misses one condition: the first has no tag, the second is tagged
// but inactive. Both are created earlier, so picking simply the first camera, or the first tagged
// one, would fail.
TEST(Camera, MainIsTheFirstActiveCameraTaggedMainCamera) {
    Scene scene;
    scene.CreateObject("Untagged")->AddComponent<Camera>();
    GameObject* hidden = scene.CreateObject("Hidden");
    hidden->SetTag("MainCamera");
    hidden->AddComponent<Camera>();
    hidden->SetActive(false);
    GameObject* main = scene.CreateObject("Main");
    main->SetTag("MainCamera");
    auto* cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), cam);
    main->SetActive(false);
    // With the tagged cameras all inactive the result is null. The active untagged camera is not
    // used as a fallback.
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST(Camera, TargetTextureSetsAspectAndPixelSize) {
    Scene scene;
    auto* cam = scene.CreateObject("Cam")->AddComponent<Camera>();
    // No window size is set here: the aspect of 256 / 128 = 2 has to come from the texture.
    cam->targetTexture = std::make_shared<Texture>(256, 128);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    EXPECT_EQ(cam->PixelSize(), (Vec2{256, 128}));
}

}  // namespace
}  // namespace df
