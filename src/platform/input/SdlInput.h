#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;

namespace df {

/// What an SDL event asks of the application besides input.
struct SdlSignals {
    bool quit = false;
    /// true: minimised or lost focus; false: back.
    std::optional<bool> pause;
};

/// Turns SDL events into the game's input events: the left mouse button is finger 0, touch
/// fingers get small stable ids from 1, Escape (or the Android back key) is the back key, S is a
/// shake. Positions become pixels with the origin bottom-left, y up.
class SdlInputTranslator {
public:
    /// windowSize: the window in pixels, to flip y and to scale normalised touch positions.
    void Translate(const SDL_Event& event, Vec2 windowSize, std::vector<InputEvent>& out, SdlSignals& signals);
    /// Fingers currently down (not the mouse).
    int ActiveFingers() const { return static_cast<int>(_fingers.size()); }

private:
    int FingerFor(int64_t sdlId);
    std::map<int64_t, int> _fingers;  // SDL finger id -> our id
    bool _mouseDown = false;
};

}  // namespace df
