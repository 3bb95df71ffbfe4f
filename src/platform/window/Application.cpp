/*
 * Owns the SDL window, the GL context and the render device, and drives the frame loop. Init
 * builds them in order and Shutdown takes them down, also after a partial Init. Each pass of Run
 * polls events, advances the scene, renders and swaps, asking for the current scene again after
 * the advance. A headless run leaves _sdl null, and that null is what the frame methods test to
 * skip window work.
 */
#include "platform/window/Application.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/scene/Scene.h"

namespace df {

// Each field records a step that succeeded, so Shutdown undoes just those steps when Init stops
// halfway.
struct Application::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SdlInputTranslator translator;
    bool initialised = false;
    bool controllers = false;
    SDL_GameController* rumble = nullptr;
};

namespace {
/// Keeps the GPU driver modules loaded until the process exits. EGL unloads them when the
/// context goes, after which leak reports cannot name them (and so cannot suppress them), and
/// some drivers misbehave when loaded a second time in one process.
void PinDriverModules() {
    // Paths are gathered first and opened afterwards, so the module list is not touched from
    // inside its own iteration callback.
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.find("/dri/") != std::string::npos || path.find("libgallium") != std::string::npos)
                static_cast<std::vector<std::string>*>(out)->push_back(path);
            // Zero tells dl_iterate_phdr to carry on with the next module.
            return 0;
        },
        &paths);
    // RTLD_NOLOAD loads nothing new; combined with RTLD_NODELETE it marks a module that is already
    // resident as one that must stay.
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace

// Sizes are raised to at least 1, so a zero or negative configuration gives no empty screen.
// _config is declared before _screenSize, so it is already filled when read here.
Application::Application(ApplicationConfig config)
    : _config(std::move(config)),
      _screenSize{static_cast<float>(std::max(1, _config.width)), static_cast<float>(std::max(1, _config.height))} {}

Application::~Application() { Shutdown(); }

// Can run twice, from a failed Init and again from the destructor; the second pass finds _sdl null
// and returns early.
void Application::Shutdown() {
    _device.reset();  // frees GPU objects while the context is still current
    if (!_sdl) return;
    // The rumble callback holds a raw pointer to the Sdl struct, so it has to go before that
    // struct is freed.
    Haptics::SetBackend({});
    if (_sdl->rumble) SDL_GameControllerClose(_sdl->rumble);
    if (_sdl->controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_sdl->context) SDL_GL_DeleteContext(_sdl->context);
    if (_sdl->window) SDL_DestroyWindow(_sdl->window);
    if (_sdl->initialised) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdl.reset();
}

bool Application::Init() {
    if (_config.headless) {
        _device = CreateNullRenderDevice();
        return true;
    }
    _sdl = std::make_unique<Sdl>();
    auto fail = [&](const std::string& what) {
        Log::Error(what);
        Shutdown();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("Cannot open a window (no display?): ") + SDL_GetError());
    _sdl->initialised = true;
    // GL attributes apply to windows and contexts created later, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | (_config.resizable ? SDL_WINDOW_RESIZABLE : 0);
    _sdl->window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, _config.width), std::max(1, _config.height), flags);
    if (!_sdl->window) return fail(std::string("Cannot open a window: ") + SDL_GetError());
    _sdl->context = SDL_GL_CreateContext(_sdl->window);
    if (!_sdl->context) return fail(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(_sdl->window, _sdl->context);
    SDL_GL_SetSwapInterval(_config.vsync ? 1 : 0);
    // The driver is loaded once a context exists, so pinning any earlier could find nothing.
    PinDriverModules();
    _device = CreateGlRenderDevice();
    if (!_device) return fail("The OpenGL context cannot draw the game");
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_sdl->window, &w, &h);
    _screenSize = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    // Starting the clock here keeps window and device setup out of the first frame's time.
    _lastCounter = SDL_GetPerformanceCounter();
    InstallRumble();
    return true;
}

