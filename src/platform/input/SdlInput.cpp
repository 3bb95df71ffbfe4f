/*
 * Translates SDL events into InputEvents and window signals, with the left mouse button as finger
 * 0 and touches as fingers from 1. The button state and the id map last between calls, so events
 * must arrive in the order SDL reports them. Positions leave here in pixels with y up, while SDL
 * counts y down from the top.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <set>

namespace df {

int SdlInputTranslator::FingerFor(int64_t sdlId) {
    if (auto it = _fingers.find(sdlId); it != _fingers.end()) return it->second;
    // The smallest id not in use, so ids stay small and a lifted finger's id is reused.
    std::set<int> used;
    for (const auto& [sdl, ours] : _fingers) used.insert(ours);
    // Starts at 1 because 0 is the mouse. With 1 and 3 in use the next finger gets 2.
    int id = 1;
    while (used.count(id)) ++id;
    _fingers[sdlId] = id;
    return id;
}

void SdlInputTranslator::Translate(const SDL_Event& e, Vec2 windowSize, std::vector<InputEvent>& out,
                                   SdlSignals& signals) {
    // In a window 960 high, y = 100 from the top becomes 860 from the bottom.
    auto fromWindow = [&](float x, float y) { return Vec2{x, windowSize.y - y}; };
    switch (e.type) {
        case SDL_QUIT: signals.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: signals.quit = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: signals.pause = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: signals.pause = false; break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as synthetic mouse events; the touch events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A repeated down, or an up with no down before it, yields no event, so mouse downs
            // and ups alternate.
            if (down == _mouseDown) break;
            _mouseDown = down;
            out.push_back({down ? InputEvent::Kind::FingerDown : InputEvent::Kind::FingerUp, 0,
                           fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            out.push_back({InputEvent::Kind::FingerMove, 0,
                           fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window: (0.5, 0.25) in 540 x 960
            // becomes (270, 720).
            Vec2 pos{e.tfinger.x * windowSize.x, (1.0f - e.tfinger.y) * windowSize.y};
            auto sdlId = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                out.push_back({InputEvent::Kind::FingerDown, FingerFor(sdlId), pos});
            } else if (auto it = _fingers.find(sdlId); it != _fingers.end()) {
                out.push_back({e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp : InputEvent::Kind::FingerMove,
                               it->second, pos});
                // Erased after the event is queued, because the push reads it->second; this frees
                // the id for a later touch.
                if (e.type == SDL_FINGERUP) _fingers.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
            // A held key sends repeats; only the first press counts.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                out.push_back({InputEvent::Kind::BackKey, 0, {}});
            else if (e.key.keysym.sym == SDLK_s)
                out.push_back({InputEvent::Kind::Shake, 0, {}});
            else if (e.key.keysym.sym == SDLK_F12)
                out.push_back({InputEvent::Kind::DebugKey, 0, {}});
            break;
        default: break;
    }
}

}  // namespace df
