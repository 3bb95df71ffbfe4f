#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/Random.h"

namespace df {

/// Small helpers of the rules: random picks, timestamps and time texts.
class CommonUtils {
public:
    /// A uniform index 0..count - 1 drawn from the running scene's generator; an empty
    /// collection is a programming error (std::logic_error "Data is empty").
    template <class Collection>
    static int GetRandomIndex(const Collection& data) {
        if (data.empty()) throw std::logic_error("Data is empty");
        return Draw(static_cast<int>(data.size()));
    }
    template <class Collection>
    static const typename Collection::value_type& GetRandom(const Collection& data) {
        return data[static_cast<size_t>(GetRandomIndex(data))];
    }

    /// "m:ss" with minutesOnly (minutes not wrapped at 60), else "hh:mm:ss", of the whole seconds.
    /// A negative duration (a countdown past its end) reads as 0; not-a-number too.
    static std::string FormatTime(float seconds, bool minutesOnly);
    /// Whole UTC seconds since 1970 as a 32-bit integer, held at its end past 2038.
    static int GetTimestamp();
    static int TimestampToDays(int ts) { return ts / 86400; }
    static int TimestampToMinutes(int ts) { return ts / 60; }

private:
    static int Draw(int count);
};

}  // namespace df
