#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace df {

/// What the economy rules give a new player under the active game settings, level by level:
/// the designers' view of a configuration before it ships (`dunefall-sim economy`).
class EconomyReport {
public:
    struct Options {
        /// Last level index (0-based) reported.
        int through = 30;
        /// Stars the simulated player wins every ordinary level with (car points, balance).
        int stars = 3;
    };
    /// Balls in the truck of a bonus level the report prices.
    static constexpr int BonusBalls[] = {10, 20, 30};

    /// One JSON object per line: a header naming the assumptions, one object per level index
    /// 0..through, then the shop's price sequence. Runs on a scratch store: the player's save
    /// is neither read nor written.
    static std::vector<nlohmann::ordered_json> Build(const Options& options);
};

}  // namespace df
