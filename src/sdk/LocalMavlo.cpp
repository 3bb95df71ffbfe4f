/*
 * Keeps the SDK's state on the local machine: premium and consent flags in a JSON file, a game
 * config read from a path, analytics, texts and one waiting advert request. Init() loads the flags
 * before the config. SetPremium() and RevokeConsent() save at once, and LoadState() reads the same
 * two flags back. An empty dataDir turns off the state file and leaves analytics in memory only.
 */
#include "sdk/LocalMavlo.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace df {
namespace fs = std::filesystem;

// The analytics path is built from _settings, because the parameter has already been moved from.
LocalMavlo::LocalMavlo(LocalMavloSettings settings)
    : _settings(std::move(settings)),
      _analytics(std::make_unique<LocalAnalytics>(
          _settings.dataDir.empty() ? std::string() : (fs::path(_settings.dataDir) / "analytics.jsonl").string())) {}

void LocalMavlo::Init(const std::string& appKey) {
    _appKey = appKey;
    LoadState();
    LoadRemoteConfig();
    _initialized = true;
}

bool LocalMavlo::LoadRemoteConfig() {
    const std::string& path = _settings.remoteConfigPath;
    if (path.empty()) return false;
    std::string error;
    std::optional<std::string> text = ReadTextFile(path, error, kMaxRemoteConfigBytes);
    if (!text) {
        // A missing file is an error only if its path was given explicitly. One that exists but
        // cannot be read is an error either way.
        if (_settings.remoteConfigExplicit || std::filesystem::exists(path))
            Log::Error("Remote config " + path + " " + error + "; the built-in defaults are used");
        else
            Log::Warning("No remote config at " + path + "; the built-in defaults are used");
        return false;
    }
    // A new object replaces the old one, so a caller still holding an earlier GameConfig() result
    // sees no change in it.
    _remote = std::make_shared<const MavloGameConfig>(MavloGameConfig::FromText(*text, path));
    return true;
}

std::shared_ptr<const MavloGameConfig> LocalMavlo::GameConfig() const {
    if (_remote) return _remote;
    return std::make_shared<const MavloGameConfig>();
}

void LocalMavlo::SetRemoteConfig(MavloGameConfig config) {
    _remote = std::make_shared<const MavloGameConfig>(std::move(config));
}

void LocalMavlo::SetPremium(bool premium) {
    if (_premium == premium) return;
    _premium = premium;
    // Gaining premium hides the banner; losing it does not show the banner again here.
    if (premium) _bannerVisible = false;
    SaveState();
}

void LocalMavlo::RevokeConsent() {
    _consent = false;
    // Recording stops now, and the saved flag makes LoadState() disable it again on later runs.
    _analytics->SetEnabled(false);
    SaveState();
}

const LocalLocalization& LocalMavlo::Localization() {
    if (!_localization) _localization = std::make_unique<LocalLocalization>(_settings.language);
    return *_localization;
}

MavloBillingError LocalMavlo::BillingUnavailable() {
    return {"Billing is not available in this build", MavloBillingErrorType::MissingPaymentProvider};
}

std::string LocalMavlo::StatePath() const {
    return _settings.dataDir.empty() ? std::string() : (fs::path(_settings.dataDir) / "mavlo_state.json").string();
}

void LocalMavlo::LoadState() {
    std::string path = StatePath();
    if (path.empty()) return;
    std::string error;
    std::optional<std::string> text = ReadTextFile(path, error, kMaxRemoteConfigBytes);
    if (!text) return;
    // Text that does not parse becomes a null document, which the object check then reports as
    // damaged.
    nlohmann::json doc = ParseJson(*text, error).value_or(nlohmann::json());
    if (!doc.is_object()) {
        Log::Error("SDK state file " + path + " is damaged; premium and consent start from their defaults");
        return;
    }
    // Each flag is taken only if it is a boolean, so a bad entry leaves the other one usable.
    if (auto it = doc.find("premium"); it != doc.end() && it->is_boolean()) _premium = it->get<bool>();
    if (auto it = doc.find("consent"); it != doc.end() && it->is_boolean()) _consent = it->get<bool>();
    _analytics->SetEnabled(_consent);
}

void LocalMavlo::SaveState() const {
    std::string path = StatePath();
    if (path.empty()) return;
    // Written beside and renamed over, so a kill mid-write leaves the old state whole.
    std::string temp = path + ".tmp";
    {
        // The stream has its own block so that the file is closed before the rename.
        std::ofstream out(temp, std::ios::trunc);
        out << nlohmann::json{{"premium", _premium}, {"consent", _consent}}.dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Error("Unable to write SDK state file " + temp);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) Log::Error("Unable to write SDK state file " + path + ": " + ec.message());
}

bool LocalMavlo::RequestStandInAdvert(StandInAdvertRequest request) {
    // One advert at a time: a request is refused while another waits or plays.
    if (_standInRequest || _standInPlaying) return false;
    _standInRequest = std::move(request);
    return true;
}

// Taking the request empties the slot, so a second call gets nothing until a new request is
// accepted.
std::optional<StandInAdvertRequest> LocalMavlo::TakeStandInAdvert() { return std::exchange(_standInRequest, std::nullopt); }

}  // namespace df
