/*
 * Checks how animator controllers are read from JSON, from files and from templates, and that an
 * Animator can then play them. One valid document, kStar, is the common base: it is read as it
 * stands, patched into broken variants, written to disk, and embedded in a template. The file
 * tests share a fixture that points the resource root at a temporary folder and clears the
 * resource and controller caches around each test. Failures must return null with an error that
 * says where the problem is.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace df {
namespace {

using Json = nlohmann::json;

// Uses both key notations, the short [time, value] pair and the object form with its own curve.
// State and transition order matters, because the tests address them by index.
const char* kStar = R"({
  "name": "Star",
  "parameters": [{"name": "appear", "type": "trigger"}, {"name": "Active 1", "type": "bool", "default": true}],
  "defaultState": "hidden",
  "states": [
    {"name": "hidden", "length": 0},
    {"name": "appear", "length": 0.4,
     "tracks": [{"property": "scale", "curve": "easeOut", "keys": [[0, 0], [0.4, [1, 1, 1]]]},
                {"path": "Glow", "property": "position", "wrap": "loop",
                 "keys": [{"time": 0, "value": [0, 0, 0], "curve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}},
                          {"time": 0.2, "value": [0, 2, 0]}]}],
     "events": [{"name": "shine", "normalizedTime": 0.5}]},
    {"name": "finish", "length": 0.2, "events": [{"name": "done", "time": 0.2}]}
  ],
  "transitions": [
    {"from": "*", "to": "appear", "conditions": [{"trigger": "appear"}], "duration": 0},
    {"from": "appear", "to": "finish", "exitTime": 1, "conditions": [{"bool": "Active 1", "equals": true}]}
  ]
})";

TEST(AnimatorControllerJsonTest, ReadsTheFullFormat) {
    std::string error;
    auto c = AnimatorController::FromJson(Json::parse(kStar), "Star.json", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->states[static_cast<size_t>(c->defaultState)].name, "hidden");
    const auto& appear = c->states[1];
    ASSERT_EQ(appear.tracks.size(), 2u);
    // The other key of this track has three components, so the single number is widened to match.
    // Sizes that cannot be matched this way, such as 3 and 2, are an error in the test below.
    EXPECT_EQ(appear.tracks[0].keys[0].value.count, 3);  // 0 widened to [0, 0, 0]
    EXPECT_EQ(appear.tracks[0].keys[0].value.v[2], 0.0f);
    EXPECT_EQ(appear.tracks[1].wrap, TrackWrap::Loop);
    EXPECT_TRUE(appear.tracks[1].keys[0].hasCurve);
    // The event is given as a fraction of the state's length: 0.5 * 0.4 = 0.2 seconds.
    EXPECT_FLOAT_EQ(appear.EventTime(appear.events[0]), 0.2f);
    EXPECT_TRUE(c->transitions[1].hasExitTime);
    EXPECT_EQ(c->transitions[1].conditions[0].mode, ConditionMode::If);
}

TEST(AnimatorControllerJsonTest, BrokenDocumentsGiveErrorsNamingWhere) {
    struct Case {
        const char* patch;  // JSON merge patch applied to the good document, or a whole document
        const char* fragment;
    };
    // A merge patch replaces arrays whole and removes keys set to null. Rows that swap out
    // "states" therefore also set "defaultState" and empty "transitions", as the old ones would
    // name states that are gone and could raise a different error.
    const Case cases[] = {
        {R"({"states": "many"})", "\"states\" must be an array"},
        {R"({"states": [], "defaultState": null})", "no states"},
        {R"({"defaultState": "gone"})", "defaultState 'gone'"},
        {R"({"colour": 1})", "unknown key 'colour'"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "scale", "curve": "wobble", "keys": [[0, 1]]}]}], "defaultState": "a", "transitions": []})",
         "state 'a', track 0 (scale): unknown curve 'wobble'"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1, 2]]]}]}], "defaultState": "a", "transitions": []})",
         "state 'a', track 0 (scale): keys have different value sizes"},
        {R"({"states": [{"name": "a", "tracks": [{"property": "position", "keys": [[0, "left"]]}]}], "defaultState": "a", "transitions": []})",
         "state 'a', track 0 (position), key 0: value \"left\""},
        {R"({"states": [{"name": "a", "tracks": [{"keys": [[0, 1]]}]}], "defaultState": "a", "transitions": []})",
         "state 'a', track 0: missing \"property\""},
        {R"({"states": [{"name": "a", "tracks": [{"property": "scale", "keys": [[1, 1], [0, 2]]}]}], "defaultState": "a", "transitions": []})",
         "key 1 is before"},
        {R"({"states": [{"name": "a", "events": [{"name": "x"}]}], "defaultState": "a", "transitions": []})",
         "state 'a', event 0 ('x')"},
        {R"({"transitions": [{"from": "appear", "to": "nowhere", "exitTime": 1}]})", "no state 'nowhere'"},
        {R"({"transitions": [{"from": "appear", "to": "finish"}]})", "needs conditions or an exit time"},
        {R"({"transitions": [{"from": "*", "to": "finish", "conditions": [{"int": "Active 1", "greater": 1}]}]})",
         "does not suit parameter 'Active 1'"},
        {R"({"transitions": [{"from": "*", "to": "finish", "conditions": [{"bool": "missing"}]}]})",
         "no parameter 'missing'"},
        {R"({"parameters": [{"name": "n", "type": "string"}]})", "parameter 0 ('n'): unknown type 'string'"},
        {R"([1, 2, 3])", "expected an object"},
    };
    for (const auto& c : cases) {
        Json doc = Json::parse(kStar);
        Json patch = Json::parse(c.patch);
        // An object is merged into the valid document, while anything else, such as the array in
        // the last row, takes the place of the whole document.
        if (patch.is_object())
            doc.merge_patch(patch);
        else
            doc = patch;
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(doc, "Star.json", error), nullptr) << c.patch;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "error: " << error << "\nwanted: " << c.fragment;
        // rfind with position 0 matches only at the start, so this checks that the error begins
        // with the source name.
        EXPECT_EQ(error.rfind("Star.json", 0), 0u) << error;
    }
}

// Content check: every controller shipped under assets/animations/ loads.
TEST(AnimatorControllerJsonTest, ShippedControllersLoad) {
    // Relies on the resource root the process started with, which is why the fixture below has to
    // restore it after each of its tests.
    const auto shipped = Resources::List("animations");
    ASSERT_FALSE(shipped.empty()) << "no controller found under " << Resources::Root() << "/animations: nothing was checked";
    for (const std::string& path : shipped) {
        std::string error;
        EXPECT_NE(AnimatorController::Load(path, error), nullptr) << error;
    }
}

// Gives each test its own resource root with one valid and one broken controller file.
class AnimatorFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be read before SetRoot below, or TearDown would restore the temporary folder.
        oldRoot = Resources::Root();
        // One folder per test and process: ctest runs tests side by side.
        dir = std::filesystem::temp_directory_path() /
              ("dunefall_animator_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "animations");
        Write("animations/Star.json", kStar);
        // Cut off in the middle, so it already fails as JSON, before any controller rule is
        // checked.
        Write("animations/Bad.json", "{ \"states\": [ { \"name\": ");
        Resources::SetRoot(dir.string());
        // Both caches are emptied so that a path like animations/Star is read from this folder and
        // not answered with something loaded earlier.
        Resources::ClearCache();
        AnimatorController::ClearCache();
    }
    // GoogleTest calls this even when an ASSERT ended the test early, so the shared root and
    // caches do not leak into later tests.
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        Resources::ClearCache();
        AnimatorController::ClearCache();
        std::filesystem::remove_all(dir);
    }
    // The file is closed when the temporary stream dies at the end of the statement. The folder
    // part of rel must already exist, since ofstream does not create folders.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::string oldRoot;
    std::filesystem::path dir;
    // As a member it captures from before SetUp until after TearDown, so it covers the whole test
    // body.
    LogCapture cap;
};

TEST_F(AnimatorFilesTest, LoadsByPathAndReportsBrokenFiles) {
    std::string error;
    auto a = AnimatorController::Load("animations/Star", error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(AnimatorController::Load("animations/Star", error), a);  // cached

    EXPECT_EQ(AnimatorController::Load("animations/Bad", error), nullptr);
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_EQ(AnimatorController::Load("animations/Missing", error), nullptr);
    EXPECT_NE(error.find("animations/Missing"), std::string::npos) << error;

    Scene scene;
    Animator* anim = scene.CreateObject("star")->AddComponent<Animator>();
    // Unlike Load, which hands the error back as text, the component writes it to the log and
    // returns false. It is left without a controller, so the state name is empty.
    EXPECT_FALSE(anim->SetControllerPath("animations/Bad"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Bad.json"), 1);
    EXPECT_EQ(anim->CurrentStateName(), "");
    anim->SetTrigger("appear");  // no controller: a warning, not a crash
    scene.Frame(0.1f);
}

TEST_F(AnimatorFilesTest, TemplatesNameAControllerOrCarryOneInline) {
    // nlohmann turns a brace list of pairs that start with a string into an object, so Json::array
    // states outright where an array is meant.
    Json tmpl = {{"root",
                  {{"name", "Star"},
                   {"components", Json::array({{{"type", "Animator"}, {"controller", "animations/Star"}}})},
                   {"children", Json::array({{{"name", "Glow"}}})}}}};
    std::string error;
    auto t = Template::FromJson(tmpl, "Star template", error);
    ASSERT_NE(t, nullptr) << error;

    // The controller is embedded whole under "definition" instead of being named by path. This
    // object has no Glow child, so one track of the appear state finds nothing to move, and the
    // states must still play through.
    Json inlineTmpl = {
        {"root",
         {{"name", "Inline"},
          {"components",
           Json::array({{{"type", "Animator"}, {"unscaledTime", true}, {"definition", Json::parse(kStar)}}})}}}};
    auto t2 = Template::FromJson(inlineTmpl, "Inline template", error);
    ASSERT_NE(t2, nullptr) << error;

    Scene scene;
    GameObject* star = scene.Instantiate(*t);
    GameObject* copy = scene.Instantiate(*scene.Instantiate(*t2));  // a live copy goes through the fields again
    for (GameObject* g : {star, copy}) {
        Animator* a = g->GetComponent<Animator>();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->Controller(), nullptr);
        // By the time the loop reaches copy, the scene has already run 20 frames for star. It must
        // still be hidden, because a trigger set on one animator does not reach another.
        EXPECT_TRUE(a->IsInState("hidden"));
        // The transition from appear to finish requires this parameter, so its default of true is
        // what lets the playback below complete.
        EXPECT_TRUE(a->GetBool("Active 1"));
        int done = 0;
        a->OnEvent("done", [&] { ++done; });
        a->SetTrigger("appear");
        // 20 frames of 0.05 make 1 second, more than the 0.4 of appear plus the 0.2 of finish. The
        // event sits at the very end of finish and must fire once, not again in the frames after
        // it.
        for (int i = 0; i < 20; ++i) scene.Frame(0.05f);
        EXPECT_TRUE(a->IsInState("finish"));
        EXPECT_EQ(done, 1);
    }
    EXPECT_TRUE(copy->GetComponent<Animator>()->UnscaledTime());

    // A controller built in code and registered under a path survives copying.
    AnimatorControllerBuilder b("Spin");
    b.State("spin", 1.0f).Loop();
    auto spin = b.Build();
    // A controller made in code has no file, so the registered path is what lets the copy find it
    // again. The check compares pointers: the copy shares the controller.
    AnimatorController::Register("code/Spin", spin);
    GameObject* spinner = scene.CreateObject("spinner");
    spinner->AddComponent<Animator>()->SetController(spin);
    EXPECT_EQ(scene.Instantiate(*spinner)->GetComponent<Animator>()->Controller(), spin);

    Json bad = inlineTmpl;
    // Breaks the type of one field in the hidden state. The error has to name that state even
    // though the document is nested inside a template.
    bad["root"]["components"][0]["definition"]["states"][0]["loop"] = "yes";
    EXPECT_EQ(Template::FromJson(bad, "Bad template", error), nullptr);
    EXPECT_NE(error.find("state 'hidden'"), std::string::npos) << error;
    Json badPath = tmpl;
    // The named controller file is loaded while the template is parsed, so the failure shows up
    // here, before any object is created.
    badPath["root"]["components"][0]["controller"] = "animations/Bad";
    EXPECT_EQ(Template::FromJson(badPath, "Bad path template", error), nullptr);
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace df
