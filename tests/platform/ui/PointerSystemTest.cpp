/*
 * Feeds made-up finger events through the input system and checks what reaches UI controls and
 * world objects. A gesture is a run of steps: an event is queued with Feed, then a scene frame
 * lets the pointer system hit-test it and call the hooks of the target. The fixture holds the
 * scene, and its helpers do both steps, so asserts can follow straight after. Canvases in the
 * tests use constant pixel size on a 1000x1000 screen, so rect sizes read as pixels, y points up
 * and centred controls sit around {500, 500}.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/PointerSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace df {
namespace {

// Records the pointer hooks its object receives.
class PointerRecorder : public Component {
public:
    // Hook names in order of arrival, so a test can compare the whole sequence and not just
    // counts.
    std::vector<std::string> calls;
    // Sum of the drag deltas, which shows whether movement made before the drag began was lost.
    Vec2 dragTotal;
    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { calls.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        calls.push_back("drag");
        dragTotal += e.delta;
    }
    void OnEndDrag(const PointerEventData&) override { calls.push_back("end"); }
};

class PointerSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        pointer = &scene.GetSystem<PointerSystem>();
        input = &scene.GetSystem<InputSystem>();
        input->SetScreenSize({1000, 1000});
        canvas = UiBuilder::CreateCanvas(scene);
        // One canvas unit is one pixel here, so a centred 200x100 button covers x 400 to 600 and y
        // 450 to 550.
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    }
    // Queues one event and runs one frame, so successive calls land in separate frames. An event
    // that is fed without a frame stays unprocessed.
    void Touch(InputEvent::Kind kind, Vec2 p, int finger = 0) {
        input->Feed({kind, finger, p});
        scene.Frame(0.02f);
    }
    void Down(Vec2 p, int finger = 0) { Touch(InputEvent::Kind::FingerDown, p, finger); }
    void MoveTo(Vec2 p, int finger = 0) { Touch(InputEvent::Kind::FingerMove, p, finger); }
    void Up(Vec2 p, int finger = 0) { Touch(InputEvent::Kind::FingerUp, p, finger); }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }

    Scene scene;
    PointerSystem* pointer = nullptr;
    InputSystem* input = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(PointerSystemTest, ButtonClicksOnPressAndReleaseWithoutDrag) {
    int clicks = 0;
    Button* button = UiBuilder::Button(canvas, UiRect::Centered({200, 100}), "Play", Color::White(), [&] { ++clicks; });
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);

    // Held: pressed and tinted, no click until released.
    Down({520, 510});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetGameObject().GetComponent<Image>()->tint, button->pressedColor);
    MoveTo({525, 512});  // within the drag threshold
    EXPECT_EQ(clicks, 1);
    Up({525, 512});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->IsPressed());

    // Press, drag off, release: no click.
    Down({500, 500});
    // {800, 800} is both outside the button and far beyond the drag threshold.
    MoveTo({800, 800});
    Up({800, 800});
    EXPECT_EQ(clicks, 2);

    // Press, drag away and back beyond the threshold: still a drag, no click.
    Down({500, 500});
    // x 560 is still inside the button, whose right edge is at 600, so it is the 60 px of travel
    // that cancels the click, not leaving the rect.
    MoveTo({560, 500});
    MoveTo({500, 500});
    Up({500, 500});
    EXPECT_EQ(clicks, 2);

    // Down and up within one frame count as a tap: pressed in that frame, released in the next.
    input->Feed({InputEvent::Kind::FingerDown, 0, {500, 500}});
    input->Feed({InputEvent::Kind::FingerUp, 0, {500, 500}});
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    EXPECT_EQ(clicks, 3);

    // Pressing outside and releasing on the button is no click either.
    Down({100, 100});
    Up({500, 500});
    EXPECT_EQ(clicks, 3);
}

// A disabled control must still take the hit, or a tap on it would fall through to whatever lies
// behind.
TEST_F(PointerSystemTest, NonInteractableControlsBlockButDoNotClick) {
    int clicks = 0;
    Button* button = UiBuilder::Button(canvas, UiRect::Centered({200, 100}), "", Color::White(), [&] { ++clicks; });
    button->SetInteractable(false);
    EXPECT_TRUE(pointer->IsPointerOverUi({500, 500}));
    Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->GetGameObject().GetComponent<Image>()->tint, button->disabledColor);

    button->SetInteractable(true);
    // The button's own flag is true again, so the group on the same object is what blocks this
    // tap. Only the tap after re-enabling counts, which shows that earlier ones were dropped and
    // not held back.
    auto* group = button->GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({500, 500});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerSystemTest, RaycastHonoursTargetsGroupsOrderAndTheWorld) {
    Image* back = UiBuilder::Image(canvas, UiRect::Centered({400, 400}), Color::White(), "Back");
    Image* front = UiBuilder::Image(canvas, UiRect::Centered({100, 100}), Color::White(), "Front");
    // Back covers 300 to 700 and Front 450 to 550 on both axes. The centre lies in both and goes
    // to the later sibling; x 650 lies in Back alone.
    EXPECT_EQ(pointer->RaycastUi({500, 500}), &front->GetGameObject());
    EXPECT_EQ(pointer->RaycastUi({650, 500}), &back->GetGameObject());
    EXPECT_FALSE(pointer->IsPointerOverUi({900, 900}));

    front->raycastTarget = false;
    EXPECT_EQ(pointer->RaycastUi({500, 500}), &back->GetGameObject());
    front->raycastTarget = true;

    // A group that does not block lets hits through to what is below.
    auto* group = front->GetGameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(pointer->RaycastUi({500, 500}), &back->GetGameObject());
    back->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(pointer->IsPointerOverUi({500, 500}));

    // Then the world answers.
    GameObject* ball = scene.CreateObject("Ball");
    // The ball exists, but with no hit tester set the pointer system has no way to find world
    // objects.
    EXPECT_FALSE(pointer->IsOverAnything({500, 500}));
    // Stands in for a scene query: points left of x 600 hit the ball, others nothing. It gets its
    // turn here because neither image blocks any more.
    pointer->SetWorldHitTester([&](Vec2 p, const std::optional<Vec2>&) { return p.x < 600 ? ball : nullptr; });
    EXPECT_TRUE(pointer->IsOverAnything({500, 500}));
    bool overUi = true;
    EXPECT_EQ(pointer->Raycast({500, 500}, &overUi), ball);
    EXPECT_FALSE(overUi);
    EXPECT_FALSE(pointer->IsOverAnything({900, 900}));

    // A higher canvas is tested first.
    group->blocksRaycasts = true;
    Canvas* popup = UiBuilder::CreateCanvas(scene, "Popup", {1080, 1920}, 0.5f, 5);
    popup->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // The cover is drawn in the clear colour and still takes the hit, so hits do not depend on
    // what is visible.
    Image* cover = UiBuilder::Image(popup, UiRect::Fill(), Color::Clear(), "Cover");
    EXPECT_EQ(pointer->RaycastUi({500, 500}), &cover->GetGameObject());
    popup->GetGameObject().SetActive(false);
    EXPECT_EQ(pointer->RaycastUi({500, 500}), &front->GetGameObject());
}

TEST_F(PointerSystemTest, WorldObjectsGetPressDragAndReleasePerFinger) {
    GameObject* sand = scene.CreateObject("Sand");
    auto* rec = sand->AddComponent<PointerRecorder>();
    UiBuilder::Image(canvas, UiRect::At({0, 1}, {200, 200}), Color::White(), "Pause");
    // The tester answers with the sand at any point, so UI alone can keep a finger away from it.
    pointer->SetWorldHitTester([&](Vec2, const std::optional<Vec2>&) { return sand; });

    Down({500, 500});
    EXPECT_EQ(pointer->PressedObject(0), sand);
    EXPECT_FALSE(pointer->IsPressOverUi(0));
    MoveTo({500, 530});
    MoveTo({500, 560});
    Down({100, 950}, 1);  // a second finger lands on the UI and does not reach the sand
    EXPECT_TRUE(pointer->IsPressOverUi(1));
    EXPECT_EQ(pointer->PressedObject(1), nullptr);
    Up({500, 560});
    Up({100, 950}, 1);
    // The first move yields both begin and drag, the second another drag. On release, up comes
    // before end, and there is no click because the press became a drag.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    // Two moves of 30 px add up to 60, so the move that crosses the threshold is reported in full.
    EXPECT_EQ(rec->dragTotal, (Vec2{0, 60}));

    // A destroyed target gets nothing more and nothing breaks.
    rec->calls.clear();
    Down({500, 500});
    // The recorder goes with its object, so rec must not be read after this line.
    GameObject::DestroyImmediate(sand);
    // The tester captured the sand pointer, which now dangles; it must be cleared before the next
    // frame can call it.
    pointer->SetWorldHitTester({});
    MoveTo({500, 600});
    Up({500, 600});
    EXPECT_EQ(pointer->PressedObject(0), nullptr);
}

TEST_F(PointerSystemTest, SliderFollowsPressAndDrag) {
    // Track from x 300 to 700 on screen.
    Slider* slider = UiBuilder::Slider(canvas, UiRect::Centered({400, 40}), 0, 10, 2);
    std::vector<float> seen;
    slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(slider->Value(), 2.0f);

    Down({400, 500});
    // A press alone moves the value: (400 - 300) / 400 of the range 0 to 10 is 2.5.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4f);
    MoveTo({600, 510});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4f);
    MoveTo({900, 510});  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
    Up({900, 510});
    // One call for each of the three changes. The release at the same x adds none.
    EXPECT_EQ(seen.size(), 3u);

    // The fill and handle follow the value.
    slider->wholeNumbers = true;
    // 3.4 rounds to 3, so the fill is 3/10 of 400 px, or 120, and the handle sits at 300 + 120 =
    // 420.
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_NEAR(slider->fillRect->ScreenRect().width, 120.0f, 1e-3f);
    EXPECT_NEAR(slider->handleRect->ScreenRect().Center().x, 420.0f, 1e-3f);
}

TEST_F(PointerSystemTest, ToggleFlipsOnClick) {
    Toggle* toggle = UiBuilder::Toggle(canvas, UiRect::Centered({80, 80}), false);
    std::vector<bool> seen;
    toggle->onValueChanged.Add([&](bool on) { seen.push_back(on); });
    scene.Frame(0.02f);
    // The graphic is the check mark; the toggle shows its state by enabling or disabling that
    // image.
    Image* check = toggle->graphic->GetGameObject().GetComponent<Image>();
    EXPECT_FALSE(check->Enabled());
    Tap({500, 500});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    Tap({500, 500});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(PointerSystemTest, ScrollViewTakesDragsFromItsItemsAndClampsContent) {
    ScrollRect* scroll = UiBuilder::ScrollView(canvas, UiRect::Centered({400, 400}));
    // Without inertia the content stays where the finger left it, so the positions below can be
    // exact.
    scroll->inertia = false;
    RectTransform* content = scroll->content.Get();
    auto* list = content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    int clicks = 0;
    for (int i = 0; i < 10; ++i)
        UiBuilder::Button(list, UiRect::Centered({400, 100}), "", Color::White(), [&] { ++clicks; });
    // The list must be laid out before the content height is read: ten items of 100 give 1000,
    // which leaves 600 to scroll in a 400 px viewport.
    canvas->UpdateLayout();
    EXPECT_NEAR(content->ScreenRect().height, 1000.0f, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-4f);  // top shown

    // Drag the first item up by 250 px: the content follows, the item is not clicked.
    Down({500, 650});
    MoveTo({500, 700});
    MoveTo({500, 900});
    Up({500, 900});
    EXPECT_EQ(clicks, 0);
    Rect c = content->ScreenRect();
    EXPECT_NEAR(c.y + c.height, 700 + 250, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f - 250.0f / 600.0f, 1e-4f);

    // Dragging far past the end stops at the bottom.
    Down({500, 500});
    // Another 490 px would make 740 in total, but the range ends at 600, where the bottom of the
    // content meets the viewport bottom at y 300.
    MoveTo({500, 990});
    Up({500, 990});
    EXPECT_NEAR(content->ScreenRect().y, 300.0f, 1e-3f);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.0f, 1e-4f);

    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->ScreenRect().y + content->ScreenRect().height, 700.0f, 1e-3f);

    // Items outside the viewport are clipped away from hits; a tap on a visible one clicks.
    EXPECT_FALSE(pointer->IsPointerOverUi({500, 250}));
    Tap({500, 650});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerSystemTest, ScrollViewCoastsWithInertia) {
    ScrollRect* scroll = UiBuilder::ScrollView(canvas, UiRect::Centered({400, 400}));
    auto* list = scroll->content->GetGameObject().AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < 20; ++i) UiBuilder::Image(list, UiRect::Centered({400, 100}));
    canvas->UpdateLayout();
    Down({500, 500});
    MoveTo({500, 520});
    MoveTo({500, 560});
    Up({500, 560});
    // Sampled after the release frame, so further upward movement comes from coasting and not from
    // the finger.
    float atRelease = scroll->content->ScreenRect().y;
    for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
    float later = scroll->content->ScreenRect().y;
    EXPECT_GT(later, atRelease);
    // Six more seconds of frames. The velocity has to end at zero, not just become small.
    for (int i = 0; i < 300; ++i) scene.Frame(0.02f);
    EXPECT_EQ(scroll->Velocity(), (Vec2{}));
}

}  // namespace
}  // namespace df
