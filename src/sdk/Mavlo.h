#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/MavloGameConfig.h"
#include "sdk/MavloBilling.h"

namespace df {

class LocalMavlo;

/// The start-up record of the SDK; the game sets only its app key.
struct MavloConfig {
    std::string appKey;
};

/// The publisher SDK as the game sees it: one static facade. Everything runs on the main
/// thread and callbacks arrive on it; failures come back as false results and error records,
/// never as exceptions. Behind it sits LocalMavlo (installed by SdkBootstrap, or by a test
/// with ScopedMavlo); with nothing installed, a default LocalMavlo without files is made.
class Mavlo {
public:
    static void init(const MavloConfig& config);
    static bool isInitialized();
    /// 0..1; the loading screen waits for 1.
    static float initializedProgress();
    /// Never null: the current remote record, or while none is present a new record of
    /// defaults on every call. Read a field at the moment of use and keep no reference.
    static std::shared_ptr<const MavloGameConfig> gameConfig();

    static bool isPremium();
    static void enablePremium();
    static void disablePremium();

    static void showBanner();
    static void hideBanner();
    /// True only if an interstitial was shown.
    static bool showInterstitial(std::string_view place, std::function<void()> onCloseCallback = {});
    static bool isRewardedAvailable(std::string_view place);
    /// The callback receives true when the reward was earned.
    static void showRewarded(std::string_view place, std::function<void(bool)> onCloseCallback);

    static void showCustomRateAppPopup(int rate);
    static bool IsRateAppPopupShown();
    static std::optional<bool> isGdprApplicable();
    static void revokeGdprConsent();

    /// The text for the key in the device language with "{0}".."{4}" replaced.
    static std::string getLocalizedString(std::string_view key, std::optional<std::string> val1 = {},
                                          std::optional<std::string> val2 = {}, std::optional<std::string> val3 = {},
                                          std::optional<std::string> val4 = {}, std::optional<std::string> val5 = {});

    static void trackApplicationLoaded();
    /// level: 1-based level number; score: balls delivered (0 on failure).
    static void trackLevelStarted(int level);
    static void trackLevelCompleted(int level, int score);
    static void trackLevelFailed(int level, int score);
    static void trackEvent(std::string_view name);
    static void trackEvent(std::string_view name, int param);
    static void trackEvent(std::string_view name, std::string_view extra1);
    static void trackEvent(std::string_view name, std::string_view extra1, std::string_view extra2);
    static void trackItem(std::string_view item);

    static void GetAvailableProducts(const std::vector<MavloProductInfo>& productInfos, MavloProductsCallback callback);
    static void GetPurchasedProducts(MavloPurchasedCallback callback);
    static void GetNonConfirmedProducts(MavloNonConfirmedCallback callback);
    static void PurchaseProduct(const MavloProductInfo& productInfo, MavloPurchaseCallback callback,
                                const MavloPurchaseOptions& options, std::optional<std::string> offer = {},
                                std::optional<std::string> placement = {}, std::optional<std::string> extra = {});
    static void ConfirmPurchase(const MavloPurchasedProduct& purchase, MavloConfirmCallback callback);
    static void RestorePurchases(MavloPurchasedCallback callback, MavloRestorePopupDisplayMode mode);

    /// The implementation behind the facade.
    static LocalMavlo& Implementation();
    static void Install(std::shared_ptr<LocalMavlo> implementation);
    static void Reset();
};

/// Installs a fresh LocalMavlo (no files unless settings say so) for a scope, then puts the
/// previous one back.
class ScopedMavlo {
public:
    ScopedMavlo();
    explicit ScopedMavlo(std::shared_ptr<LocalMavlo> implementation);
    ~ScopedMavlo();
    ScopedMavlo(const ScopedMavlo&) = delete;
    ScopedMavlo& operator=(const ScopedMavlo&) = delete;

    LocalMavlo& Sdk() { return *_current; }

private:
    std::shared_ptr<LocalMavlo> _current;
    std::shared_ptr<LocalMavlo> _previous;
};

}  // namespace df
