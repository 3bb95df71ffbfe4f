#include "shell/SimDumps.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "city/CityTool.h"
#include "platform/prefs/PreferencesStore.h"
#include "progress/EconomyReport.h"
#include "progress/SaveKeys.h"
#include "sdk/Mavlo.h"
#include "shell/SdkBootstrap.h"

namespace df {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return 0;
    uint32_t code = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string EscapeInvalidUtf8(std::string_view text) {
    // A save written by another program may hold any bytes; each byte that is not UTF-8 is
    // shown as \xNN so the dump stays valid JSON and still shows what is there.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t n = Utf8SequenceAt(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            unsigned char c = static_cast<unsigned char>(text[i++]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

int DumpConfig(const LaunchOptions& options) {
    // The record only: no save store is opened, so dumping never touches the player's data.
    SdkBootstrap::InitSdk(options, "");
    std::cout << Mavlo::gameConfig()->ToJson().dump(2) << '\n';
    SdkBootstrap::Shutdown();
    return 0;
}

namespace {
void PrintStore() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const PrefEntry& e : Prefs::Store().Entries()) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                std::string key = EscapeInvalidUtf8(e.key);
                if constexpr (std::is_same_v<V, float>) out[key] = FloatForJson(v);
                else if constexpr (std::is_same_v<V, std::string>) out[key] = EscapeInvalidUtf8(v);
                else out[key] = v;
            },
            e.value);
    }
    std::cout << out.dump(2) << '\n';
}
}  // namespace

int DumpSave(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
    PrintStore();
    SdkBootstrap::Shutdown();
    return 0;
}

int SetSave(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
    int status = 0;
    for (const std::string& assignment : options.saveSets) {
        size_t eq = assignment.find('=');
        std::string error = eq == std::string::npos ? "\"" + assignment + "\" is not KEY=VALUE"
                                                    : SaveKeys::Set(assignment.substr(0, eq), assignment.substr(eq + 1));
        if (error.empty()) continue;
        std::cerr << "dunefall-sim: save --set: " << error << '\n';
        status = error.find("refuses") != std::string::npos ? 1 : 2;
        break;
    }
    if (status == 0 && options.saveDump) PrintStore();
    SdkBootstrap::Shutdown();
    return status;
}

int PrintEconomy(const LaunchOptions& options) {
    // The settings only: the report plays on a scratch store, never on the player's save.
    SdkBootstrap::InitSdk(options, "");
    EconomyReport::Options report;
    report.through = options.economyThrough;
    report.stars = options.economyStars;
    for (const auto& line : EconomyReport::Build(report)) std::cout << line.dump() << '\n';
    SdkBootstrap::Shutdown();
    return 0;
}

int RunCityTool(const LaunchOptions& options) {
    SdkBootstrap::Init(options);
    CityTool::Request request{options.cityAction, options.cityArgs,
                              (std::filesystem::path(SdkBootstrap::ResolveDataDir(options)) / "sim-clock.txt").string()};
    int status = CityTool::Run(request, std::cout, std::cerr);
    SdkBootstrap::Shutdown();
    return status;
}

}  // namespace df
