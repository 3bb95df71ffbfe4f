#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace df {

class CityData;
struct CityConfig;

/// The headless city tool behind `dunefall-sim city`: acts on the current save store's city
/// through the same rules the city scene uses, then prints the content and the state as JSON.
/// The tool keeps its own clock in a file beside the save once time has been advanced, so a
/// city can be aged across runs without touching the save's moments.
class CityTool {
public:
    struct Request {
        std::string action;  // "", "buy", "upgrade", "advance-time", "collect"
        std::vector<std::string> args;
        std::string clockFile;  // empty: the real clock only
    };

    /// 0 when the action was done (or there was none), 1 when the rules refused it (the reason
    /// on err), 2 for arguments that name nothing.
    static int Run(const Request& request, std::ostream& out, std::ostream& err);

    static nlohmann::ordered_json ConfigToJson(const CityConfig& config);
    static nlohmann::ordered_json StateToJson(const CityData& city);
};

}  // namespace df
