/*
 * Supplies the built-in level catalogue and converts a catalogue to and from JSON. from_json
 * builds the defaults first, then takes each of the four lists either from the JSON or from those
 * defaults, so a partial object still yields a complete catalogue. Nothing here checks that a name
 * can be loaded; the level loader finds that out when it turns the lists into definitions.
 */
#include "levels/LevelConfig.h"

#include <nlohmann/json.hpp>

namespace df::Data {

LevelConfig LevelConfig::DefaultValue() {
    LevelConfig c;
    // Position decides the main index, not the number in the name: "Level Tramp" is index 0,
    // "Level 2" is index 1, and since there is no "Level 42", "Level 43" sits at index 41.
    // Inserting or removing an entry shifts every level after it.
    c.levels = {
        "Level Tramp", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7", "Level 8",
        "Level 9", "Level 10", "Level 11", "Level 12", "Level 13", "Level 14", "Level 15", "Level 16",
        "Level 17", "Level 18", "Level 19", "Level 20", "Level 21", "Level 22", "Level 23", "Level 24",
        "Level 25", "Level 26", "Level 27", "Level 28", "Level 29", "Level 30", "Level 31", "Level 32",
        "Level 33", "Level 34", "Level 35", "Level 36", "Level 37", "Level 38", "Level 39", "Level 40",
        "Level 41", "Level 43", "Level 44", "Level 45", "Level 46", "Level 47", "Level 48", "Level 49",
        "Level 50", "Level 51 (Splitter)", "Auto:1232351:50m", "Auto:4536313:100m", "Auto:5244134:100m",
        "Auto:1546634:100m", "Auto:4751435:100m", "Auto:6522543:100m", "Auto:6354278:100m"};
    c.bonusLevels = {
        "Level Bonus 1", "Level Bonus 2", "Level Bonus 3", "Level Bonus 4", "Level Bonus 5"};
    // These names are also in the main list, so a search by name that starts with the main list
    // finds that entry first.
    c.fallbackLevels = {
        "Level 10", "Level 11", "Level 12", "Level 13", "Level 14", "Level 15"};
    c.chunks = {
        "Chunk Arrow Simple", "Chunk Balance", "Chunk Big Ball", "Chunk Big Ball With Button",
        "Chunk Bomb 1", "Chunk Bomb 2", "Chunk Bombs Highway", "Chunk Bombs", "Chunk Breaking Plank",
        "Chunk Cross Teleport", "Chunk Door Plank", "Chunk Door With Bomb", "Chunk Door With Hole",
        "Chunk Drill Avoidable", "Chunk Drill", "Chunk FreeFall Big", "Chunk FreeFall",
        "Chunk FreeFall Small", "Chunk FreeFall Square", "Chunk Free Space", "Chunk Funnel BigHoleWithBalls",
        "Chunk Funnel Mills", "Chunk Hinged Plank", "Chunk Hole Mess 2", "Chunk Hole Mess",
        "Chunk Hole Plank", "Chunk Hole Protected", "Chunk Hole Small", "Chunk Holes", "Chunk Holes ZigZag",
        "Chunk Horizontal Bars", "Chunk Mess", "Chunk Mill Group 2", "Chunk Mill Group",
        "Chunk Mills FreeFall", "Chunk Planks Arrow", "Chunk Rotating Plank Free", "Chunk Rotating Plank",
        "Chunk Simple Balls", "Chunk Small Caves", "Chunk Spikes ZigZag", "Chunk Split 1", "Chunk Split",
        "Chunk Teleport Balls", "Chunk Teleport Container", "Chunk Floating Balls", "Chunk Small Holes",
        "Chunk Empty", "Chunk Floating Small Balls", "Chunk Floating Big Balls", "Chunk ZigZag Big Balls",
        "Chunk Teleports Mess", "Chunk Teleports Puzzle", "Chunk Teleports Shortcut",
        "Chunk Teleports Simple", "Chunk Two Doors", "Chunk Vertical Bars", "Chunk Vertical Grid",
        "Chunk ZigZag Cylinders", "Chunk ZigZag Holes", "Chunk ZigZag"};
    return c;
}

void to_json(nlohmann::json& j, const LevelConfig& config) {
    j = nlohmann::json{{"levels", config.levels},
                       {"bonusLevels", config.bonusLevels},
                       {"fallbackLevels", config.fallbackLevels},
                       {"chunks", config.chunks}};
}

// The lists are assigned one after another, so if a later list throws, the earlier ones in config
// have already been replaced.
void from_json(const nlohmann::json& j, LevelConfig& config) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the level catalogue must be an object", &j);
    LevelConfig defaults = LevelConfig::DefaultValue();
    auto read = [&](const char* name, std::vector<std::string>& out, std::vector<std::string>& fallback) {
        auto it = j.find(name);
        // Only a missing key selects the default. A key holding an empty array gives an empty
        // list, and null or a non-string element makes get throw. The default is moved out, which
        // is fine because each list is read once.
        out = it == j.end() ? std::move(fallback) : it->template get<std::vector<std::string>>();
    };
    read("levels", config.levels, defaults.levels);
    read("bonusLevels", config.bonusLevels, defaults.bonusLevels);
    read("fallbackLevels", config.fallbackLevels, defaults.fallbackLevels);
    read("chunks", config.chunks, defaults.chunks);
}

}  // namespace df::Data
