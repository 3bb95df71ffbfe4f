/*
 * Checks how JSON text becomes a template, how a template or a live object is copied into a scene,
 * and how templates are found under a resource root. A test component is registered under a type
 * name so that JSON can create it and fill its fields. Small trees go from text through Parse to
 * Scene::Instantiate, and the checks then read the fields of the copies. Tests that need files
 * write them to a temporary folder and make it the resource root. That root is shared by the whole
 * process, so they put the old one back before deleting the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {
namespace {

// A nested value for the bands list. Its field names are also the JSON keys, and they turn up in
// error paths such as "TestPointer.bands: [0]: from".
struct Band {
    float from = 0;
    float to = 0;
    static void Describe(FieldList<Band>& f) { f("from", &Band::from)("to", &Band::to); }
};

// The component that the JSON in these tests creates as "TestPointer". Fields that the JSON leaves
// out keep the initial values given here, and a key that Describe does not list is rejected as an
// unknown field.
class Pointer : public Component {
public:
    Handle<GameObject> target;
    // Written in JSON with the same "ref" form as target, but the object it names must also carry
    // a Pointer, otherwise parsing fails with "reference to a missing component".
    Handle<Pointer> peer;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Color tint;
    std::vector<Band> bands;
    // Names another template by path. The name is checked while the owning template is parsed, so
    // a wrong path fails there and not when something is spawned.
    TemplateRef spawn;
    // False means either that Awake has not run or that it ran while target was empty.
    bool awokeWithTarget = false;
    void Awake() override { awokeWithTarget = static_cast<bool>(target); }
    static void Describe(FieldList<Pointer>& f) {
        f("target", &Pointer::target)("peer", &Pointer::peer)("count", &Pointer::count)("speed", &Pointer::speed);
        f("label", &Pointer::label)("tint", &Pointer::tint)("bands", &Pointer::bands)("spawn", &Pointer::spawn);
    }
};
// Runs during static initialization, so the type name is known before the first test parses any
// JSON. The name must match the "type" values and the expected error messages below.
const ComponentRegistration<Pointer> kPointer("TestPointer", &Pointer::Describe);

// A comes before B in the text, so its references name an object that has not been read yet at
// that point. ResourcesTest also writes this text to disk as a valid file.
const char* kTree = R"({
  "note": "two children, A points at B",
  "root": { "name": "Root", "children": [
    { "name": "A", "position": [1, 2, 0], "components": [
      { "type": "TestPointer", "target": {"ref": "B"}, "peer": {"ref": "B"}, "count": 3, "label": "hi",
        "tint": "#ff0000", "bands": [{"from": 1, "to": 2}] } ] },
    { "name": "B", "active": false, "components": [ { "type": "TestPointer", "speed": 2.5 } ] }
  ] }
})";

// Returns null and fills error on failure. "Tests/Tree" serves as the source name that begins the
// error messages, and the expected messages in the broken cases rely on it.
std::shared_ptr<Template> Parse(const std::string& text, std::string& error) {
    return Template::FromText(text, "Tests/Tree", error);
}

TEST(TemplateTest, CopyRemapsReferencesInsideTheCopy) {
    std::string error;
    auto t = Parse(kTree, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->Note(), "two children, A points at B");
    Scene scene;
    GameObject* first = scene.Instantiate(*t, {10, 0, 0}, Quat::Identity());
    // The second copy shows that references are resolved per copy: its A must point at its own B,
    // not at the B of the first copy.
    GameObject* second = scene.Instantiate(*t);
    ASSERT_TRUE(first && second);
    auto* a1 = first->GetTransform().Find("A")->GetGameObject().GetComponent<Pointer>();
    auto* a2 = second->GetTransform().Find("A")->GetGameObject().GetComponent<Pointer>();
    // Find also returns inactive children, which this test needs because B is created inactive.
    GameObject* b1 = &first->GetTransform().Find("B")->GetGameObject();
    EXPECT_EQ(a1->target.Get(), b1);
    EXPECT_EQ(a1->peer.Get(), b1->GetComponent<Pointer>());
    EXPECT_EQ(a2->target.Get(), &second->GetTransform().Find("B")->GetGameObject());
    EXPECT_TRUE(a1->awokeWithTarget);  // fields are set before Awake
    EXPECT_EQ(a1->count, 3);
    EXPECT_EQ(a1->label, "hi");
    EXPECT_EQ(a1->tint, Color::Hex(0xff0000));
    ASSERT_EQ(a1->bands.size(), 1u);
    EXPECT_EQ(a1->bands[0].to, 2.0f);
    // The root was placed at x = 10 without rotation and A sits at local x = 1, so its world x is
    // 10 + 1 = 11.
    EXPECT_NEAR(a1->GetTransform().Position().x, 11.0f, 1e-5);
    // The inactive child stays inactive and was not woken.
    EXPECT_FALSE(b1->ActiveSelf());
    EXPECT_FALSE(b1->GetComponent<Pointer>()->awokeWithTarget);
    EXPECT_EQ(b1->GetComponent<Pointer>()->speed, 2.5f);
}

TEST(TemplateTest, LiveCopyKeepsOutsideReferencesAndRemapsInside) {
    Scene scene;
    GameObject* outside = scene.CreateObject("Outside");
    GameObject* root = scene.CreateObject("Root");
    GameObject* a = scene.CreateObject("A", &root->GetTransform());
    GameObject* b = scene.CreateObject("B", &root->GetTransform());
    auto* pa = a->AddComponent<Pointer>();
    pa->target = b;
    auto* pb = b->AddComponent<Pointer>();
    // This target lies outside the copied subtree, so the copy has no counterpart for it and must
    // keep pointing at the original object. The target of A lies inside and has to move to the
    // copied B.
    pb->target = outside;
    pb->count = 7;
    GameObject* copy = scene.Instantiate(*root);
    ASSERT_TRUE(copy);
    auto* ca = copy->GetTransform().Find("A")->GetGameObject().GetComponent<Pointer>();
    auto* cb = copy->GetTransform().Find("B")->GetGameObject().GetComponent<Pointer>();
    EXPECT_EQ(ca->target.Get(), &cb->GetGameObject());
    EXPECT_EQ(cb->target.Get(), outside);
    EXPECT_EQ(cb->count, 7);
}

TEST(TemplateTest, BrokenTemplatesNameFileObjectAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are fragments of the full error, so a row can leave out the leading source name.
    // Object paths start at the root's name, as in R/C for child C of R.
    const Case cases[] = {
        {R"({"root": {"name": "R", "children": [{"name": "C", "components": [{"type": "NoSuchThing"}]}]}})",
         "Tests/Tree: R/C: unknown component 'NoSuchThing'"},
        {R"({"root": {"name": "R", "components": [{"type": "TestPointer", "count": "three"}]}})",
         "Tests/Tree: R: TestPointer.count: expected an integer"},
        {R"({"root": {"name": "R", "components": [{"type": "TestPointer", "target": {"ref": "Missing"}}]}})",
         "Tests/Tree: R: TestPointer.target: reference to nothing"},
        {R"({"root": {"name": "R", "components": [{"type": "TestPointer", "peer": {"ref": ""}}], "children": [{"name": "X"}]}})",
         ""},  // a reference to the root itself is fine
        {R"({"root": {"name": "R", "children": [{"name": "X"}], "components": [{"type": "TestPointer", "peer": {"ref": "X"}}]}})",
         "TestPointer.peer: reference to a missing component"},
        {R"({"root": {"name": "R", "components": [{"type": "TestPointer", "bogus": 1}]}})",
         "R: TestPointer.bogus: unknown field"},
        {R"({"root": {"name": "R", "components": [{"type": "TestPointer", "spawn": "Nowhere/Nothing"}]}})",
         "TestPointer.spawn: template 'Nowhere/Nothing' not found"},
        {R"({"root": {"name": "R", "components": [{"type": "TestPointer", "bands": [{"from": "x"}]}]}})",
         "TestPointer.bands: [0]: from: expected a number"},
        {R"({"root": {"name": "R", "layer": 40}})", "R: layer"},
        {R"({"root": {"components": []}})", "object without a \"name\""},
        {R"({"root": )", "Tests/Tree: not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto t = Parse(c.text, error);
        // A row without a message is a case that has to parse, so it is checked for success and
        // the error text matters only when it fails.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(t) << c.text << " -> " << error;
            continue;
        }
        EXPECT_FALSE(t) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(TemplateTest, ANodeCanStandForACopyOfAnotherTemplateFileWithOverrides) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time from sharing a folder.
    fs::path dir = fs::temp_directory_path() / ("dunefall-include-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Devices");
    // A device whose root points at its child, and a pair that includes it twice.
    std::ofstream(dir / "Devices" / "Gizmo.json") << R"({"root": {"name": "Gizmo", "components": [
        {"type": "TestPointer", "target": {"ref": "Arm"}, "peer": {"ref": "Arm"}, "count": 1, "label": "stock"}],
        "children": [{"name": "Arm", "position": [0, 1, 0], "components": [{"type": "TestPointer", "peer": {"ref": ""}}]}]}})";
    // Left takes Gizmo as it is apart from its position, while Right overrides fields, moves the
    // existing Arm and adds a child. The stream is a temporary, so the file is flushed and closed
    // at the end of the statement, before anything reads it.
    std::ofstream(dir / "Devices" / "Pair.json") << R"({"root": {"name": "Pair", "children": [
        {"name": "Left", "template": "Devices/Gizmo", "position": [-1, 0, 0]},
        {"name": "Right", "template": "Devices/Gizmo", "position": [1, 0, 0],
         "components": [{"type": "TestPointer", "count": 7, "target": {"ref": "Left/Arm"}}],
         "children": [{"name": "Arm", "position": [0, 3, 0]}, {"name": "Extra"}]}]}})";
    // A template that names itself, used below to check that parsing stops with an error instead
    // of recursing without end.
    std::ofstream(dir / "Devices" / "Loop.json") << R"({"root": {"name": "L", "template": "Devices/Loop"}})";
    std::string previous = Resources::Root();
    Resources::SetRoot(dir.string());
    {
        std::string error;
        // Pair is itself included under the name Both, so references have to survive two levels of
        // inclusion.
        auto t = Parse(R"({"root": {"name": "Level", "children": [{"name": "Both", "template": "Devices/Pair"}]}})", error);
        ASSERT_TRUE(t) << error;
        Scene scene;
        GameObject* level = scene.Instantiate(*t);
        ASSERT_TRUE(level->GetTransform().Find("Both/Left") && level->GetTransform().Find("Both/Right"));
        GameObject* left = &level->GetTransform().Find("Both/Left")->GetGameObject();
        GameObject* right = &level->GetTransform().Find("Both/Right")->GetGameObject();
        auto* l = left->GetComponent<Pointer>();
        auto* r = right->GetComponent<Pointer>();
        // Gizmo refers to "Arm" relative to its own root. Left stands in for that root, so the
        // reference ends at Both/Left/Arm.
        EXPECT_EQ(l->target.Get(), &level->GetTransform().Find("Both/Left/Arm")->GetGameObject()) << "its own arm";
        EXPECT_EQ(l->count, 1);
        EXPECT_EQ(r->count, 7) << "the node's field wins";
        EXPECT_EQ(r->label, "stock") << "fields it does not name stay";
        // A reference written on the including node starts at the root of the file it is written
        // in. "Left/Arm" in Pair.json therefore leads from Both to Both/Left/Arm, although the
        // component sits on Right.
        EXPECT_EQ(r->target.Get(), &level->GetTransform().Find("Both/Left/Arm")->GetGameObject()) << "its own refs are the node's";
        EXPECT_EQ(r->peer.Get(), right->GetTransform().Find("Arm")->GetGameObject().GetComponent<Pointer>())
            << "included refs start at the node";
        // The node's component has the same type as the included one, so its fields are laid over
        // that one: count changes from 1 to 7 and label stays.
        EXPECT_EQ(right->GetComponents<Pointer>().size(), 1u) << "merged, not added";
        // Children are matched by name. The Arm listed under Right changes the included Arm from y
        // = 1 to y = 3 instead of adding a second one, and Extra has no match, so it is added.
        EXPECT_FLOAT_EQ(right->GetTransform().Find("Arm")->LocalPosition().y, 3.0f);
        EXPECT_NE(right->GetTransform().Find("Extra"), nullptr);
        // The included Arm refers back to the root of Gizmo, which is the Right node here, so it
        // finds the merged component.
        EXPECT_EQ(right->GetTransform().Find("Arm")->GetGameObject().GetComponent<Pointer>()->peer.Get(), r);
        EXPECT_FLOAT_EQ(right->GetTransform().LocalPosition().x, 1.0f);

        auto missing = Parse(R"({"root": {"name": "R", "children": [{"name": "X", "template": "Devices/None"}]}})", error);
        EXPECT_FALSE(missing);
        EXPECT_NE(error.find("R/X: template 'Devices/None' not found"), std::string::npos) << error;
        auto loop = Parse(R"({"root": {"name": "R", "children": [{"name": "X", "template": "Devices/Loop"}]}})", error);
        EXPECT_FALSE(loop);
        EXPECT_NE(error.find("includes itself"), std::string::npos) << error;

        // An included file is read once; a changed one is read again after the cache is cleared.
        std::ofstream(dir / "Devices" / "Gizmo.json") << R"({"root": {"name": "Gizmo", "components": [
            {"type": "TestPointer", "count": 5}]}})";
        // Without this the next parse would still see the earlier Gizmo, whose count is 1.
        Resources::ClearCache();
        auto again = Parse(R"({"root": {"name": "Level", "children": [{"name": "G", "template": "Devices/Gizmo"}]}})", error);
        ASSERT_TRUE(again) << error;
        GameObject* g = scene.Instantiate(*again);
        EXPECT_EQ(g->GetTransform().Find("G")->GetGameObject().GetComponent<Pointer>()->count, 5);
    }
    Resources::SetRoot(previous);
    fs::remove_all(dir);
}

TEST(ResourcesTest, MissingAndBrokenResourcesAreReportedNotFatal) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("dunefall-res-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Levels");
    // The temporary stream closes the file at the end of the statement, so Load sees the complete
    // text.
    std::ofstream(dir / "Levels" / "Good.json") << kTree;
    std::ofstream(dir / "Levels" / "Broken.json") << R"({"root": {"name": "R", "components": [{"type": "Nope"}]}})";
    std::string previous = Resources::Root();
    Resources::SetRoot(dir.string());
    {
        LogCapture log;
        EXPECT_TRUE(Resources::Load("Levels/Good"));
        // Compares pointers, so both calls must return the same object and not two equal ones.
        EXPECT_EQ(Resources::Load("Levels/Good"), Resources::Load("Levels/Good"));  // cached
        EXPECT_FALSE(Resources::Load("Levels/Missing"));
        // Counts exactly one entry, so a failed load must neither stay silent nor report the same
        // problem twice.
        EXPECT_EQ(log.Count(LogLevel::Error, "Resource not found: Levels/Missing"), 1);
        EXPECT_FALSE(Resources::Load("Levels/Broken"));
        EXPECT_EQ(log.Count(LogLevel::Error, "Levels/Broken: R: unknown component 'Nope'"), 1);
        // The list comes from the files on disk, without their extension and in sorted order.
        // Broken is included although it does not load.
        EXPECT_EQ(Resources::List("Levels"), (std::vector<std::string>{"Levels/Broken", "Levels/Good"}));
    }
    Resources::SetRoot(previous);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace df
