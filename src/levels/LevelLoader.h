#pragma once

#include <memory>
#include <string>
#include <vector>

#include "levels/ILevelDefinition.h"
#include "levels/LevelConfig.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class Level;
class Template;
struct LevelSetUp;

/// Turns the level catalogue into definitions once, then builds level objects on request, with
/// replacements when a level is missing or cannot be generated.
class LevelLoader : public Component {
public:
    /// The empty generated-level object copied for every generated level (kept inactive).
    TemplateRef chunkedLevelTemplate;
    Data::LevelConfig levelConfig;

    void Awake() override;

    // Each builder hands the copy `setUp` (with the definition it chose) before the level wakes.

    /// Builds the level at main index `level` (>= 0).
    Level* InstantiateLevel(int level);
    Level* InstantiateLevel(int level, const LevelSetUp& setUp);
    /// Builds the bonus level due at main index `level`.
    Level* InstantiateBonusLevel(int level);
    Level* InstantiateBonusLevel(int level, const LevelSetUp& setUp);

    /// Builds the hand-made level of that catalogue name (main, bonus or fallback list);
    /// nullptr (logged) when no loaded level has that name.
    Level* InstantiateLevelNamed(const std::string& name);
    Level* InstantiateLevelNamed(const std::string& name, const LevelSetUp& setUp);
    /// True when `name` is a loaded bonus level.
    bool IsBonusLevel(const std::string& name) const;

    /// Parses "Auto:<seed>:<length>m"; false when the entry cannot be read.
    static bool ParseGeneratedEntry(const std::string& entry, int& seed, int& length);
    static std::unique_ptr<ILevelDefinition> ReplaceInvalidLevel(int level);

    const std::vector<std::shared_ptr<ILevelDefinition>>& LevelDefinitions() const { return _levelDefinitions; }
    const std::vector<std::shared_ptr<ILevelDefinition>>& BonusLevelDefinitions() const { return _bonusLevelDefinitions; }
    const std::vector<std::shared_ptr<ILevelDefinition>>& FallbackLevelDefinitions() const { return _fallbackLevelDefinitions; }
    const std::vector<std::shared_ptr<const Template>>& ChunkTemplates() const { return _chunkTemplates; }

    /// The catalogue as the game plays it under the active configuration (the snowball bonus
    /// levels replace the bonus list when they are switched on).
    static Data::LevelConfig EffectiveCatalogue(Data::LevelConfig config);
    /// Loads the catalogue now (Awake does it; tests call it after changing the catalogue).
    void LoadCatalogue(const Data::LevelConfig& config);

    static void Describe(FieldList<LevelLoader>& f);

private:
    std::vector<std::shared_ptr<ILevelDefinition>> LoadLevelDefinitions(const std::vector<std::string>& levelNames,
                                                                        bool fallbackOnError);
    std::vector<std::shared_ptr<const Template>> LoadChunkTemplates(const std::vector<std::string>& chunkNames);
    std::shared_ptr<ILevelDefinition> ReplaceWithFallbackLevel(int level);
    Level* InstantiateLevelTemplate(std::shared_ptr<ILevelDefinition> levelDefinition, const LevelSetUp& setUp);
    Level* BuildEmergencyLevel(const LevelSetUp& setUp);

    std::vector<std::shared_ptr<ILevelDefinition>> _levelDefinitions;
    std::vector<std::shared_ptr<ILevelDefinition>> _bonusLevelDefinitions;
    std::vector<std::shared_ptr<ILevelDefinition>> _fallbackLevelDefinitions;
    std::vector<std::shared_ptr<const Template>> _chunkTemplates;
    bool _loaded = false;
};

}  // namespace df
