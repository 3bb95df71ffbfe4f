/*
 * Date arithmetic on tick counts that are clamped to the range 0 to MaxTicks. Comparisons and Unix
 * conversions go through ToUniversalTime first, so local and UTC values can be mixed.
 */
#include "persistence/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/core/Clock.h"

namespace df {
namespace {
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // C++ division truncates toward zero, so a negative inexact quotient is lowered by one: -7 / 2
    // gives -4.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t Saturated(double ticks) {
    if (!(ticks > 0)) return 0;  // also not-a-number
    // Checked before the cast, since converting an out-of-range double to an integer is undefined.
    if (ticks >= static_cast<double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
    return static_cast<int64_t>(ticks);
}

int64_t Saturated(int64_t ticks) { return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks); }

// The device's current offset from UTC in seconds (east positive).
int64_t LocalOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}
}  // namespace

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Clamping first bounds the multiplication below.
    seconds = std::clamp(seconds, MinUnixSeconds, MaxUnixSeconds);
    return {UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc};
}

DateTime DateTime::UtcNow() {
    double seconds = Clock::NowUnixSecondsPrecise();
    return {Saturated(static_cast<double>(UnixEpochTicks) + std::floor(seconds * TicksPerSecond)), DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // Any kind other than Utc is treated as local. The offset is the one in force now, whatever
    // the date; at two hours east, 12:00 becomes 10:00.
    return {Saturated(Saturated(ticks) - LocalOffsetSeconds() * TicksPerSecond), DateTimeKind::Utc};
}

int64_t DateTime::ToUnixSeconds() const {
    return FloorDiv(Saturated(ToUniversalTime().ticks), TicksPerSecond) - UnixEpochTicks / TicksPerSecond;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // In doubles, then saturated: a date near the end of the range plus a day stays valid.
    return {Saturated(static_cast<double>(Saturated(ticks)) + std::round(seconds * TicksPerSecond)), kind};
}

double DateTime::SecondsSince(const DateTime& other) const {
    // Negative when other is the later date.
    return (static_cast<double>(ToUniversalTime().ticks) - static_cast<double>(other.ToUniversalTime().ticks)) /
           TicksPerSecond;
}

}  // namespace df