void Application::InstallRumble() {
    // A desktop has no vibration motor; a game controller with rumble stands in for one.
    _sdl->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_sdl->controllers) return;
    Sdl* sdl = _sdl.get();
    Haptics::SetBackend([sdl](int milliseconds) {
        // An unplugged controller is closed and forgotten, which lets the loop below pick another
        // one during the same call.
        if (sdl->rumble && !SDL_GameControllerGetAttached(sdl->rumble)) {
            SDL_GameControllerClose(sdl->rumble);
            sdl->rumble = nullptr;
        }
        for (int i = 0; !sdl->rumble && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) sdl->rumble = SDL_GameControllerOpen(i);
        // Strengths run from 0 to 0xFFFF: the low-frequency motor gets about 37% and the
        // high-frequency one 75%. The result is false when no controller is open or SDL refuses.
        return sdl->rumble &&
               SDL_GameControllerRumble(sdl->rumble, 0x6000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
    });
}

bool Application::BeginFrame(Scene& scene) {
    auto& input = scene.GetSystem<InputSystem>();
    if (!_sdl) {
        _dt = _config.headlessDeltaTime;
        input.SetScreenSize(_screenSize);
        return !_quit;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // A stall of 2.5 seconds reaches the scene as 0.1 with the default limit, so the simulation
    // never takes a huge step.
    _dt = std::clamp(static_cast<float>(seconds), 0.0f, _config.maxDeltaTime);

    int w = 0, h = 0;
    SDL_GetWindowSize(_sdl->window, &w, &h);
    Vec2 windowSize{static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    SDL_GL_GetDrawableSize(_sdl->window, &w, &h);
    _screenSize = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    // Events are in window points; the game works in drawable pixels.
    Vec2 scale{_screenSize.x / windowSize.x, _screenSize.y / windowSize.y};
    // Set before events are fed, so input is handled against this frame's size.
    input.SetScreenSize(_screenSize);

    SDL_Event e;
    std::vector<InputEvent> events;
    while (SDL_PollEvent(&e)) {
        SdlSignals signals;
        events.clear();
        _sdl->translator.Translate(e, windowSize, events, signals);
        for (InputEvent& ie : events) {
            // With a 540-wide window and a 1080-wide drawable the scale is 2, so a touch at x =
            // 100 becomes 200.
            ie.position = {ie.position.x * scale.x, ie.position.y * scale.y};
            input.Feed(ie);
        }
        if (signals.quit) _quit = true;
        // Only a change of state is forwarded, so repeated pause signals reach the scene once. A
        // quit signal does not cut the loop short; the queue is still drained.
        if (signals.pause && *signals.pause != _paused) {
            _paused = *signals.pause;
            scene.SendApplicationPause(_paused);
        }
    }
    return !_quit;
}

void Application::Render(Scene& scene) {
    const UiDrawList* ui = _uiProvider ? _uiProvider(scene) : nullptr;
    _device->RenderFrame(scene, ui, _screenSize);
}

TexturePtr Application::CaptureFrame() { return _device ? _device->ReadFrame() : nullptr; }

bool Application::SaveScreenshot(const std::string& path) {
    TexturePtr frame = CaptureFrame();
    if (!frame) {
        Log::Error("No screenshot without a window: " + path);
        return false;
    }
    return WritePng(*frame, path);
}

void Application::EndFrame() {
    ++_frames;
    if (_sdl) SDL_GL_SwapWindow(_sdl->window);
}

int Application::Run(const std::function<Scene*()>& currentScene, int maxFrames, const std::string& screenshotPath) {
    int status = 0;
    while (!_quit) {
        Scene* scene = currentScene();
        if (!scene) break;
        if (!BeginFrame(*scene)) break;
        scene->Frame(_dt);
        // The frame may have switched scenes; draw the one that is current now.
        scene = currentScene();
        if (!scene) break;
        Render(*scene);
        // EndFrame has not counted this frame yet, hence the + 1: with maxFrames = 3, the third
        // pass sees _frames = 2 and is the last.
        bool last = maxFrames > 0 && _frames + 1 >= maxFrames;
        // The capture comes before EndFrame because the back buffer's contents are undefined after
        // a swap.
        if (last && !screenshotPath.empty() && !SaveScreenshot(screenshotPath)) status = 1;
        EndFrame();
        if (last) break;
    }
    return status;
}

}  // namespace df
