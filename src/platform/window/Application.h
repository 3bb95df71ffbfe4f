#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/UiDrawList.h"

namespace df {

class Scene;

struct ApplicationConfig {
    std::string title = "Dunefall";
    /// Window size in pixels (portrait by default).
    int width = 540;
    int height = 960;
    /// No window, no GPU: the null render device and a fixed frame time.
    bool headless = false;
    bool vsync = true;
    bool resizable = true;
    /// Frame time of a headless run, seconds.
    float headlessDeltaTime = 1.0f / 60.0f;
    /// Longest real frame time handed to the scene (after a stall), seconds.
    float maxDeltaTime = 0.1f;
};

/// The window (or its headless stand-in), the render device and the frame loop.
/// Holds no pointer into a scene between frames, so the game may switch scenes at any time.
///
///     Application app(config);
///     if (!app.Init()) return 1;
///     app.SetUiProvider([&](Scene&) { return &ui; });
///     return app.Run([&] { return currentScene; });
class Application {
public:
    explicit Application(ApplicationConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Opens the window and the OpenGL context. False (with one error logged) when there is no
    /// display or no usable OpenGL 3.3; a headless application always succeeds.
    bool Init();
    bool IsHeadless() const { return _config.headless; }
    const ApplicationConfig& Config() const { return _config; }
    /// The drawable in pixels (the configured size when headless).
    Vec2 ScreenSize() const { return _screenSize; }

    // Step API: BeginFrame, scene.Frame(DeltaTime()), Render, EndFrame.
    /// Pumps window events into the scene's InputSystem (and pause / resume into the scene),
    /// measures the frame time; false once quitting was asked for.
    bool BeginFrame(Scene& scene);
    /// Seconds since the previous frame, clamped to maxDeltaTime (fixed when headless).
    float DeltaTime() const { return _dt; }
    /// Draws the scene's cameras and the UI list from the provider.
    void Render(Scene& scene);
    /// The frame just rendered (call between Render and EndFrame); nullptr when headless.
    TexturePtr CaptureFrame();
    /// CaptureFrame written as PNG; false when headless or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    /// Shows the frame.
    void EndFrame();

    /// Where the UI's draw list for a frame comes from (nullptr or an empty function: no UI).
    void SetUiProvider(std::function<const UiDrawList*(Scene&)> provider) { _uiProvider = std::move(provider); }
    void RequestQuit() { _quit = true; }
    bool QuitRequested() const { return _quit; }
    int64_t FrameCount() const { return _frames; }

    /// Runs frames until quit, or until currentScene returns nullptr, or for maxFrames frames
    /// (0: no limit). With a screenshot path, the last frame is written there.
    /// Returns the exit status: 0, or 1 when the screenshot could not be written.
    int Run(const std::function<Scene*()>& currentScene, int maxFrames = 0, const std::string& screenshotPath = "");

    RenderDevice& Device() { return *_device; }

private:
    void InstallRumble();
    void Shutdown();

    ApplicationConfig _config;
    struct Sdl;
    std::unique_ptr<Sdl> _sdl;
    std::unique_ptr<RenderDevice> _device;
    std::function<const UiDrawList*(Scene&)> _uiProvider;
    Vec2 _screenSize;
    float _dt = 0.0f;
    uint64_t _lastCounter = 0;
    int64_t _frames = 0;
    bool _quit = false;
    bool _paused = false;
};

}  // namespace df
