/*
 * Follows text from markup to screen: tags are parsed into styled spans, fonts measure lines and
 * draw them into cached textures, and labels turn both into quads on a canvas. The font library is
 * static and shared, so the test that registers a language resets it at the end. The label tests
 * use a fixture whose canvas maps one unit to one pixel, which lets them compare layout sizes with
 * screen positions directly.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/WorldLabel.h"

namespace df {
namespace {

TEST(RichText, ParsesColourSizeAndBoldSpans) {
    const Color base = Color::White();
    auto spans = RichText::Parse("Get <color=#FF0000>3</color> stars <size=20><b>now</b></size>", base, 36);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0], (TextSpan{"Get ", base, 36, false}));
    EXPECT_EQ(spans[1], (TextSpan{"3", Color::Hex(0xff0000), 36, false}));
    EXPECT_EQ(spans[2], (TextSpan{" stars ", base, 36, false}));
    // Nested tags add up: the size comes from the outer tag and bold from the inner one, and no
    // empty span is left between them.
    EXPECT_EQ(spans[3], (TextSpan{"now", base, 20, true}));

    auto alpha = RichText::Parse("<color=#00FF0080>half</color>", base, 10);
    ASSERT_EQ(alpha.size(), 1u);
    // The last two of eight hex digits are alpha: 0x80 is 128, so 128 / 255 or about 0.502.
    EXPECT_NEAR(alpha[0].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(alpha[0].color.g, 1.0f);

    // Malformed and unknown tags stay as text; tags are plain text when rich text is off.
    EXPECT_EQ(RichText::Strip("a <color=#zz0000>b</color> <i>c</i> 1 < 2"), "a <color=#zz0000>b</color> <i>c</i> 1 < 2");
    EXPECT_EQ(RichText::Parse("<b>x</b>", base, 10, false)[0].text, "<b>x</b>");
    EXPECT_EQ(RichText::Strip("<size=abc>x</size>"), "<size=abc>x</size>");
    // A known tag that is never closed is still taken out, unlike the malformed ones above.
    EXPECT_EQ(RichText::Strip("<b>unclosed"), "unclosed");
}

TEST(Fonts, DefaultFontIsFoundAndMeasures) {
    Font& font = FontLibrary::Default();
    EXPECT_EQ(font.Family(), "DejaVu Sans");
    ASSERT_TRUE(font.Valid()) << "fonts-dejavu-core is needed";
    Vec2 shortText = font.Measure("Level 1", 32);
    Vec2 longText = font.Measure("Level 1 complete", 32);
    Vec2 bigger = font.Measure("Level 1", 64);
    EXPECT_GT(shortText.x, 0.0f);
    EXPECT_GT(longText.x, shortText.x);
    EXPECT_NEAR(bigger.x / shortText.x, 2.0f, 0.15f);
    EXPECT_GT(bigger.y, shortText.y);
    EXPECT_EQ(font.Measure("", 32).x, 0.0f);
}

TEST(Fonts, MissingLanguageFontFallsBackToTheDefaultAndWarnsOnce) {
    // The capture must be in place before the lookups, or the single warning would be missed.
    LogCapture cap;
    FontLibrary::SetFontForLanguage("xx", "No Such Family Anywhere");
    Font& a = FontLibrary::ForLanguage("xx");
    Font& b = FontLibrary::ForLanguage("xx");
    EXPECT_EQ(&a, &FontLibrary::Default());
    EXPECT_EQ(&b, &a);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "No Such Family Anywhere"), 1);
    EXPECT_TRUE(FontLibrary::FindFontFile("No Such Family Anywhere").empty());
    EXPECT_EQ(&FontLibrary::ForLanguage("en"), &FontLibrary::Default());
    FontLibrary::ResetLanguages();
}

TEST(Fonts, RenderedLinesAreCachedAndCoverGlyphsInAlpha) {
    Font& font = FontLibrary::Default();
    TexturePtr first = font.Render("Cached line", 24);
    ASSERT_TRUE(first);
    // Cached lines are told apart by size as well as text: 24 twice gives one texture, 25 another.
    EXPECT_EQ(font.Render("Cached line", 24), first);
    EXPECT_NE(font.Render("Cached line", 25), first);
    EXPECT_EQ(first->Width(), static_cast<int>(font.Measure("Cached line", 24).x));
    int covered = 0;
    for (int y = 0; y < first->Height(); ++y)
        for (int x = 0; x < first->Width(); ++x) covered += first->GetPixel(x, y).a > 0.5f;
    EXPECT_GT(covered, 20);
    EXPECT_LE(FontLibrary::CacheSize(), FontLibrary::kCacheCapacity);
    EXPECT_EQ(font.Render("", 24), nullptr);
}

class LabelTest : public ::testing::Test {
protected:
    // With a constant pixel size and a 1000x1000 screen, a centred rect sits around (500, 500),
    // which the position checks rely on.
    void SetUp() override {
        canvas = UiBuilder::CreateCanvas(scene);
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->SetScreenSize({1000, 1000});
    }
    Scene scene;
    Canvas* canvas = nullptr;
};

TEST_F(LabelTest, PreferredSizeGrowsWithTextAndFontSize) {
    Label* label = UiBuilder::Text(canvas, UiRect::Centered({300, 100}), "Coins", 30);
    float w1 = label->PreferredWidth();
    label->text = "Coins: 12345";
    float w2 = label->PreferredWidth();
    label->fontSize = 60;
    float w3 = label->PreferredWidth();
    EXPECT_GT(w1, 0.0f);
    EXPECT_GT(w2, w1);
    EXPECT_NEAR(w3 / w2, 2.0f, 0.15f);
    // Tags take no width.
    label->text = "<color=#FF0000>Coins: 12345</color>";
    EXPECT_FLOAT_EQ(label->PreferredWidth(), w3);

    // Wrapping to a narrow rect makes more lines.
    label->fontSize = 30;
    label->text = "a rather long sentence that cannot fit on one line";
    // A width of 0 lays the text out unwrapped, which gives the height of a single line;
    // PreferredHeight wraps at the label's 300 units.
    float oneLine = label->ComputeLayout(0, 1, 30).height;
    EXPECT_GT(label->PreferredHeight(), oneLine * 1.5f);
    EXPECT_GE(label->ComputeLayout(300, 1, 30).lines.size(), 2u);
}

TEST_F(LabelTest, RichTextDrawsOneTintedQuadPerColourRun) {
    Label* label = UiBuilder::Text(canvas, UiRect::Centered({800, 100}), "Win <color=#00FF00>50</color> coins", 40,
                                   Color::Hex(0x0000ff));
    UiDrawList list;
    canvas->BuildDrawList(list);
    // The colour tag splits the line in three: "Win ", "50" and " coins", the outer two in the
    // label's own colour.
    ASSERT_EQ(list.quads.size(), 3u);
    EXPECT_EQ(list.quads[0].color, Color::Hex(0x0000ff));
    EXPECT_EQ(list.quads[1].color, Color::Hex(0x00ff00));
    EXPECT_EQ(list.quads[2].color, Color::Hex(0x0000ff));
    for (const UiQuad& q : list.quads) ASSERT_TRUE(q.texture);
    // Runs sit side by side, left to right, on one baseline, centred as a whole.
    EXPECT_LT(list.quads[0].corners[1].x, list.quads[1].corners[1].x);
    EXPECT_LT(list.quads[1].corners[1].x, list.quads[2].corners[1].x);
    // Corner 0 is on a quad's left side and corner 1 on its right, so these two are the ends of
    // the whole line.
    float left = list.quads[0].corners[0].x, right = list.quads[2].corners[1].x;
    EXPECT_NEAR((left + right) / 2, 500.0f, 2.0f);
    EXPECT_NEAR(right - left, label->PreferredWidth(), 2.0f);
}

TEST_F(LabelTest, BestFitShrinksTextToTheRect) {
    Label* label = UiBuilder::Text(canvas, UiRect::Centered({200, 60}), "A fairly long title", 60);
    label->bestFit = true;
    label->wrap = false;
    label->minSize = 8;
    label->maxSize = 80;
    // With wrapping off, only a smaller size can make the title fit. The result must be the
    // largest that does: it fits in 200 px and one size more does not.
    int size = label->ResolvedFontSize({0, 0, 200, 60}, 1.0f);
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 8);
    EXPECT_LE(label->ComputeLayout(0, 1, size).width, 200.0f);
    EXPECT_GT(label->ComputeLayout(0, 1, size + 1).width, 200.0f);
}

class FixedProjector : public IWorldToScreen {
public:
    // Ten pixels per world unit around (500, 500), so expected positions can be worked out by
    // hand.
    Vec2 WorldToScreen(Vec3 world) const override { return {world.x * 10 + 500, world.y * 10 + 500}; }
    bool IsInFront(Vec3 world) const override { return world.z < 100; }
};

TEST_F(LabelTest, WorldLabelFollowsItsTargetThroughTheProjector) {
    GameObject* truck = scene.CreateObject("Truck");
    truck->GetTransform().SetPosition({3, -4, 0});
    Label* label = UiBuilder::Text(canvas, UiRect::Centered({200, 50}), "12/40", 30);
    auto* follow = label->GetGameObject().AddComponent<WorldLabel>();
    follow->target = truck;
    follow->worldOffset = {0, 2, 0};

    canvas->UpdateLayout();
    EXPECT_FALSE(follow->Visible());  // no projector yet
    UiDrawList list;
    canvas->BuildDrawList(list);
    EXPECT_TRUE(list.quads.empty());

    canvas->SetWorldToScreen(std::make_shared<FixedProjector>());
    canvas->UpdateLayout();
    EXPECT_TRUE(follow->Visible());
    Rect r = label->GetRectTransform()->ScreenRect();
    // The truck at (3, -4) plus the offset (0, 2) is (3, -2): 3 * 10 + 500 = 530 and -2 * 10 + 500
    // = 480.
    EXPECT_NEAR(r.Center().x, 530, 1e-3f);
    EXPECT_NEAR(r.Center().y, 480, 1e-3f);
    EXPECT_GT(follow->PreferredWidth(), 0.0f);

    // z 500 is past the projector's limit of 100, so the label must hide again at the next layout.
    truck->GetTransform().SetPosition({0, 0, 500});
    canvas->UpdateLayout();
    EXPECT_FALSE(follow->Visible());
}

}  // namespace
}  // namespace df
