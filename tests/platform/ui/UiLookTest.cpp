// The friendly UI look the engine draws itself: rounded panels with soft shadows, SVG icons in
// one atlas, and the game's base font found through fontconfig with a fallback.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/IconAtlas.h"
#include "platform/ui/UiShapes.h"

namespace df {
namespace {

TEST(UiShapes, RoundedPanelIsOpaqueInsideClearAtTheCornerAndShadowedBelow) {
    RoundedPanelStyle style;
    Sprite s = UiShapes::RoundedPanel(style);
    ASSERT_TRUE(s.texture);
    const Texture& t = *s.texture;
    float margin = UiShapes::Margin(style);
    int cx = t.Width() / 2, cy = t.Height() / 2;
    EXPECT_FLOAT_EQ(t.GetPixel(cx, cy).a, 1.0f);
    EXPECT_EQ(t.GetPixel(cx, cy).r, 1.0f) << "the card is white, for the Image's colour to tint";
    // The card's own corner (margin in from the sprite's corner) is cut round: clear of the
    // card, with at most a faint shadow at the top.
    int m = static_cast<int>(margin);
    EXPECT_LT(t.GetPixel(m + 1, t.Height() - m - 2).a, 0.25f);
    // Below the card's bottom edge the shadow falls (bottom rows are at y 0).
    float under = t.GetPixel(cx, m / 2 + 2).a;
    float over = t.GetPixel(cx, t.Height() - m / 2 - 2).a;
    EXPECT_GT(under, over) << "the shadow falls below the card, not above";
    EXPECT_GT(under, 0.05f);
    EXPECT_LT(under, style.shadow.a + 1e-3f);
    // Nine-slice borders keep the corners whole at any size.
    EXPECT_GE(s.border.x, margin + style.radius);
    EXPECT_GE(s.border.y, margin + style.radius + style.shadowOffset);
    EXPECT_LT(s.border.x + s.border.z, static_cast<float>(t.Width()));
    EXPECT_LT(s.border.y + s.border.w, static_cast<float>(t.Height()));
}

TEST(UiShapes, BuiltinSpritesByName) {
    for (const char* name : {"Rounded Panel", "Rounded Button", "Rounded Square", "Rounded Tile"}) {
        auto s = UiShapes::Builtin(name);
        ASSERT_TRUE(s) << name;
        EXPECT_TRUE(s->HasBorder()) << name;
        EXPECT_EQ(UiShapes::Builtin(name)->texture, s->texture) << name << " is drawn once";
    }
    EXPECT_FALSE(UiShapes::Builtin("Rounded Teapot"));
}

TEST(IconAtlas, ShippedIconsShareOneAtlasAndHaveShape) {
    IconAtlas::Reset();
    TexturePtr atlas;
    for (const char* name : {"Icons/restart", "Icons/check", "Icons/gem", "Icons/star"}) {
        auto icon = IconAtlas::Find(name);
        ASSERT_TRUE(icon) << name;
        if (!atlas) atlas = icon->texture;
        EXPECT_EQ(icon->texture, atlas) << name;
        EXPECT_EQ(icon->rect.width, static_cast<float>(IconAtlas::kCell));
        // Some of the cell is drawn (white), some is clear.
        int covered = 0, clear = 0;
        for (int y = 0; y < IconAtlas::kCell; y += 4)
            for (int x = 0; x < IconAtlas::kCell; x += 4) {
                Color c = atlas->GetPixel(static_cast<int>(icon->rect.x) + x, static_cast<int>(icon->rect.y) + y);
                if (c.a > 0.9f) {
                    ++covered;
                    EXPECT_GT(c.r, 0.8f) << name << " icons are white shapes";
                } else if (c.a < 0.05f) {
                    ++clear;
                }
            }
        EXPECT_GT(covered, 20) << name;
        EXPECT_GT(clear, 100) << name;
    }
    EXPECT_FALSE(IconAtlas::Find("Icons/no such icon"));
    EXPECT_FALSE(IconAtlas::Find("restart")) << "icons are named by their resource path";
}

TEST(Fonts, BaseFamilyIsUsedWhenInstalledAndFallsBackOtherwise) {
    FontLibrary::SetBaseFamily("Quicksand:style=Bold");
    Font& base = FontLibrary::Default();
    EXPECT_NE(base.Path().find("Quicksand-Bold"), std::string::npos) << base.Path() << " (fonts-quicksand is needed)";
    EXPECT_EQ(&FontLibrary::Current(), &base);
    {
        LogCapture cap;
        FontLibrary::SetBaseFamily("No Such Family Anywhere:style=Bold");
        EXPECT_EQ(FontLibrary::Default().Family(), FontLibrary::kDefaultFamily);
        FontLibrary::Default();
        EXPECT_EQ(cap.Count(LogLevel::Warning, "No Such Family Anywhere"), 1);
    }
    FontLibrary::ResetLanguages();
    EXPECT_EQ(FontLibrary::Default().Family(), FontLibrary::kDefaultFamily);
}

}  // namespace
}  // namespace df
