/*
 * Serves the time from one fake value shared by the whole process when it is set, otherwise from
 * the system clock.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>

namespace df {
namespace {
std::optional<double> g_fake;
}

double Clock::NowUnixSecondsPrecise() {
    if (g_fake) return *g_fake;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Floor keeps times before 1970 in order: -0.5 gives -1, where the cast alone gives 0.
int64_t Clock::NowUnixSeconds() { return static_cast<int64_t>(std::floor(NowUnixSecondsPrecise())); }
void Clock::SetFake(int64_t unixSeconds) { g_fake = static_cast<double>(unixSeconds); }
void Clock::Advance(double seconds) {
    // Does nothing on the real clock.
    if (g_fake) *g_fake += seconds;
}
void Clock::ClearFake() { g_fake.reset(); }
bool Clock::IsFake() { return g_fake.has_value(); }

}  // namespace df
