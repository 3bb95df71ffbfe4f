/*
 * Reads a comma-separated list of integers for two callers: one logs bad pieces and takes the
 * rest, the other rejects the whole list if a piece is bad.
 */
#include "city/CityConfig.h"

#include <charconv>
#include <utility>

#include "platform/core/Log.h"

namespace df {
namespace {

// The numbers of a comma list, and whether every piece was one.
std::pair<std::vector<int32_t>, bool> ParseList(const std::string& text, bool logFaults) {
    std::vector<int32_t> out;
    bool ok = true;
    // Empty text is a valid list of no numbers, but an empty piece is a fault: "10," gives 10 and
    // false.
    if (text.empty()) return {out, ok};
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
        // from_chars does not accept a leading plus sign, so it is dropped first.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        int32_t value = 0;
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // The end test catches "12a", where parsing stops after 12; ec catches values too large
        // for 32 bits. So "10, x,+30" gives 10 and 30, and false.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) {
            ok = false;
            if (logFaults)
                Log::Error("City construction levels \"" + text + "\": \"" + std::string(piece) +
                           "\" is not a number; left out");
        } else {
            out.push_back(value);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return {out, ok};
}

}  // namespace

std::vector<int32_t> CommonLevelConfigRemote::ParseManualLevels() const { return ParseList(ManualLevels, true).first; }

std::optional<std::vector<int32_t>> CommonLevelConfigRemote::TryParseManualLevels() const {
    auto [numbers, ok] = ParseList(ManualLevels, false);
    if (!ok) return std::nullopt;
    return numbers;
}

}  // namespace df
