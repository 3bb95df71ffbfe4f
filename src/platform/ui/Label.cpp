/*
 * Measures, wraps and draws rich text. The text is parsed into styled spans, split into words and
 * spaces, gathered into lines and merged back into runs, which are then rendered as textures and
 * drawn. Layout and drawing must use the same scale and base size, because fonts are measured in
 * whole screen pixels and converted back to canvas units. Best fit repeats the same layout at
 * several sizes, so its answer matches what is drawn.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace df {

namespace {
void DescribeLabel(FieldList<Label>& f) {
    f("text", &Label::text)("font", &Label::font)("fontSize", &Label::fontSize)("color", &Label::color)(
        "alignment", &Label::alignment)("wrap", &Label::wrap)("richText", &Label::richText)("bestFit", &Label::bestFit)(
        "minSize", &Label::minSize)("maxSize", &Label::maxSize)("lineSpacing", &Label::lineSpacing)(
        "outlineWidth", &Label::outlineWidth)("outlineColor", &Label::outlineColor)("raycastTarget", &Label::raycastTarget);
}
const ComponentRegistration<Label> kLabel("Label", &DescribeLabel);

/// Shifted copies that draw a label's rim; twelve keep a thick rim round at the corners.
constexpr int kOutlineCopies = 12;

// Never below one pixel, so tiny scales still ask for a valid font size.
int PixelSize(int size, float scale) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale))); }

// Pieces of a span: words, runs of spaces and line breaks, each kept whole while wrapping.
struct Piece {
    std::string text;
    size_t span;
    bool space;
    bool newline;
};

// A text of "ab  cd" becomes "ab", a run of two spaces and "cd". A newline is a piece with no
// text, and no piece crosses from one span into the next.
std::vector<Piece> Split(const std::vector<TextSpan>& spans) {
    std::vector<Piece> out;
    for (size_t s = 0; s < spans.size(); ++s) {
        const std::string& t = spans[s].text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                out.push_back({"", s, false, true});
                ++i;
                continue;
            }
            bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
            out.push_back({t.substr(i, j - i), s, space, false});
            i = j;
        }
    }
    return out;
}
}  // namespace

Font& Label::GetFont() const { return font.empty() ? FontLibrary::Current() : FontLibrary::Get(font); }

float Label::PixelScale() const {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    float s = rt ? rt->LocalToScreen().ScaleX() : 1.0f;
    // Callers divide by this value, so a missing transform or a scale near zero counts as 1.
    return s > 1e-4f ? s : 1.0f;
}

Label::Layout Label::ComputeLayout(float maxWidth, float pixelScale, int baseSize) const {
    Font& f = GetFont();
    float scale = pixelScale > 1e-4f ? pixelScale : 1.0f;
    auto spans = RichText::Parse(text, color, baseSize, richText);
    auto measure = [&](const std::string& s, int size, bool bold) {
        // Measuring at the rounded pixel size matches the rendered glyphs: size 15 at scale 1.5 is
        // measured at 23 pixels, then divided by 1.5.
        return f.Measure(s, PixelSize(size, scale), bold).x / scale;
    };

    Layout layout;
    layout.fontSize = baseSize;
    // There is at least one line from the start, so even empty text gets the height of one line.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> widths(1, 0.0f);
    for (Piece& p : Split(spans)) {
        if (p.newline) {
            lines.emplace_back();
            widths.push_back(0.0f);
            continue;
        }
        const TextSpan& span = spans[p.span];
        float w = measure(p.text, span.size, span.bold);
        // Only a word can cause a wrap, and only when the line already holds something, so a word
        // wider than the limit stays whole on its own line. Spaces before the break are removed so
        // they do not upset alignment; the old running width needs no correction, as line widths
        // are summed again from the runs below.
        if (wrap && maxWidth > 0 && !p.space && !lines.back().empty() && widths.back() + w > maxWidth) {
            while (!lines.back().empty() && lines.back().back().space) lines.back().pop_back();
            lines.emplace_back();
            widths.push_back(0.0f);
        }
        // Drops spaces that follow a newline in the text while wrapping is on. The first line
        // keeps its leading spaces.
        if (p.space && lines.back().empty() && lines.size() > 1 && widths.back() == 0.0f && wrap && maxWidth > 0) continue;
        widths.back() += w;
        lines.back().push_back(std::move(p));
    }

    for (auto& pieces : lines) {
        Line line;
        // Neighbouring pieces of one span merge into a run, measured whole for kerning.
        for (const Piece& p : pieces) {
            // Compares style rather than span, so neighbouring spans that look alike also share a
            // run.
            if (!line.runs.empty() && line.runs.back().size == spans[p.span].size && line.runs.back().color == spans[p.span].color &&
                line.runs.back().bold == spans[p.span].bold) {
                line.runs.back().text += p.text;
            } else {
                const TextSpan& s = spans[p.span];
                line.runs.push_back({p.text, s.color, s.size, s.bold, 0, 0, 0});
            }
        }
        float lineHeightPx = 0;
        for (Run& r : line.runs) {
            int px = PixelSize(r.size, scale);
            r.x = line.width;
            r.width = measure(r.text, r.size, r.bold);
            r.ascent = f.Ascent(px) / scale;
            line.width += r.width;
            // The tallest ascent sets the line's common baseline for runs of different sizes.
            line.ascent = std::max(line.ascent, r.ascent);
            lineHeightPx = std::max(lineHeightPx, f.LineHeight(px));
        }
        // A blank line has no runs to measure, so it takes its height from the base size.
        if (line.runs.empty()) {
            int px = PixelSize(baseSize, scale);
            lineHeightPx = f.LineHeight(px);
            line.ascent = f.Ascent(px) / scale;
        }
        // The spacing factor changes the line's height but not its ascent, so the added room falls
        // below the text.
        line.height = lineHeightPx / scale * lineSpacing;
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

int Label::ResolvedFontSize(const Rect& rect, float pixelScale) const {
    if (!bestFit) return fontSize;
    // Keeps the range valid when the limits are swapped: a minimum of 60 and maximum of 10 become
    // 10 and 10.
    int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(lo, maxSize);
    auto fits = [&](int size) {
        Layout l = ComputeLayout(wrap ? rect.width : 0.0f, pixelScale, size);
        // The width is checked even with wrapping, because a single long word can exceed the rect.
        // The margin absorbs rounding.
        return l.height <= rect.height + 0.01f && l.width <= rect.width + 0.01f;
    };
    if (fits(hi)) return hi;
    while (lo < hi) {  // the largest size that fits; minSize when none does
        // Rounding up is what ends the loop: with 10 and 11 left, rounding down would test 10
        // again and again.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

float Label::PreferredWidth() const { return ComputeLayout(0.0f, PixelScale(), fontSize).width; }

float Label::PreferredHeight() const {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    // A width of 0 turns wrapping off in the layout.
    float width = rt && wrap ? rt->Size().x : 0.0f;
    return ComputeLayout(width, PixelScale(), fontSize).height;
}

void Label::Populate(const UiDrawContext& ctx) {
    if (text.empty()) return;
    float scale = ctx.toScreen.ScaleX();
    // Everything below divides by the scale, so a collapsed element draws nothing.
    if (scale <= 1e-4f) return;
    const Rect& r = ctx.rect;
    int size = ResolvedFontSize(r, scale);
    Layout layout = ComputeLayout(wrap ? r.width : 0.0f, scale, size);
    Font& f = GetFont();
    // Works down from the upper edge: text 40 high in a rect of 100 with a factor of 0.5 starts 30
    // below it.
    float top = r.y + r.height - (r.height - layout.height) * UiAlign::FromTop(alignment);
    for (const Line& line : layout.lines) {
        float left = r.x + (r.width - line.width) * UiAlign::Horizontal(alignment);
        float baseline = top - line.ascent;
        for (const Run& run : line.runs) {
            TexturePtr tex = f.Render(run.text, PixelSize(run.size, scale), run.bold);
            if (!tex) continue;
            float w = static_cast<float>(tex->Width()) / scale, h = static_cast<float>(tex->Height()) / scale;
            // Puts each run's ascent on the shared baseline: beside a run with ascent 30, one with
            // 20 starts 10 lower.
            float runTop = baseline + run.ascent;
            Color c = run.color * tint;
            c.a *= ctx.alpha;
            Rect glyphs{left + run.x, runTop - h, w, h};
            if (outlineWidth > 0.0f) {
                // The rim: copies of the run in the rim colour, shifted round a circle, under it.
                Color rim = outlineColor;
                // Multiplied by the final text alpha, so the rim fades together with its glyphs.
                rim.a *= c.a;
                for (int i = 0; i < kOutlineCopies; ++i) {
                    // Copies sit 30 degrees apart; copy 3 is shifted straight up by the outline
                    // width. They reuse the run's texture, so a rim costs twelve more quads but no
                    // further font rendering.
                    float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(kOutlineCopies);
                    Rect shifted = glyphs;
                    shifted.x += std::cos(a) * outlineWidth;
                    shifted.y += std::sin(a) * outlineWidth;
                    ctx.AddRect(shifted, {0, 0, 1, 1}, rim, tex);
                }
            }
            ctx.AddRect(glyphs, {0, 0, 1, 1}, c, tex);
        }
        top -= line.height;
    }
}

}  // namespace df
