#pragma once

#include <vector>

#include "city/CityConfig.h"
#include "progress/CommonLevelData.h"

namespace df {

/// Construction-level thresholds: the manual list first, then the further strategy.
class LevelProgressEvaluator : public CommonLevelData::ITargetProgressEvaluator {
public:
    explicit LevelProgressEvaluator(CommonLevelConfigRemote config);
    int EvaluateTargetProgress(int level) override;

private:
    CommonLevelConfigRemote config;
    std::vector<int32_t> manualLevels;  // parsed once here
};

/// The same target for every level (decorations: one step per upgrade).
class ConstantLevelProgressEvaluator : public CommonLevelData::ITargetProgressEvaluator {
public:
    explicit ConstantLevelProgressEvaluator(int target) : progressTarget(target) {}
    int EvaluateTargetProgress(int) override { return progressTarget; }

private:
    int progressTarget;
};

}  // namespace df
