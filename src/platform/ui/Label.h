#pragma once

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiMath.h"

namespace df {

class Font;

/// Text in the element's rect: rich text spans, alignment, word wrap and best fit. Lines are
/// rasterised at the screen's pixel size and drawn as one textured quad per styled run.
class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    /// Font family; empty uses the font of the current language.
    std::string font;
    /// Canvas units.
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Breaks lines between words to fit the rect's width.
    bool wrap = true;
    bool richText = true;
    /// Picks the largest size in [minSize, maxSize] at which the text fits the rect.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 60;
    /// Multiplier of the font's line height.
    float lineSpacing = 1.0f;
    /// Width of a rim drawn round every glyph, canvas units; 0 draws none. The rim keeps text
    /// readable over any background (sand, sky, a panel), whatever colour the text is.
    float outlineWidth = 0.0f;
    /// Colour of the rim; its alpha fades with the text's own.
    Color outlineColor{0.16f, 0.1f, 0.06f, 0.85f};

    /// One styled piece of a laid-out line; positions in canvas units from the line's left.
    struct Run {
        std::string text;
        Color color;
        int size = 0;
        bool bold = false;
        float x = 0;
        float width = 0;
        float ascent = 0;
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
        float height = 0;
        float ascent = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        float width = 0;
        float height = 0;
        int fontSize = 0;
    };

    void SetText(std::string t) { text = std::move(t); }
    Font& GetFont() const;
    /// Width of the text on one line (no wrapping), canvas units.
    float PreferredWidth() const;
    /// Height of the text wrapped to the current rect width, canvas units.
    float PreferredHeight() const;
    /// Lays the text out for a width (<= 0: no wrapping) at a pixel scale.
    Layout ComputeLayout(float maxWidth, float pixelScale, int baseSize) const;
    /// The font size used in the current rect (differs from fontSize with best fit).
    int ResolvedFontSize(const Rect& rect, float pixelScale) const;

    void Populate(const UiDrawContext& ctx) override;

private:
    float PixelScale() const;
};

}  // namespace df
