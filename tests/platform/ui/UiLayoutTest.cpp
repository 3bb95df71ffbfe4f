/*
 * Checks where rects end up on screen after anchors, canvas scale, safe area and layout groups
 * have had their say. Rects are compared in screen pixels with the origin at the bottom left and y
 * up, so distances from the top are written as height minus something. Plain anchored rects can be
 * read at once, while the safe area and the groups are given an explicit layout pass before their
 * results are read. The anchoring test runs on four screen shapes; the others fix one screen.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace df {
namespace {

// x and y are the lower-left corner. The default tolerance of a twentieth of a pixel absorbs
// rounding from scales that are not exact in binary.
void ExpectRect(const Rect& r, float x, float y, float w, float h, float tol = 0.05f) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}

struct Screen {
    // Becomes part of the test name, where GoogleTest accepts just letters, digits and underscores
    // and wants no duplicates; hence 19_5 for 19.5.
    const char* name;
    Vec2 size;
};

class UiLayoutAcrossScreens : public ::testing::TestWithParam<Screen> {};

// One layout, three phone shapes: corners stay in corners, stretched panels fill, the centred
// dialog stays centred and on screen.
TEST_P(UiLayoutAcrossScreens, AnchoredElementsKeepTheirPlaces) {
    Scene scene;
    Vec2 screen = GetParam().size;
    // Set before the canvas is made, which then takes its size from the scene without a
    // SetScreenSize call.
    scene.GetSystem<InputSystem>().SetScreenSize(screen);
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Canvas", {1080, 1920}, 0.5f);
    // Expected values below are canvas units times this factor, so one set of asserts serves all
    // the screens. On 1080x2340 it is sqrt(1 * 2340 / 1920), about 1.10.
    float s = canvas->ScaleFactor();
    EXPECT_GT(s, 0.0f);

    RectTransform* topLeft = UiBuilder::Panel(canvas, UiRect::At({0, 1}, {200, 100}, {20, -20}));
    RectTransform* bottomRight = UiBuilder::Panel(canvas, UiRect::At({1, 0}, {150, 150}, {-30, 30}));
    RectTransform* backdrop = UiBuilder::Panel(canvas, UiRect::Fill());
    RectTransform* bar = UiBuilder::Panel(canvas, UiRect::TopBar(160));
    RectTransform* dialog = UiBuilder::Panel(canvas, UiRect::Centered({900, 700}));

    // The top edge is 20 units below the screen top and the panel is 100 high, so its bottom is
    // 120 units down.
    ExpectRect(topLeft->ScreenRect(), 20 * s, screen.y - 120 * s, 200 * s, 100 * s);
    // 30 units of margin plus 150 of width put the left edge 180 units from the right side.
    ExpectRect(bottomRight->ScreenRect(), screen.x - 180 * s, 30 * s, 150 * s, 150 * s);
    ExpectRect(backdrop->ScreenRect(), 0, 0, screen.x, screen.y);
    ExpectRect(bar->ScreenRect(), 0, screen.y - 160 * s, screen.x, 160 * s);
    Rect d = dialog->ScreenRect();
    EXPECT_NEAR(d.Center().x, screen.x / 2, 0.05f);
    EXPECT_NEAR(d.Center().y, screen.y / 2, 0.05f);
    EXPECT_GE(d.x, 0.0f);
    EXPECT_LE(d.x + d.width, screen.x + 0.05f);
    // One factor scales both axes, so the dialog keeps its shape on any of these screens.
    EXPECT_NEAR(d.width / d.height, 900.0f / 700.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Phones, UiLayoutAcrossScreens,
                         ::testing::Values(Screen{"Ratio9x16", {1080, 1920}}, Screen{"Ratio9x19_5", {1080, 2340}},
                                           Screen{"Ratio3x4", {1536, 2048}}, Screen{"SmallWindow", {540, 960}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(UiLayout, CanvasScaleBlendsWidthAndHeight) {
    Scene scene;
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Canvas", {1000, 2000}, 0.0f);
    // Half the reference width at the full reference height, so the two ratios are 0.5 and 1 and
    // the match setting decides between them.
    canvas->SetScreenSize({500, 2000});
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);  // match width
    canvas->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);  // match height
    canvas->matchWidthOrHeight = 0.5f;
    // The blend is geometric: sqrt(0.5 * 1) is about 0.707, where a plain average would give 0.75.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(0.5f), 1e-5f);
    // Canvas size is the screen size divided by the scale, so a smaller scale gives more units:
    // about 2828 here.
    EXPECT_NEAR(canvas->Size().y, 2000 / std::sqrt(0.5f), 0.01f);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScale = 2.0f;
    EXPECT_FLOAT_EQ(canvas->Size().x, 250.0f);
}

TEST(UiLayout, ScreenPointToLocalPointFollowsPivotScaleAndRotation) {
    Scene scene;
    Canvas* canvas = UiBuilder::CreateCanvas(scene);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->SetScreenSize({1000, 1000});
    RectTransform* rt = UiBuilder::Panel(canvas, UiRect::Centered({200, 100}));
    // Doubled to 400x200 and then turned by 90 degrees, the panel covers 200 px across and 400 px
    // up, around {500, 500}.
    rt->GetTransform().SetLocalScale({2, 2, 1});
    rt->GetTransform().SetLocalEulerAngles({0, 0, 90});
    Vec2 local;
    ASSERT_TRUE(rt->ScreenPointToLocalPoint({500, 700}, local));  // 200 px above the centre
    EXPECT_NEAR(local.x, 100.0f, 1e-3f);                        // rotated: local +x points up
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // 190 px up is local x 95, just within the half width of 100.
    EXPECT_TRUE(rt->ContainsScreenPoint({500, 690}));
    EXPECT_FALSE(rt->ContainsScreenPoint({700, 500}));  // 200 px right is local y = -100, outside
    ExpectRect(rt->ScreenRect(), 400, 300, 200, 400, 0.01f);

    // A zero scale cannot be inverted, so no local point exists and the call reports failure.
    rt->GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({500, 500}, local));
}

TEST(UiLayout, SafeAreaInsetsChildrenBelowANotch) {
    Scene scene;
    UiSystem& ui = scene.GetSystem<UiSystem>();
    ui.SetScreenSize({1080, 2340});
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "Canvas", {1080, 1920}, 0.5f);
    RectTransform* safe = UiBuilder::Panel(canvas, UiRect::Fill(), "Safe");
    safe->GetGameObject().AddComponent<SafeArea>();
    RectTransform* header = UiBuilder::Panel(safe, UiRect::TopBar(100));

    canvas->UpdateLayout();
    ExpectRect(safe->ScreenRect(), 0, 0, 1080, 2340);  // desktop: the whole screen

    // The last two values are the top and bottom insets. They count in screen pixels, not canvas
    // units, since the expected rect uses them without the scale.
    ui.SetSafeAreaInsets(0, 0, 132, 60);
    canvas->UpdateLayout();
    ExpectRect(safe->ScreenRect(), 0, 60, 1080, 2340 - 192);
    Rect h = header->ScreenRect();
    // The header is anchored to the safe panel and not to the canvas, so its top edge drops to
    // 2208 with it.
    EXPECT_NEAR(h.y + h.height, 2340 - 132, 0.05f);
}

TEST(UiLayout, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
    Scene scene;
    Canvas* canvas = UiBuilder::CreateCanvas(scene);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->SetScreenSize({1000, 1000});
    VerticalLayoutGroup* group = UiBuilder::VerticalGroup(canvas, UiRect::At({0, 0}, {400, 600}), 10);
    // The third value is the top padding; the first two take 20 off either side.
    group->padding = {20, 20, 30, 0};
    group->childAlignment = TextAnchor::UpperCenter;
    RectTransform* a = UiBuilder::Panel(group, UiRect::Centered({100, 50}), "A");
    RectTransform* b = UiBuilder::Panel(group, UiRect::Centered({200, 80}), "B");
    RectTransform* hidden = UiBuilder::Panel(group, UiRect::Centered({200, 80}), "Hidden");
    hidden->GetGameObject().SetActive(false);
    RectTransform* ignored = UiBuilder::Panel(group, UiRect::At({0, 0}, {10, 10}), "Ignored");
    ignored->GetGameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    group->ForceRebuildLayout();

    // Centred across: (400 - 100) / 2 = 150. The first child starts below the top padding, so its
    // bottom is at 520.
    ExpectRect(a->ScreenRect(), 150, 600 - 30 - 50, 100, 50);
    // The hidden and ignored panels take neither height nor spacing.
    ExpectRect(b->ScreenRect(), 100, 600 - 30 - 50 - 10 - 80, 200, 80);
    // An ignored child keeps the place its own anchors give it.
    ExpectRect(ignored->ScreenRect(), 0, 0, 10, 10);
    EXPECT_NEAR(group->PreferredSize().y, 30 + 50 + 10 + 80, 1e-3f);

    // Controlled and expanded widths fill the inner width.
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->ForceRebuildLayout();
    // 400 minus 20 on both sides is 360. The height is not controlled, so the vertical position
    // stays as before.
    ExpectRect(b->ScreenRect(), 20, 600 - 30 - 50 - 10 - 80, 360, 80);
}

TEST(UiLayout, GridFillsRowsAndWraps) {
    Scene scene;
    Canvas* canvas = UiBuilder::CreateCanvas(scene);
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->SetScreenSize({1000, 1000});
    GridLayoutGroup* grid = UiBuilder::Grid(canvas, UiRect::At({0, 1}, {330, 500}), {100, 100}, {10, 10});
    std::vector<RectTransform*> cells;
    // The 1x1 size is a placeholder that the grid replaces with its cell size.
    for (int i = 0; i < 5; ++i) cells.push_back(UiBuilder::Panel(grid, UiRect::Centered({1, 1})));
    grid->ForceRebuildLayout();
    // Three columns fit in 330 units: 100 + 10 + 100 + 10 + 100.
    ExpectRect(cells[0]->ScreenRect(), 0, 900, 100, 100);
    ExpectRect(cells[2]->ScreenRect(), 220, 900, 100, 100);
    // The fourth cell wraps to a second row, 100 + 10 below the first: 900 - 110 = 790.
    ExpectRect(cells[3]->ScreenRect(), 0, 790, 100, 100);
    // Five cells in three columns need two rows: 100 + 10 + 100.
    EXPECT_NEAR(grid->PreferredSize().y, 210, 1e-3f);
}

}  // namespace
}  // namespace df
