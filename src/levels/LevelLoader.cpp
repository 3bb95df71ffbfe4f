/*
 * Turns catalogue names into level definitions and builds level objects from them. LoadCatalogue
 * fills the main, bonus, fallback and chunk lists, and the Instantiate methods then pick a
 * definition from those lists and pass it to InstantiateLevelTemplate. That method copies a
 * hand-made template or has a ChunkedLevel generate its content, turns to a fallback when this
 * fails, and ends with an empty level if nothing could be built. The catalogue must therefore be
 * loaded before levels are requested. In both paths the level receives its set-up before it
 * becomes active.
 */
#include "levels/LevelLoader.h"

#include <charconv>

#include "levels/LevelConfigEntry.h"
#include "sdk/Mavlo.h"
#include "levels/ChunkedLevel.h"
#include "balls/FinishPlace.h"
#include "levels/Level.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<LevelLoader> kLevelLoader("LevelLoader", &LevelLoader::Describe);

// Only the template reference is described as a field; levelConfig and the definition lists are
// filled by LoadCatalogue.
void LevelLoader::Describe(FieldList<LevelLoader>& f) { f("chunkedLevelTemplate", &LevelLoader::chunkedLevelTemplate); }

namespace {

bool ParseInt(std::string_view s, int& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text, so "12x" is refused although its first
    // digits parse; a number too large for int fails through ec.
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Creates a temporary component of each root type and tests it with dynamic_cast, so classes
// derived from Level count too. Only the root is examined, because InstantiateLevelTemplate also
// looks for the Level on the root of the copy.
bool TemplateHasLevel(const Template& t) {
    for (const auto& c : t.Root().components) {
        auto probe = c.type->create();
        if (dynamic_cast<Level*>(probe.get())) return true;
    }
    return false;
}

}  // namespace

// "Auto:1232351:50m" splits into "Auto", "1232351" and "50m"; dropping the trailing m gives seed
// 1232351 and length 50. Parts after the third are ignored. On false, seed may already have been
// written, so callers must not use either value.
bool LevelLoader::ParseGeneratedEntry(const std::string& entry, int& seed, int& length) {
    std::vector<std::string_view> parts;
    std::string_view rest(entry);
    for (;;) {
        size_t colon = rest.find(':');
        parts.push_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    if (parts.size() < 3) return false;
    std::string_view len = parts[2];
    while (!len.empty() && len.back() == 'm') len.remove_suffix(1);
    return ParseInt(parts[1], seed) && ParseInt(len, length);
}

std::unique_ptr<ILevelDefinition> LevelLoader::ReplaceInvalidLevel(int level) {
    // In 64 bits and wrapped to 0..99, so every index (negative and huge ones too) gives 50..140.
    int64_t step = (int64_t{10} * level) % 100;
    if (step < 0) step += 100;
    // The index serves as both id and seed, so the same index gives the same definition again.
    // Index 7 has step 70 and length 120; index -3 gives -30, wrapped to 70, and also length 120.
    return std::make_unique<ChunkedLevelDefinition>(level, level, 50 + static_cast<int>(step));
}

void LevelLoader::Awake() {
    GetScene().RegisterService(*this);
    // A catalogue loaded explicitly before this component woke is kept.
    if (_loaded) return;
    LoadCatalogue(LevelConfigEntry().GetValue());
}

Data::LevelConfig LevelLoader::EffectiveCatalogue(Data::LevelConfig config) {
    if (Mavlo::gameConfig()->newBonusLevelsEnabled == 1)
        config.bonusLevels = {"Level Bonus Snowball 1", "Level Bonus Snowball 2", "Level Bonus Snowball 3",
                              "Level Bonus Snowball 4"};
    return config;
}

void LevelLoader::LoadCatalogue(const Data::LevelConfig& config) {
    _loaded = true;
    levelConfig = EffectiveCatalogue(config);
    // Only the main list replaces entries that fail, because its positions are the level indices
    // and a gap would shift all later levels. The bonus and fallback lists just become shorter.
    _levelDefinitions = LoadLevelDefinitions(levelConfig.levels, true);
    _bonusLevelDefinitions = LoadLevelDefinitions(levelConfig.bonusLevels, false);
    _fallbackLevelDefinitions = LoadLevelDefinitions(levelConfig.fallbackLevels, false);
    _chunkTemplates = LoadChunkTemplates(levelConfig.chunks);
}

std::vector<std::shared_ptr<ILevelDefinition>> LevelLoader::LoadLevelDefinitions(
    const std::vector<std::string>& levelNames, bool fallbackOnError) {
    std::vector<std::shared_ptr<ILevelDefinition>> out;
    for (size_t i = 0; i < levelNames.size(); ++i) {
        const std::string& entry = levelNames[i];
        // The id is the position in the catalogue list. Where failed entries are dropped, it can
        // differ from the position in the result: if the second of three fails, the third keeps id
        // 2 but sits at position 1.
        int id = static_cast<int>(i);
        // A colon marks a generated entry. If it does not parse, it goes straight to the error
        // below and is not tried as a template name.
        if (entry.find(':') != std::string::npos) {
            int seed = 0, length = 0;
            if (ParseGeneratedEntry(entry, seed, length)) {
                out.push_back(std::make_shared<ChunkedLevelDefinition>(id, seed, length));
                continue;
            }
        } else if (auto t = Resources::Exists("Levels/" + entry) ? Resources::Load("Levels/" + entry) : nullptr;
                   t && TemplateHasLevel(*t)) {
            out.push_back(std::make_shared<LevelDefinition>(id, entry, t));
            continue;
        }
        Log::Error("Unable to load level | ID: " + std::to_string(id) + " | Name: " + entry);
        if (fallbackOnError) out.push_back(ReplaceInvalidLevel(id));
    }
    return out;
}

std::vector<std::shared_ptr<const Template>> LevelLoader::LoadChunkTemplates(const std::vector<std::string>& chunkNames) {
    std::vector<std::shared_ptr<const Template>> out;
    for (const auto& name : chunkNames) {
        auto t = Resources::Exists("Chunks/" + name) ? Resources::Load("Chunks/" + name) : nullptr;
        if (!t) {
            Log::Error("Unable to load chunk: " + name);
            continue;
        }
        out.push_back(t);
    }
    return out;
}

Level* LevelLoader::InstantiateLevel(int level) { return InstantiateLevel(level, LevelSetUp{}); }
Level* LevelLoader::InstantiateBonusLevel(int level) { return InstantiateBonusLevel(level, LevelSetUp{}); }
Level* LevelLoader::InstantiateLevelNamed(const std::string& name) { return InstantiateLevelNamed(name, LevelSetUp{}); }

Level* LevelLoader::InstantiateLevel(int level, const LevelSetUp& setUp) {
    if (level >= 0 && level < static_cast<int>(_levelDefinitions.size()))
        return InstantiateLevelTemplate(_levelDefinitions[static_cast<size_t>(level)], setUp);
    // A negative index or one past the end gets a generated level: with 57 entries, index 57
    // becomes seed 57 and length 120.
    return InstantiateLevelTemplate(ReplaceInvalidLevel(level), setUp);
}

Level* LevelLoader::InstantiateBonusLevel(int level, const LevelSetUp& setUp) {
    auto cfg = Mavlo::gameConfig();
    int a = level - cfg->bonusLevelStartFrom;
    if (a < 0) {
        Log::Error("Invalid bonus level instantiation " + std::to_string(level));
        a = 0;
    }
    // This check must come before the modulo below, which would otherwise divide by zero.
    if (_bonusLevelDefinitions.empty()) {
        Log::Error("No bonus level can be loaded; playing level " + std::to_string(level + 1) + " instead");
        return InstantiateLevel(level, setUp);
    }
    int every = cfg->bonusLevelEvery;
    // With a start of 4, an interval of 5 and five bonus levels, level 14 gives 10 / 5 = index 2,
    // and level 29 gives 25 / 5 = 5, which wraps to index 0. An interval of zero or less selects
    // the first bonus level.
    int index = every > 0 ? (a / every) % static_cast<int>(_bonusLevelDefinitions.size()) : 0;
    return InstantiateLevelTemplate(_bonusLevelDefinitions[static_cast<size_t>(index)], setUp);
}

Level* LevelLoader::InstantiateLevelNamed(const std::string& name, const LevelSetUp& setUp) {
    // The lists are searched in this order and the first match wins. The cast skips generated
    // definitions.
    for (const auto* list : {&_levelDefinitions, &_bonusLevelDefinitions, &_fallbackLevelDefinitions})
        for (const auto& definition : *list)
            if (dynamic_cast<LevelDefinition*>(definition.get()) && definition->GetName() == name)
                return InstantiateLevelTemplate(definition, setUp);
    Log::Error("No loaded level is named " + name);
    return nullptr;
}

bool LevelLoader::IsBonusLevel(const std::string& name) const {
    for (const auto& definition : _bonusLevelDefinitions)
        if (definition->GetName() == name) return true;
    return false;
}

std::shared_ptr<ILevelDefinition> LevelLoader::ReplaceWithFallbackLevel(int level) {
    // The null result ends the loop in InstantiateLevelTemplate, which then builds the empty
    // level.
    if (_fallbackLevelDefinitions.empty()) return nullptr;
    int n = static_cast<int>(_fallbackLevelDefinitions.size());
    // Adding n keeps the index in range for negative levels: with six fallbacks, 8 gives 2 and -1
    // gives 5.
    return _fallbackLevelDefinitions[static_cast<size_t>(((level % n) + n) % n)];
}

Level* LevelLoader::InstantiateLevelTemplate(std::shared_ptr<ILevelDefinition> definition, const LevelSetUp& setUp) {
    Scene& scene = GetScene();
    // Works on a copy for each attempt, so the caller's set-up stays unchanged and the level is
    // told the definition actually used, which may be a fallback.
    auto setUpWith = [&setUp](const std::shared_ptr<ILevelDefinition>& chosen) {
        LevelSetUp s = setUp;
        s.definition = chosen;
        return s;
    };
    // Each failure moves on to a fallback; the fallbacks themselves may fail, so the walk is bounded.
    for (size_t attempt = 0; definition && attempt <= _fallbackLevelDefinitions.size() + 1; ++attempt) {
        if (auto* hand = dynamic_cast<LevelDefinition*>(definition.get())) {
            // The callback configures the copy's root during instantiation, since Configure is
            // only allowed before the level wakes.
            GameObject* copy = scene.Instantiate(*hand->Template, nullptr, [&](GameObject& root) {
                if (Level* level = root.GetComponent<Level>()) level->Configure(setUpWith(definition));
            });
            if (Level* level = copy ? copy->GetComponent<Level>() : nullptr) return level;
            if (copy) GameObject::DestroyImmediate(copy);
            Log::Error("Unable to load level | ID: " + std::to_string(definition->LevelId) + " | Name: " + hand->Name);
        } else {
            const Template* t = chunkedLevelTemplate.Get();
            GameObject* copy = t ? scene.Instantiate(*t) : nullptr;
            auto* chunked = copy ? copy->GetComponent<ChunkedLevel>() : nullptr;
            if (chunked) {
                // The template is kept inactive, so its copy can receive the set-up and the chunks
                // first. Activating it wakes the level, and LoadComplete is asked only after that.
                chunked->Configure(setUpWith(definition));
                chunked->chunkTemplates = _chunkTemplates;
                copy->SetActive(true);
                if (chunked->LoadComplete()) return chunked;
            }
            Log::Error("Unable to generate level: " + definition->GetName());
            // Removes the failed copy at once, so it does not remain in the scene beside its
            // replacement.
            if (copy) GameObject::DestroyImmediate(copy);
        }
        definition = ReplaceWithFallbackLevel(definition->LevelId);
    }
    return BuildEmergencyLevel(setUp);
}

Level* LevelLoader::BuildEmergencyLevel(const LevelSetUp& setUp) {
    // Only a catalogue with no loadable fallback gets here; the game must still have a level.
    Log::Error("No fallback level could be built; starting an empty level");
    GameObject* root = GetScene().CreateObject("Empty Level");
    root->SetActive(false);  // woken once complete
    GameObject* start = GetScene().CreateObject("StartPoint", &root->GetTransform());
    start->GetTransform().SetLocalPosition({0, 10, 0});
    GameObject* back = GetScene().CreateObject("Back", &root->GetTransform());
    back->GetTransform().SetLocalScale({10, 20, 1});
    GameObject* finish = GetScene().CreateObject("FinishPlace", &root->GetTransform());
    finish->GetTransform().SetLocalPosition({0, -8, 0});
    finish->AddComponent<FinishPlace>();
    auto* level = root->AddComponent<Level>();
    LevelSetUp s = setUp;
    // Supplies a definition with id 0, seed 0 and length 50. The component is a plain Level, so
    // the objects created above are its content.
    s.definition = ReplaceInvalidLevel(0);
    level->Configure(std::move(s));
    root->SetActive(true);
    return level;
}

}  // namespace df
