/*
 * Splits comma-separated text and reads the pieces as integers. SplitIntString relies on
 * TryParseIntList, which passes each piece from SplitTextList to ParseInt, so one bad piece
 * rejects the whole list.
 */
#include "persistence/ConfigList.h"

#include <cctype>
#include <charconv>

namespace df {

std::optional<int> ConfigList::ParseInt(std::string_view piece) {
    // The cast matters because isspace is undefined for negative char values.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!piece.empty() && isSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isSpace(piece.back())) piece.remove_suffix(1);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty() || piece.front() == '+') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return value;
}

std::vector<std::string> ConfigList::SplitTextList(std::string_view value) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            // The rest after the last comma is added even when empty, so "5," gives "5" and "",
            // and an empty text gives one empty piece.
            pieces.emplace_back(value.substr(start));
            return pieces;
        }
        pieces.emplace_back(value.substr(start, comma - start));
        start = comma + 1;
    }
}

std::optional<std::vector<int>> ConfigList::TryParseIntList(std::string_view value) {
    std::vector<int> out;
    for (const std::string& piece : SplitTextList(value)) {
        std::optional<int> v = ParseInt(piece);
        // That empty piece fails here, so an empty text returns none.
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

std::vector<int> ConfigList::SplitIntString(std::string_view value) {
    return TryParseIntList(value).value_or(std::vector<int>{});
}

}  // namespace df
