#include "persistence/DateTime.h"

#include <cmath>
#include <ctime>

#include "platform/core/Clock.h"

namespace df {
namespace {
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The device's current offset from UTC in seconds (east positive).
int64_t LocalOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}
}  // namespace

DateTime DateTime::UtcNow() {
    double seconds = Clock::NowUnixSecondsPrecise();
    return {UnixEpochTicks + static_cast<int64_t>(std::floor(seconds * TicksPerSecond)), DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    return {ticks - LocalOffsetSeconds() * TicksPerSecond, DateTimeKind::Utc};
}

int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(ToUniversalTime().ticks, TicksPerSecond) - UnixEpochTicks / TicksPerSecond;
}

DateTime DateTime::AddSeconds(double seconds) const {
    return {ticks + static_cast<int64_t>(std::llround(seconds * TicksPerSecond)), kind};
}

double DateTime::SecondsSince(const DateTime& other) const {
    return static_cast<double>(ToUniversalTime().ticks - other.ToUniversalTime().ticks) / TicksPerSecond;
}

}  // namespace df
