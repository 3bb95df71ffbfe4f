/*
 * Checks how input reaches the game, from both ends. One test feeds finger events into InputSystem
 * and reads the touches frame by frame, and the other feeds hand-built SDL events into the
 * translator that produces such events. Positions on the game side are in window pixels with y
 * pointing up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/scene/Scene.h"

namespace df {
namespace {

TEST(Input, TapWithinOneFrameIsSeenAsBeganThenEnded) {
    Scene scene;
    auto& input = scene.GetSystem<InputSystem>();
    input.Feed({InputEvent::Kind::FingerDown, 0, {10, 20}});
    input.Feed({InputEvent::Kind::FingerUp, 0, {12, 20}});
    input.Feed({InputEvent::Kind::FingerDown, 0, {50, 50}});  // a second tap, same frame
    input.Feed({InputEvent::Kind::FingerUp, 0, {50, 50}});
    std::vector<TouchPhase> phases;
    // All four events are queued before the first frame, yet one phase shows per frame, so no tap
    // is lost. The fifth frame must show no touch.
    for (int frame = 0; frame < 5; ++frame) {
        input.BeforeUpdate();
        ASSERT_LE(input.TouchCount(), 1);
        if (input.TouchCount() == 1) phases.push_back(input.GetTouch(0).phase);
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
}

TEST(SdlInput, MouseIsFingerZeroWithYFlippedAndTouchesGetSmallStableIds) {
    SdlInputTranslator tr;
    std::vector<InputEvent> out;
    SdlSignals signals;
    Vec2 window{540, 960};
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 60;
    tr.Translate(e, window, out, signals);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].fingerId, 0);
    // SDL counts y from the top, so 60 in a window 960 high becomes 960 - 60 = 900.
    EXPECT_EQ(out[0].position, (Vec2{100, 900}));

    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = y;
        out.clear();
        tr.Translate(f, window, out, signals);
        return out.empty() ? InputEvent{InputEvent::Kind::BackKey, -1, {}} : out[0];
    };
    // Touch ids start at 1 because 0 belongs to the mouse.
    EXPECT_EQ(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f).fingerId, 1);
    InputEvent second = finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f);
    EXPECT_EQ(second.fingerId, 2);
    EXPECT_EQ(second.position, (Vec2{0, 0}));
    EXPECT_EQ(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f).position, (Vec2{270, 480}));
    EXPECT_EQ(finger(SDL_FINGERUP, 9001, 0.5f, 0.5f).kind, InputEvent::Kind::FingerUp);
    EXPECT_EQ(finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f).fingerId, 1);  // the freed id comes back
    EXPECT_EQ(finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f).fingerId, -1);  // unknown finger: ignored

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    out.clear();
    tr.Translate(key, window, out, signals);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::BackKey);

    SDL_Event win{};
    win.type = SDL_WINDOWEVENT;
    win.window.event = SDL_WINDOWEVENT_MINIMIZED;
    tr.Translate(win, window, out, signals);
    EXPECT_EQ(signals.pause, std::optional<bool>(true));
    win.window.event = SDL_WINDOWEVENT_CLOSE;
    tr.Translate(win, window, out, signals);
    EXPECT_TRUE(signals.quit);
}

}  // namespace
}  // namespace df
