/*
 * Turns small canvases into draw lists and compares the quads with pixel values worked out by
 * hand: corners, colours, texture coordinates and clip rectangles. No renderer, input or frame is
 * involved; a list is built straight from the current state of the canvas, so a test can change a
 * property and draw again. Quads come out back to front, which makes an index in the list a
 * statement about depth. Tests that keep the fixture's scaling work at half a pixel per unit,
 * while those that switch to constant pixel size read units as pixels.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"

namespace df {
namespace {

// Screen-space bounding box of a quad.
Rect Bounds(const UiQuad& q) {
    // Both ends start from the first corner, so the result is right wherever the quad lies and in
    // whatever order its corners come.
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& p : q.corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Order matters: corner i is compared with entry i, so this checks winding and starting corner as
// well as position. The list must not be longer than the quad's corners.
void ExpectCorners(const UiQuad& q, std::initializer_list<Vec2> expected, float tol = 0.01f) {
    int i = 0;
    for (Vec2 e : expected) {
        EXPECT_NEAR(q.corners[i].x, e.x, tol) << "corner " << i;
        EXPECT_NEAR(q.corners[i].y, e.y, tol) << "corner " << i;
        ++i;
    }
}

class UiDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reference 1080x1920 on a 540x960 window: half a pixel per canvas unit.
        canvas = UiBuilder::CreateCanvas(scene, "Canvas", {1080, 1920}, 0.5f);
        // Width and height both give a ratio of 0.5, so the match setting has no influence on the
        // scale.
        canvas->SetScreenSize({540, 960});
    }
    // Starts from an empty list on each call, so quads of an earlier draw cannot leak into the
    // counts.
    UiDrawList Draw() {
        UiDrawList list;
        canvas->BuildDrawList(list);
        return list;
    }
    Scene scene;
    Canvas* canvas = nullptr;
};

TEST_F(UiDrawListTest, SimplePanelEmitsQuadsAtExpectedPixelsBackToFront) {
    Image* panel = UiBuilder::Image(canvas, UiRect::Centered({400, 200}), Color::Hex(0x336699), "Panel");
    Image* inner = UiBuilder::Image(panel, UiRect::Fill(10), Color::Hex(0xff0000), "Inner");
    UiBuilder::Image(canvas, UiRect::At({0, 1}, {100, 100}, {20, -20}), Color::White(), "Corner");
    Image* off = UiBuilder::Image(canvas, UiRect::Fill(), Color::White(), "Off");
    off->GetGameObject().SetActive(false);

    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 3u);
    // 400x200 units become 200x100 px around the screen centre {270, 480}. Corners run
    // counter-clockwise from the bottom left.
    ExpectCorners(list.quads[0], {{170, 430}, {370, 430}, {370, 530}, {170, 530}});
    EXPECT_EQ(list.quads[0].color, Color::Hex(0x336699));
    EXPECT_EQ(list.quads[0].texture, nullptr);
    EXPECT_FALSE(list.quads[0].clip);
    // The inset of 10 units is 5 px on each side of the panel.
    ExpectCorners(list.quads[1], {{175, 435}, {365, 435}, {365, 525}, {175, 525}});
    // Anchored top left: 20 units in from both edges is 10 px, and 100 units is 50 px, so the top
    // edge is at 960 - 10 = 950.
    ExpectCorners(list.quads[2], {{10, 900}, {60, 900}, {60, 950}, {10, 950}});

    // Later siblings draw on top.
    inner->GetTransform().SetAsFirstSibling();
    panel->GetGameObject().GetTransform().SetAsLastSibling();
    list = Draw();
    ASSERT_EQ(list.quads.size(), 3u);
    // The corner image is now first and the panel second. Inner is the panel's sole child, so
    // moving it among its siblings cannot put it behind its parent.
    EXPECT_EQ(list.quads[1].color, Color::Hex(0x336699));
}

TEST_F(UiDrawListTest, CanvasGroupAlphaMultipliesDownAndMasksClip) {
    RectTransform* group = UiBuilder::Panel(canvas, UiRect::Fill());
    group->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* nested = UiBuilder::Panel(group, UiRect::Fill());
    nested->GetGameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = UiBuilder::Image(nested, UiRect::Centered({100, 100}), Color{1, 1, 1, 0.8f});
    img->GetGameObject().AddComponent<RectMask>();
    UiBuilder::Image(img, UiRect::Centered({400, 50}));

    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 2u);
    // Both groups and the image's own alpha multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(list.quads[0].color.a, 0.2f, 1e-5f);
    EXPECT_TRUE(list.quads[1].clip);
    // The mask is the 100x100 parent, 50 px wide around {270, 480}. The wider child keeps its quad
    // and carries the clip rectangle with it.
    EXPECT_EQ(list.quads[1].clipRect, (Rect{245, 455, 50, 50}));

    // Zero alpha on the outer group removes the quads altogether instead of emitting invisible
    // ones.
    group->GetGameObject().GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(UiDrawListTest, CanvasesDrawInSortingOrder) {
    Canvas* top = UiBuilder::CreateCanvas(scene, "Top", {1080, 1920}, 0.5f, 10);
    top->SetScreenSize({540, 960});
    // The higher canvas is filled first, so the expected order cannot come from the order in which
    // the images were made.
    UiBuilder::Image(top, UiRect::Fill(), Color::Hex(0x00ff00));
    UiBuilder::Image(canvas, UiRect::Fill(), Color::Hex(0xff0000));
    UiDrawList list;
    scene.GetSystem<UiSystem>().BuildDrawList(list);
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].color, Color::Hex(0xff0000));
    EXPECT_EQ(list.quads[1].color, Color::Hex(0x00ff00));
}

TEST_F(UiDrawListTest, LinearFillCutsRectAndUvsFromItsOrigin) {
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Image* bar = UiBuilder::Image(canvas, UiRect::At({0, 0}, {200, 50}));
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.3f;

    // One fill setup with the pixels and the part of the texture it should leave. At 0.3, a 200 px
    // width keeps 60; filling from the far end starts at 200 - 60 = 140, with u starting at 0.7.
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect rect;
        Rect uv;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {0, 0, 60, 50}, {0, 0, 0.3f, 1}},
        {Image::FillMethod::Horizontal, 1, {140, 0, 60, 50}, {0.7f, 0, 0.3f, 1}},
        {Image::FillMethod::Vertical, 0, {0, 0, 200, 15}, {0, 0, 1, 0.3f}},
        {Image::FillMethod::Vertical, 1, {0, 35, 200, 15}, {0, 0.7f, 1, 0.3f}},
    };
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        UiDrawList list = Draw();
        ASSERT_EQ(list.quads.size(), 1u);
        Rect r = Bounds(list.quads[0]);
        EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
        EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
        // Corner 0 holds the low end of the texture range and corner 2 the high end. They are cut
        // in step with the rect, so the picture is cropped and not squeezed.
        EXPECT_NEAR(list.quads[0].uvs[0].x, c.uv.x, 1e-5f);
        EXPECT_NEAR(list.quads[0].uvs[0].y, c.uv.y, 1e-5f);
        EXPECT_NEAR(list.quads[0].uvs[2].x, c.uv.x + c.uv.width, 1e-5f);
        EXPECT_NEAR(list.quads[0].uvs[2].y, c.uv.y + c.uv.height, 1e-5f);
    }
    bar->fillAmount = 0;
    EXPECT_TRUE(Draw().quads.empty());
}

TEST_F(UiDrawListTest, RadialFillSweepsQuadrantsFromItsOrigin) {
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Image* dial = UiBuilder::Image(canvas, UiRect::At({0, 0}, {100, 100}));
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    // fillOrigin is a plain int whose meaning depends on the fill method, hence the cast from the
    // enum for radial fills.
    dial->fillOrigin = static_cast<int>(Image::Origin360::Top);

    // A quarter clockwise from the top: the top-right quadrant, wound counter-clockwise.
    dial->fillAmount = 0.25f;
    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    ExpectCorners(list.quads[0], {{50, 50}, {100, 50}, {100, 100}, {50, 100}});
    EXPECT_NEAR(list.quads[0].uvs[2].x, 1.0f, 1e-5f);

    // An eighth: a triangle from the centre to the top-right corner.
    dial->fillAmount = 0.125f;
    list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    // The sweep ends exactly on the corner, so {100, 100} appears twice: a quad always has four
    // corners, and a triangle repeats one.
    ExpectCorners(list.quads[0], {{50, 50}, {100, 100}, {100, 100}, {50, 100}});

    // Counter-clockwise from the bottom, three eighths: the bottom-right quadrant, then half of
    // the next one, ending at the top-right corner.
    dial->fillOrigin = static_cast<int>(Image::Origin360::Bottom);
    dial->fillClockwise = false;
    dial->fillAmount = 0.375f;
    list = Draw();
    ASSERT_EQ(list.quads.size(), 2u);
    ExpectCorners(list.quads[0], {{50, 50}, {50, 0}, {100, 0}, {100, 50}});
    ExpectCorners(list.quads[1], {{50, 50}, {100, 50}, {100, 100}, {100, 100}});

    dial->fillAmount = 1;
    // A full circle is split into one quad per quadrant.
    EXPECT_EQ(Draw().quads.size(), 4u);
}

TEST_F(UiDrawListTest, NineSliceKeepsBordersAndStretchesTheMiddle) {
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Image* frame = UiBuilder::Image(canvas, UiRect::At({0, 0}, {300, 100}));
    frame->type = Image::Type::Sliced;
    Sprite sprite;
    sprite.texture = std::make_shared<Texture>(64, 64);
    sprite.border = {16, 16, 16, 16};
    frame->SetSprite(sprite);
    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 9u);
    // Quads 0, 4 and 8 are the bottom-left corner, the middle and the top-right corner. The middle
    // gets what the borders leave: 300 - 32 = 268 by 100 - 32 = 68.
    EXPECT_EQ(Bounds(list.quads[0]), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(Bounds(list.quads[4]), (Rect{16, 16, 268, 68}));
    EXPECT_EQ(Bounds(list.quads[8]), (Rect{284, 84, 16, 16}));
    // A 16 px border on a 64 px texture ends at 16 / 64 = 0.25 and, from the other side, at 48 /
    // 64 = 0.75.
    EXPECT_NEAR(list.quads[4].uvs[0].x, 0.25f, 1e-6f);
    EXPECT_NEAR(list.quads[4].uvs[2].y, 0.75f, 1e-6f);

    // Borders wider than the rect shrink so the corners meet.
    frame->GetRectTransform()->sizeDelta = {16, 100};
    list = Draw();
    // Two 16 px borders do not fit in a width of 16, so they halve to 8. The height has room for
    // both, so that axis keeps 16.
    EXPECT_EQ(Bounds(list.quads[0]), (Rect{0, 0, 8, 16}));
}

TEST_F(UiDrawListTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Image* icon = UiBuilder::Image(canvas, UiRect::At({0, 0}, {200, 100}));
    Sprite sprite;
    sprite.texture = std::make_shared<Texture>(32, 32);
    icon->SetSprite(sprite);
    icon->preserveAspect = true;
    UiDrawList list = Draw();
    ASSERT_EQ(list.quads.size(), 1u);
    // A square sprite is limited by the height of 100; the 100 px of width left over is split
    // evenly, 50 on each side.
    EXPECT_EQ(Bounds(list.quads[0]), (Rect{50, 0, 100, 100}));
    EXPECT_EQ(list.quads[0].texture, sprite.texture);
}

}  // namespace
}  // namespace df
