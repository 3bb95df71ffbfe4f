#pragma once

#include <cstdint>

namespace df {

/// How a DateTime's clock reading is to be understood.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// A moment as a count of 100-nanosecond ticks since 0001-01-01T00:00:00 of its kind's clock,
/// the representation the save format's date encoding is defined on. Two DateTimes are equal
/// when their tick counts are, whatever their kinds.
struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    /// Unix second 0 in ticks.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// The last tick of year 9999; every operation saturates to [0, MaxTicks].
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t MinUnixSeconds = -UnixEpochTicks / TicksPerSecond;
    static constexpr int64_t MaxUnixSeconds = (MaxTicks - UnixEpochTicks) / TicksPerSecond;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// The first instant of year 1, UTC.
    static DateTime MinValueUtc() { return {0, DateTimeKind::Utc}; }
    /// Seconds outside years 1 to 9999 give the nearest end of that range.
    static DateTime FromUnixSeconds(int64_t seconds);
    /// The current UTC moment, with sub-second precision (the injectable game clock).
    static DateTime UtcNow();

    /// This moment in UTC: a local or unspecified reading is converted with the device's
    /// current UTC offset.
    DateTime ToUniversalTime() const;
    /// Whole Unix seconds of the UTC moment, rounded toward negative infinity.
    int64_t ToUnixSeconds() const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }
    /// Seconds from other to this (positive when this is later).
    double SecondsSince(const DateTime& other) const;

    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
};

}  // namespace df
