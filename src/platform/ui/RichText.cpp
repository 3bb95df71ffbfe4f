/*
 * Splits label markup into runs of uniformly styled text. Parse scans once, gathering characters
 * in a buffer and keeping separate stacks for color and size and a depth count for bold, so tags
 * of different kinds may close in any order. Each recognised tag flushes the buffer under the old
 * style before changing it. Strip reuses Parse and joins the runs.
 */
#include "platform/ui/RichText.h"

#include <charconv>

namespace df {

bool RichText::ParseColor(std::string_view hex, Color& out) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
    // Requires every digit to be consumed, which rejects input such as #12G456.
    if (ec != std::errc() || end != hex.data() + hex.size()) return false;
    // With eight digits the lowest byte is alpha: #FF000080 splits into FF0000 and 128/255, about
    // 0.5.
    out = hex.size() == 7 ? Color::Hex(value) : Color::Hex(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
    return true;
}

std::vector<TextSpan> RichText::Parse(std::string_view text, Color baseColor, int baseSize, bool parseTags) {
    struct Style {
        Color color;
        int size;
        bool bold;
    };
    // The base entries are never popped, since closing tags need more than one entry; back() is
    // therefore valid throughout.
    std::vector<Style> colors{{baseColor, baseSize, false}};
    std::vector<int> sizes{baseSize};
    int boldDepth = 0;
    std::vector<TextSpan> spans;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        TextSpan span{std::move(current), colors.back().color, sizes.back(), boldDepth > 0};
        current.clear();
        // Joins neighbours of equal style, so a redundant or empty tag pair does not split the
        // text.
        if (!spans.empty() && spans.back().color == span.color && spans.back().size == span.size &&
            spans.back().bold == span.bold)
            spans.back().text += span.text;
        else
            spans.push_back(std::move(span));
    };
    size_t i = 0;
    while (i < text.size()) {
        if (parseTags && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                Color c;
                if (tag.starts_with("color=") && ParseColor(tag.substr(6), c)) {
                    flush();
                    colors.push_back({c, 0, false});
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else if (tag.starts_with("size=")) {
                    int n = 0;
                    std::string_view num = tag.substr(5);
                    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
                    // The whole value must be a positive integer; "size=12px" or "size=0" is left
                    // as visible text.
                    handled = ec == std::errc() && end == num.data() + num.size() && n > 0;
                    if (handled) {
                        flush();
                        sizes.push_back(n);
                    }
                } else if (tag == "/size" && sizes.size() > 1) {
                    flush();
                    sizes.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b" && boldDepth > 0) {
                    flush();
                    --boldDepth;
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the '<' of a rejected tag is copied before scanning resumes, so in "a < <b>x" the
        // <b> is still recognised.
        current += text[i++];
    }
    flush();
    return spans;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& s : Parse(text, Color::White(), 1)) out += s.text;
    return out;
}

}  // namespace df
