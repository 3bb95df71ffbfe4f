#include <gtest/gtest.h>

#include <sstream>

#include "CityFixture.h"
#include "TempDir.h"
#include "city/CityTool.h"

namespace df {
namespace {

using test::CityTest;

// The headless tool: a run per command on one save, as `dunefall-sim city` does.
TEST_F(CityTest, ToolActsThroughTheRules) {
    test::TempDir dir;
    const std::string clockFile = dir.File("sim-clock.txt");
    memory->SetInt("Gems", 1000);
    struct Step {
        std::string action;
        std::vector<std::string> args;
        int status;
        int gems;
        const char* err;  // a fragment of the error text, or empty
    };
    const Step steps[] = {
        {"", {}, 0, 1000, ""},
        {"buy", {"0", "0"}, 0, 600, ""},
        {"buy", {"0", "0"}, 1, 600, "owned already; use --upgrade"},
        {"upgrade", {"0", "0"}, 1, 600, "refused"},  // huts level 2 waits for game level 40
        {"buy", {"1", "0"}, 0, 250, ""},
        {"buy", {"2", "0"}, 1, 250, "300 gems needed, 250 held"},
        {"buy", {"7", "0"}, 2, 250, "no item 0 in slot 7"},
        {"upgrade", {"decoration", "0"}, 0, 250, ""},
        {"advance-time", {"4"}, 0, 250, ""},
        {"collect", {}, 0, 285, ""},  // huts 20 + park 15
        {"collect", {}, 0, 285, ""},
        {"advance-time", {"soon"}, 2, 285, "number of hours"},
        {"fly", {}, 2, 285, "unknown action fly"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action + (s.args.empty() ? "" : " " + s.args[0]));
        std::ostringstream out, err;
        EXPECT_EQ(CityTool::Run({s.action, s.args, clockFile}, out, err), s.status);
        nlohmann::json dump = nlohmann::json::parse(out.str());
        EXPECT_EQ(dump["gems"], s.gems);
        EXPECT_EQ(dump["state"]["areas"][0]["slots"].size(), 4u);
        EXPECT_EQ(dump["config"]["ConstructionLevelConfig"]["ManualLevels"], "30,75,150,300,650");
        if (*s.err)
            EXPECT_NE(err.str().find(s.err), std::string::npos) << err.str();
        else
            EXPECT_EQ(err.str(), "");
    }
    // The tool's clock moved four hours on and stayed there; the real clock was not touched.
    std::ostringstream out, err;
    CityTool::Run({"", {}, clockFile}, out, err);
    EXPECT_EQ(nlohmann::json::parse(out.str())["now"], kStart + 4 * 3600);
    EXPECT_EQ(memory->GetString("CitySlot0_0IdleLastRefresh", ""), std::to_string(kStart + 4 * 3600));
}

}  // namespace
}  // namespace df
