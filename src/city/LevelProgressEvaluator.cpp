#include "city/LevelProgressEvaluator.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"

namespace df {

LevelProgressEvaluator::LevelProgressEvaluator(CommonLevelConfigRemote c)
    : config(std::move(c)), manualLevels(config.ParseManualLevels()) {}

int LevelProgressEvaluator::EvaluateTargetProgress(int level) {
    int count = static_cast<int>(manualLevels.size());
    if (level < count) return manualLevels[static_cast<size_t>(std::max(level, 0))];
    if (!config.HasFurtherStrategy()) {
        Log::Error("Trying to evaluate target progress but strategy is absent");
        return 1;
    }
    // In 64 bits: a long-lived city must not wrap its threshold round to a negative one.
    int64_t target =
        int64_t(config.FurtherStrategy->CapBase) + int64_t(config.FurtherStrategy->CapIncrement) * (level - count);
    return static_cast<int>(std::min<int64_t>(target, std::numeric_limits<int>::max()));
}

}  // namespace df
