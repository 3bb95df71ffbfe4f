#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "persistence/MavloGameConfig.h"
#include "sdk/LocalAnalytics.h"
#include "sdk/LocalLocalization.h"
#include "sdk/MavloBilling.h"

namespace df {

/// Largest remote configuration read (4 MiB): a bigger file, or a device, is refused and the
/// defaults stay in force.
constexpr std::size_t kMaxRemoteConfigBytes = std::size_t{4} << 20;

/// Where the local SDK finds its files. Empty fields mean "none": no data folder keeps
/// analytics and the premium/consent state in memory; no config path means no remote
/// configuration (every read gives the defaults).
struct LocalMavloSettings {
    std::string dataDir;
    std::string remoteConfigPath;
    /// True when the path was asked for explicitly (a missing file is then an error).
    bool remoteConfigExplicit = false;
    std::string language;
    /// Rewarded adverts play as in-game stand-ins (a full-screen panel with a countdown), so
    /// the flows behind them can be played; off, no advert is ever available.
    bool standInAdverts = false;
};

/// A rewarded advert asked for while stand-ins are on, waiting for the panel that plays it.
struct StandInAdvertRequest {
    std::string placement;
    /// Called once with true when the advert was watched to its end, false when it was left.
    std::function<void(bool)> onClose;
};

/// Our own implementation behind the Mavlo facade: the game-settings record from a local JSON
/// document, readiness, the premium switch and consent (kept in "mavlo_state.json" in the data
/// folder, apart from the game's save), analytics as JSON lines in "analytics.jsonl", and
/// localisation tables. Adverts report none available and billing reports an error record
/// until the monetisation code fills them in.
class LocalMavlo {
public:
    explicit LocalMavlo(LocalMavloSettings settings = {});

    /// Loads the configuration and the stored state; the SDK is ready afterwards.
    void Init(const std::string& appKey);
    bool IsInitialized() const { return _initialized; }
    const std::string& AppKey() const { return _appKey; }

    /// The remote record when one is present, otherwise a new record of defaults.
    std::shared_ptr<const MavloGameConfig> GameConfig() const;
    bool HasRemoteConfig() const { return _remote != nullptr; }
    /// As if a remote configuration had arrived (tests, and a future refresh).
    void SetRemoteConfig(MavloGameConfig config);
    void ClearRemoteConfig() { _remote.reset(); }
    /// Reads the configured document again; false when none could be read.
    bool LoadRemoteConfig();

    bool IsPremium() const { return _premium; }
    void SetPremium(bool premium);

    bool BannerVisible() const { return _bannerVisible; }
    void SetBannerVisible(bool visible) { _bannerVisible = visible; }

    void MarkRateAppPopupShown() { _rateAppPopupShown = true; }
    bool RateAppPopupShown() const { return _rateAppPopupShown; }

    bool HasConsent() const { return _consent; }
    void RevokeConsent();

    bool StandInAdverts() const { return _settings.standInAdverts; }
    void SetStandInAdverts(bool on) { _settings.standInAdverts = on; }
    /// A rewarded stand-in waits here until the panel takes it; a second request while one
    /// waits or plays is refused (reported as not watched).
    bool RequestStandInAdvert(StandInAdvertRequest request);
    std::optional<StandInAdvertRequest> TakeStandInAdvert();
    void SetStandInAdvertPlaying(bool playing) { _standInPlaying = playing; }

    LocalAnalytics& Analytics() { return *_analytics; }
    const LocalLocalization& Localization();

    /// The error record billing answers with until the local store is built.
    static MavloBillingError BillingUnavailable();

    const LocalMavloSettings& Settings() const { return _settings; }

private:
    void LoadState();
    void SaveState() const;
    std::string StatePath() const;

    LocalMavloSettings _settings;
    std::string _appKey;
    bool _initialized = false;
    std::shared_ptr<const MavloGameConfig> _remote;
    bool _premium = false;
    bool _consent = true;
    bool _bannerVisible = false;
    bool _rateAppPopupShown = false;
    std::optional<StandInAdvertRequest> _standInRequest;
    bool _standInPlaying = false;
    std::unique_ptr<LocalAnalytics> _analytics;
    std::unique_ptr<LocalLocalization> _localization;
};

}  // namespace df
