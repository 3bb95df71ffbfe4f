#pragma once

#include <memory>
#include <string>

namespace df {

class Template;

/// What a level is built from: a hand-made template or a seed and length for generation.
class ILevelDefinition {
public:
    explicit ILevelDefinition(int levelId) : LevelId(levelId) {}
    virtual ~ILevelDefinition() = default;
    /// The level's name in logs and analytics ("Level 12", "Auto:1232351:50m").
    virtual std::string GetName() const = 0;

    int LevelId;
};

/// A level copied from a template under "Levels/".
class LevelDefinition final : public ILevelDefinition {
public:
    LevelDefinition(int levelId, std::string name, std::shared_ptr<const Template> levelTemplate)
        : ILevelDefinition(levelId), Name(std::move(name)), ResourcePath("Levels/" + Name), Template(std::move(levelTemplate)) {}
    std::string GetName() const override { return Name; }

    std::string Name;
    std::string ResourcePath;
    std::shared_ptr<const df::Template> Template;
};

/// A level assembled from chunks by a seeded generator.
class ChunkedLevelDefinition final : public ILevelDefinition {
public:
    ChunkedLevelDefinition(int levelId, int seed, int targetLength)
        : ILevelDefinition(levelId), Seed(seed), TargetLength(targetLength) {}
    std::string GetName() const override {
        return "Auto:" + std::to_string(Seed) + ":" + std::to_string(TargetLength) + "m";
    }

    int Seed;
    int TargetLength;
};

}  // namespace df
