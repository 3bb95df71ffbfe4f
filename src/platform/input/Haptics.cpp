/*
 * Passes vibration requests to a replaceable backend and counts them, keeping the backend, the
 * count and the notice flag in one static state built on first use.
 */
#include "platform/input/Haptics.h"

#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace df {
namespace {
struct HapticsState {
    Haptics::Backend backend;
    bool silentNoticeGiven = false;
    int requests = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}
}  // namespace

void Haptics::SetBackend(Backend backend) {
    State().backend = std::move(backend);
    State().silentNoticeGiven = false;
}

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    HapticsState& s = State();
    ++s.requests;
    // The emptiness test comes first because calling an empty std::function throws; a backend that
    // returns false falls through to the notice too.
    if (s.backend && s.backend(milliseconds)) return;
    if (s.silentNoticeGiven) return;
    s.silentNoticeGiven = true;
    Log::Info("Haptics: no vibration motor here, haptic impacts are silent (first asked: " +
              std::to_string(milliseconds) + " ms)");
}

int Haptics::Requests() { return State().requests; }

}  // namespace df
