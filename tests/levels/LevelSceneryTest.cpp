// Every shipped level stands in the world: its finish place brings the ground, road and hills,
// so no truck waits on a pillar in the sky.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/scene/Resources.h"

namespace df {
namespace {

/// The "scenery" of the first FinishPlace component under `node`; nullopt when there is none.
std::optional<std::string> FinishScenery(const nlohmann::json& node) {
    if (node.contains("components"))
        for (const auto& c : node["components"])
            if (c.value("type", "") == "FinishPlace") return c.value("scenery", "");
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (auto s = FinishScenery(child)) return s;
    return std::nullopt;
}

TEST(LevelScenery, EveryShippedFinishPlaceBringsTheRoadside) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Resources::Root()) / "Levels")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json level = nlohmann::json::parse(in);
        auto scenery = FinishScenery(level["root"]);
        if (!scenery) continue;  // built without a finish place; the content check reports that
        ++checked;
        EXPECT_EQ(*scenery, "Prefabs/Roadside") << entry.path().filename();
    }
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(Resources::Exists("Prefabs/Roadside"));
}

}  // namespace
}  // namespace df
