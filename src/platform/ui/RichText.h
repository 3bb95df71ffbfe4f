#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace df {

/// A piece of text with one style.
struct TextSpan {
    std::string text;
    Color color;
    /// Font size, canvas units.
    int size = 0;
    bool bold = false;
    bool operator==(const TextSpan&) const = default;
};

/// The markup labels understand: <color=#RRGGBB> / <color=#RRGGBBAA> ... </color>,
/// <size=N> ... </size>, <b> ... </b>. Tags nest; a malformed or unknown tag stays as text.
class RichText {
public:
    static std::vector<TextSpan> Parse(std::string_view text, Color baseColor, int baseSize, bool parseTags = true);
    /// The text without any tag.
    static std::string Strip(std::string_view text);
    /// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
    static bool ParseColor(std::string_view hex, Color& out);
};

}  // namespace df
