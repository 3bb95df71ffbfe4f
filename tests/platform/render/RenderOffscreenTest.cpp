#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Showcase.h"
#include "platform/scene/Scene.h"
#include "platform/window/Application.h"

namespace df {
namespace {

float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Draws the showcase with the real OpenGL backend in SDL's offscreen driver (Mesa, EGL) and
// checks pixels that a blank, black or misplaced frame would get wrong.
TEST(RenderOffscreen, ShowcaseFrameShowsSkyBallSandAndPanel) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ApplicationConfig config;
    config.vsync = false;
    Application app(config);
    {
        LogCapture cap;
        cap.SetSilent(true);
        if (!app.Init()) GTEST_SKIP() << "no offscreen OpenGL 3.3 context here: " << (cap.Records().empty() ? "" : cap.Records().back().text);
    }
    ASSERT_FALSE(app.IsHeadless());
    Scene scene("Showcase");
    ShowcaseLayout layout = BuildShowcase(scene);
    UiDrawList ui;
    app.SetUiProvider([&](Scene&) {
        ui.Clear();
        FillShowcaseUi(ui, app.ScreenSize(), layout);
        return &ui;
    });
    TexturePtr frame;
    for (int i = 0; i < 5; ++i) {
        app.BeginFrame(scene);
        scene.Frame(1.0f / 60.0f);
        app.Render(scene);
        if (i == 4) frame = app.CaptureFrame();
        app.EndFrame();
    }
    ASSERT_TRUE(frame);
    Vec2 size = app.ScreenSize();
    ASSERT_EQ(frame->Width(), static_cast<int>(size.x));

    // The bottom-right corner of the sky, away from trail and particles, is the clear colour.
    Color sky = frame->GetPixel(static_cast<int>(size.x) - 3, static_cast<int>(size.y * 0.55f));
    EXPECT_LT(Distance(sky, layout.skyColor), 0.06f) << sky.r << " " << sky.g << " " << sky.b;

    // The ball's centre is warm and lit: ball-coloured, neither sky nor sand nor black.
    Camera* cam = Camera::Main(scene);
    ASSERT_TRUE(cam);
    Vec3 ballPx = cam->WorldToScreenPoint(layout.ballCenter);
    Color ball = frame->GetPixel(static_cast<int>(ballPx.x), static_cast<int>(ballPx.y - 10));
    EXPECT_LT(Distance(ball, layout.ballLitColor), 0.35f) << ball.r << " " << ball.g << " " << ball.b;

    // Sand: warm, r > g > b, and clearly not the sky.
    Vec3 sandPx = cam->WorldToScreenPoint(layout.sandPoint);
    Color sand = frame->GetPixel(static_cast<int>(sandPx.x), static_cast<int>(sandPx.y));
    EXPECT_GT(sand.r, sand.g);
    EXPECT_GT(sand.g, sand.b);
    EXPECT_GT(sand.r, 0.6f);

    // The UI panel is drawn over everything, where the layout put it, in its colour.
    Rect panel = ShowcasePanelRect(size);
    Color panelPx = frame->GetPixel(static_cast<int>(panel.x + panel.width * 0.9f), static_cast<int>(panel.Center().y));
    Color expected = Color::Lerp(layout.skyColor, layout.panelColor, layout.panelColor.a);
    EXPECT_LT(Distance(panelPx, expected), 0.06f) << panelPx.r << " " << panelPx.g << " " << panelPx.b;
    // Its clipped inner bar stops at the clip rectangle.
    Color barPx = frame->GetPixel(static_cast<int>(panel.x + panel.width * 0.5f), static_cast<int>(panel.Center().y));
    Color clippedPx = frame->GetPixel(static_cast<int>(panel.x + panel.width * 0.65f), static_cast<int>(panel.Center().y));
    EXPECT_LT(Distance(barPx, Color::Hex(0xF2C14E)), 0.06f);
    EXPECT_LT(Distance(clippedPx, expected), 0.06f);
}

TEST(RenderHeadless, SameLoopDrawsNothingAndHasNoFrame) {
    ApplicationConfig config;
    config.headless = true;
    Application app(config);
    ASSERT_TRUE(app.Init());
    Scene scene;
    BuildShowcase(scene);
    EXPECT_EQ(app.Run([&] { return &scene; }, 3), 0);
    EXPECT_EQ(app.FrameCount(), 3);
    EXPECT_EQ(scene.GetTime().FrameCount(), 3);
    EXPECT_EQ(app.CaptureFrame(), nullptr);
    LogCapture cap;
    cap.SetSilent(true);
    EXPECT_FALSE(app.SaveScreenshot("/tmp/never.png"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "No screenshot"), 1);
}

}  // namespace
}  // namespace df
