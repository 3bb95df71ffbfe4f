// Renders the engine's showcase scene: a quick look at meshes, lighting, trails, particles,
// bloom and the UI overlay, in a window or straight to a PNG.
#include <CLI/CLI.hpp>

#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Showcase.h"
#include "platform/scene/Scene.h"
#include "platform/window/Application.h"

int main(int argc, char** argv) {
    df::ApplicationConfig config;
    config.title = "Dunefall showcase";
    std::string screenshot;
    int frames = 0;
    bool noBloom = false;
    CLI::App cli{"Renders the engine showcase scene.", "dunefall-showcase"};
    cli.add_option("--screenshot", screenshot, "Write the last frame here as PNG and quit");
    cli.add_option("--frames", frames, "Frames to render (0: until the window closes)")->check(CLI::NonNegativeNumber);
    cli.add_option("--width", config.width, "Window width in pixels")->check(CLI::Range(120, 8192));
    cli.add_option("--height", config.height, "Window height in pixels")->check(CLI::Range(120, 8192));
    cli.add_flag("--headless", config.headless, "No window (draws nothing)");
    cli.add_flag("--no-bloom", noBloom, "Switch the bloom pass off");
    // On --help or a bad flag this macro returns from main itself, with CLI11's exit code, so no
    // Application is made.
    CLI11_PARSE(cli, argc, argv);
    // With frames left at 0 the run would last until the window closes, so a lone --screenshot
    // gets 60 frames. --frames 5 stays 5, while an explicit --frames 0 becomes 60 too.
    if (!screenshot.empty() && frames == 0) frames = 60;

    df::Application app(config);
    if (!app.Init()) return 1;
    df::Scene scene("Showcase");
    df::ShowcaseLayout layout = df::BuildShowcase(scene);
    // Set after BuildShowcase, so the flag wins over whatever the build chose for bloom.
    if (noBloom) scene.GetSystem<df::RenderSettings>().bloom.enabled = false;
    df::UiDrawList ui;
    // The provider returns a pointer to ui and captures locals by reference, so they must live
    // until Run returns. It refills the list at each call for the current screen size.
    app.SetUiProvider([&](df::Scene&) {
        ui.Clear();
        df::FillShowcaseUi(ui, app.ScreenSize(), layout);
        return &ui;
    });
    return app.Run([&] { return &scene; }, frames, screenshot);
}
