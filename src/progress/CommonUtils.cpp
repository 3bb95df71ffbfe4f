/*
 * Backs the random picks, duration texts and int timestamp of the helper class, with times beyond
 * the int range held at its ends.
 */
#include "progress/CommonUtils.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Clock.h"
#include "progress/EconomyMath.h"
#include "progress/GameLogicUtil.h"

namespace df {

int CommonUtils::Draw(int count) { return GameLogicUtil::ResolveRandom().Range(0, count); }

std::string CommonUtils::FormatTime(float seconds, bool minutesOnly) {
    int s = std::max(EconomyMath::Truncate(seconds), 0);
    char buf[48];
    // 3725 seconds gives 62:05 here and 01:02:05 below.
    if (minutesOnly) std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

int CommonUtils::GetTimestamp() { return EconomyMath::SaturateToInt(Clock::NowUnixSeconds()); }

}  // namespace df
