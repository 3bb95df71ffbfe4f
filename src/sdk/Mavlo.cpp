#include "sdk/Mavlo.h"

#include "platform/core/Log.h"
#include "sdk/LocalMavlo.h"

namespace df {
namespace {
// Returned by reference because callers assign to the slot as well as read it. The static is built
// on first use, so a call made during static initialisation of another source file still finds it
// constructed.
std::shared_ptr<LocalMavlo>& Current() {
    static std::shared_ptr<LocalMavlo> sdk;
    return sdk;
}
}  // namespace

// Fills an empty slot on demand, so the facade works before Install and after Reset. The slot may
// be the object's only owner: do not keep the reference across Install or Reset.
LocalMavlo& Mavlo::Implementation() {
    auto& sdk = Current();
    if (!sdk) sdk = std::make_shared<LocalMavlo>();
    return *sdk;
}

// Passing null has the same effect as Reset: the next facade call makes a default implementation.
void Mavlo::Install(std::shared_ptr<LocalMavlo> implementation) { Current() = std::move(implementation); }
void Mavlo::Reset() { Current().reset(); }

void Mavlo::init(const MavloConfig& config) { Implementation().Init(config.appKey); }
bool Mavlo::isInitialized() { return Implementation().IsInitialized(); }
float Mavlo::initializedProgress() { return Implementation().IsInitialized() ? 1.0f : 0.0f; }
// The caller shares ownership, so a record already fetched stays alive when the remote one is
// replaced or cleared.
std::shared_ptr<const MavloGameConfig> Mavlo::gameConfig() { return Implementation().GameConfig(); }

bool Mavlo::isPremium() { return Implementation().IsPremium(); }
void Mavlo::enablePremium() { Implementation().SetPremium(true); }
void Mavlo::disablePremium() { Implementation().SetPremium(false); }

void Mavlo::showBanner() {
    // Premium means no banner at all.
    if (!Implementation().IsPremium()) Implementation().SetBannerVisible(true);
}
void Mavlo::hideBanner() { Implementation().SetBannerVisible(false); }

// The result is the only signal: with no advert opened there is nothing to close, so the callback
// is not called and the caller carries on from the false.
bool Mavlo::showInterstitial(std::string_view place, std::function<void()> onCloseCallback) {
    (void)onCloseCallback;
    Log::Info("Interstitial " + std::string(place) + ": no advert available");
    return false;
}

// The answer is the same for every place and ignores a request already waiting or playing, so
// showRewarded can still refuse after a true here.
bool Mavlo::isRewardedAvailable(std::string_view place) {
    (void)place;
    return Implementation().StandInAdverts();
}

void Mavlo::showRewarded(std::string_view place, std::function<void(bool)> onCloseCallback) {
    if (Implementation().StandInAdverts()) {
        Log::Info("Rewarded " + std::string(place) + ": stand-in advert");
        // The callback is copied, not moved, because the refusal path below still needs it. Once
        // accepted, it travels with the request and is called when the panel closes, so this must
        // return without calling it.
        if (Implementation().RequestStandInAdvert({std::string(place), onCloseCallback})) return;
        Log::Info("Rewarded " + std::string(place) + ": another advert is already playing");
    } else {
        Log::Info("Rewarded " + std::string(place) + ": no advert available");
    }
    if (onCloseCallback) onCloseCallback(false);
}

void Mavlo::showCustomRateAppPopup(int rate) {
    Log::Info("Rate app popup shown with " + std::to_string(rate) + " stars");
    Implementation().MarkRateAppPopupShown();
}
bool Mavlo::IsRateAppPopupShown() { return Implementation().RateAppPopupShown(); }

std::optional<bool> Mavlo::isGdprApplicable() { return Implementation().HasConsent(); }
void Mavlo::revokeGdprConsent() { Implementation().RevokeConsent(); }

std::string Mavlo::getLocalizedString(std::string_view key, std::optional<std::string> val1,
                                      std::optional<std::string> val2, std::optional<std::string> val3,
                                      std::optional<std::string> val4, std::optional<std::string> val5) {
    // Absent values keep their place in the list, so val3 always belongs to "{2}" even when val1
    // and val2 are empty.
    return Implementation().Localization().Get(
        key, {std::move(val1), std::move(val2), std::move(val3), std::move(val4), std::move(val5)});
}

void Mavlo::trackApplicationLoaded() { Implementation().Analytics().Track("application_loaded"); }
void Mavlo::trackLevelStarted(int level) { Implementation().Analytics().Track("level_started", {{"level", level}}); }
void Mavlo::trackLevelCompleted(int level, int score) {
    Implementation().Analytics().Track("level_completed", {{"level", level}, {"score", score}});
}
void Mavlo::trackLevelFailed(int level, int score) {
    Implementation().Analytics().Track("level_failed", {{"level", level}, {"score", score}});
}
void Mavlo::trackEvent(std::string_view name) { Implementation().Analytics().Track(name); }
// The argument type picks the property name: trackEvent("x", 12) records "param" as 12, while a
// text argument is recorded as "extra1".
void Mavlo::trackEvent(std::string_view name, int param) {
    Implementation().Analytics().Track(name, {{"param", param}});
}
void Mavlo::trackEvent(std::string_view name, std::string_view extra1) {
    Implementation().Analytics().Track(name, {{"extra1", std::string(extra1)}});
}
void Mavlo::trackEvent(std::string_view name, std::string_view extra1, std::string_view extra2) {
    Implementation().Analytics().Track(name, {{"extra1", std::string(extra1)}, {"extra2", std::string(extra2)}});
}
void Mavlo::trackItem(std::string_view item) { Implementation().Analytics().Track("item", {{"item", std::string(item)}}); }

// As with the other billing calls, the callback runs before this returns, so the caller's state
// must be ready beforehand. An empty callback is skipped.
void Mavlo::GetAvailableProducts(const std::vector<MavloProductInfo>& productInfos, MavloProductsCallback callback) {
    (void)productInfos;
    if (callback) callback({}, LocalMavlo::BillingUnavailable());
}
void Mavlo::GetPurchasedProducts(MavloPurchasedCallback callback) {
    if (callback) callback({}, {}, LocalMavlo::BillingUnavailable());
}
void Mavlo::GetNonConfirmedProducts(MavloNonConfirmedCallback callback) {
    if (callback) callback({}, LocalMavlo::BillingUnavailable());
}
void Mavlo::PurchaseProduct(const MavloProductInfo& productInfo, MavloPurchaseCallback callback,
                            const MavloPurchaseOptions& options, std::optional<std::string> offer,
                            std::optional<std::string> placement, std::optional<std::string> extra) {
    (void)productInfo, (void)options, (void)offer, (void)placement, (void)extra;
    if (callback) callback(false, std::nullopt, LocalMavlo::BillingUnavailable());
}
void Mavlo::ConfirmPurchase(const MavloPurchasedProduct& purchase, MavloConfirmCallback callback) {
    (void)purchase;
    if (callback) callback(false, LocalMavlo::BillingUnavailable());
}
void Mavlo::RestorePurchases(MavloPurchasedCallback callback, MavloRestorePopupDisplayMode mode) {
    (void)mode;
    if (callback) callback({}, {}, LocalMavlo::BillingUnavailable());
}

ScopedMavlo::ScopedMavlo() : ScopedMavlo(std::make_shared<LocalMavlo>()) {}
// The old slot value is saved in the initialiser list, before the body overwrites it. The argument
// must not be null if Sdk() is used, since that dereferences it.
ScopedMavlo::ScopedMavlo(std::shared_ptr<LocalMavlo> implementation)
    : _current(std::move(implementation)), _previous(Current()) {
    Current() = _current;
}
// Nested scopes must end in reverse order of creation, or an outer one's implementation is put
// back too late. If the slot was empty before, it is empty again.
ScopedMavlo::~ScopedMavlo() { Current() = std::move(_previous); }

}  // namespace df
