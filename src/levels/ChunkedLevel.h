#pragma once

#include <memory>
#include <vector>

#include "levels/Level.h"

namespace df {

class Template;

/// A level assembled at run time from chunk templates, by seed and target length.
class ChunkedLevel : public Level {
public:
    std::vector<std::shared_ptr<const Template>> chunkTemplates;
    static constexpr int MaximumBallsOnLevel = 100;

    void Awake() override;
    bool LoadComplete() const { return _loadComplete; }

private:
    bool Assemble();
    bool _loadComplete = false;
};

}  // namespace df
