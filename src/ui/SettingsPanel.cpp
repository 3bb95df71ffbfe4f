/*
 * Wires the settings card's buttons, mirrors the sound and vibration settings on their switches,
 * and starts purchases and restores that answer through callbacks. Init has to run first, since it
 * finds the buttons and stores the UI manager; Show then fetches the game data that the toggle
 * handlers change. The purchase and restore handlers put up the interaction blocker, and their
 * callbacks replace its message or hide it.
 */
#include "ui/SettingsPanel.h"

#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "sdk/Mavlo.h"
#include "ui/GameUIManager.h"
#include "ui/PanelParts.h"
#include "ui/Popups.h"
#include "ui/SmallUi.h"

namespace df {

static const ComponentRegistration<SettingsPanel> kSettings("SettingsPanel", &SettingsPanel::Describe);

// Looks the parts up by their path below the panel's object, so renaming a child in the layout
// means changing the path here. A part that does not resolve is skipped and the rest of the panel
// still gets wired.
void SettingsPanel::Init(GameUIManager& ui) {
    _ui = &ui;
    GameObject* self = &GetGameObject();
    _soundButton = PanelPart<Button>(self, "Card/Sound/Switch", "sound switch");
    _vibroGroup = PanelObject(self, "Card/Vibration");
    _vibroButton = PanelPart<Button>(self, "Card/Vibration/Switch", "vibration switch");
    _consentButton = PanelPart<Button>(self, "Card/Consent", "consent button");
    _noAdsButton = PanelPart<Button>(self, "Card/No Ads", "no-ads button");
    _restoreButton = PanelPart<Button>(self, "Card/Restore", "restore button");
    _backButton = PanelPart<Button>(self, "Card/Close", "back button");
    if (auto* back = PanelPart<BackgroundClickHandler>(self, "Dim", "background click catcher"))
        back->onClick = [this] { CloseScreen(); };
    if (Button* b = _backButton.Get()) b->onClick.Add([this] { CloseScreen(); });
    if (Button* b = _soundButton.Get()) b->onClick.Add([this] { OnSoundClick(); });
    if (Button* b = _vibroButton.Get()) b->onClick.Add([this] { OnVibroClick(); });
    if (Button* b = _consentButton.Get()) b->onClick.Add([this] { OnConsentClick(); });
    if (Button* b = _noAdsButton.Get()) b->onClick.Add([this] { OnNoAdsClick(); });
    if (Button* b = _restoreButton.Get()) b->onClick.Add([this] { OnRestoreClick(); });
}

// Hides whichever screen is on top of the manager's stack, so it relies on this panel being the
// current one.
void SettingsPanel::CloseScreen() {
    if (_ui) _ui->GetScreenManager().HideCurrentScreen(GameUIManager::TransitionKeyInstant);
}

void SettingsPanel::ShowSwitch(Button* toggle, bool on, bool& shown) {
    // Recorded before the null check, so SoundShownOn and VibrationShownOn follow the setting even
    // if the switch is absent.
    shown = on;
    if (!toggle) return;
    // The knob sits right and the track is teal while on; left on grey while off.
    if (auto* track = toggle->GetGameObject().GetComponent<Image>()) track->color = on ? Color::Hex(0x2ec4b6) : Color::Hex(0xc9c0b3);
    if (Transform* knob = toggle->GetTransform().Find("Knob"))
        if (auto* rt = knob->GetGameObject().GetComponent<RectTransform>()) {
            // Anchors and pivot move to the same edge of the track, so the offset of -8 or 8
            // leaves an equal gap on either side.
            rt->anchorMin = rt->anchorMax = {on ? 1.0f : 0.0f, 0.5f};
            rt->pivot = {on ? 1.0f : 0.0f, 0.5f};
            rt->anchoredPosition = {on ? -8.0f : 8.0f, 0.0f};
        }
}

void SettingsPanel::Show() {
    // Fetched anew on every show, as the active game data may have changed. If there is none, the
    // switches keep their last look and the toggle handlers return early.
    _gameData = GameLogicUtil::ResolveActiveGameData();
    GetGameObject().SetActive(true);
    if (_gameData) {
        ShowSwitch(_soundButton.Get(), _gameData->SoundOn(), _soundOn);
        ShowSwitch(_vibroButton.Get(), _gameData->VibrationOn(), _vibroOn);
    }
    std::optional<bool> gdpr = Mavlo::isGdprApplicable();
    // An empty optional means the answer is not known, and hides the button just as false does.
    if (Button* b = _consentButton.Get()) b->GetGameObject().SetActive(gdpr.has_value() && *gdpr);
    // Without game data the purchase counts as not made, so the button stays visible.
    if (Button* b = _noAdsButton.Get()) b->GetGameObject().SetActive(!(_gameData && _gameData->IsNoAdsPurchased()));
    if (Button* b = _restoreButton.Get()) b->GetGameObject().SetActive(true);
}

void SettingsPanel::Hide() { GetGameObject().SetActive(false); }

void SettingsPanel::PlayClick() {
    if (_ui) _ui->PlayClickSound();
}

void SettingsPanel::OnSoundClick() {
    if (!_gameData) return;
    // Looked up before anything changes: with no service to apply the volume, the setting is not
    // flipped either.
    SoundToggle* toggle = GetScene().FindService<SoundToggle>();
    if (!toggle) return;
    _gameData->ToggleSoundOn();
    ShowSwitch(_soundButton.Get(), _gameData->SoundOn(), _soundOn);
    // Has to follow the toggle, because the refresh reads SoundOn from the game data itself.
    toggle->RefreshGlobalVolume();
    PlayClick();
}

void SettingsPanel::OnVibroClick() {
    if (!_gameData) return;
    _gameData->ToggleVibrationOn();
    ShowSwitch(_vibroButton.Get(), _gameData->VibrationOn(), _vibroOn);
    PlayClick();
}

void SettingsPanel::OnConsentClick() { Mavlo::revokeGdprConsent(); }

void SettingsPanel::OnNoAdsClick() {
    InteractionBlockerPopup* blocker = _ui ? _ui->GetInteractionBlocker() : nullptr;
    if (blocker) blocker->ShowLoading(0, "messages_popup_label_connecting");
    // The answer may come after the panel is gone. The callback resolves this handle first and
    // does nothing more if it yields null.
    Handle<SettingsPanel> self = this;
    Mavlo::PurchaseProduct({MavloProductType::NonConsumable, NoAdsProductId},
                           [self, blocker](bool success, const std::optional<MavloPurchasedProduct>&, const MavloError& error) {
                               SettingsPanel* panel = self.Get();
                               if (!panel) return;
                               // Show sets the button's visibility just when the screen opens, so
                               // a purchase made while it is open has to hide the button here.
                               if (success) {
                                   if (panel->_gameData) panel->_gameData->SetNoAdsPurchased();
                                   if (Button* b = panel->_noAdsButton.Get()) b->GetGameObject().SetActive(false);
                                   if (blocker) blocker->ShowStatic(2.0f, "messages_popup_label_no_ads_purchased");
                                   return;
                               }
                               if (error) Log::Warning("No-ads purchase failed: " + error->Message);
                               // A failure may arrive without error details. It then counts as a
                               // general error, not as a missing store, and nothing is logged.
                               bool noStore = error && error->Type == MavloBillingErrorType::MissingPaymentProvider;
                               if (blocker)
                                   blocker->ShowStatic(2.5f, noStore ? "messages_popup_label_store_unavailable" : "messages_popup_label_error");
                           },
                           MavloPurchaseOptions{});
}

void SettingsPanel::OnRestoreClick() {
    InteractionBlockerPopup* blocker = _ui ? _ui->GetInteractionBlocker() : nullptr;
    if (blocker) blocker->ShowLoading(0, "messages_popup_label_restoring_purchases");
    Handle<SettingsPanel> self = this;
    // The same handle check as in the purchase applies, but there is no success flag here: the
    // absence of an error means success.
    Mavlo::RestorePurchases(
        [self, blocker](const std::vector<std::string>& products, const std::vector<MavloInAppSubscription>&, const MavloError& error) {
            SettingsPanel* panel = self.Get();
            if (!panel) return;
            if (error) {
                Log::Warning("Restoring purchases failed: " + error->Message);
                bool noStore = error->Type == MavloBillingErrorType::MissingPaymentProvider;
                if (blocker) blocker->ShowStatic(2.5f, noStore ? "messages_popup_label_store_unavailable" : "messages_popup_label_error");
                return;
            }
            // Ids other than the no-ads product are ignored. An empty list skips the loop, and the
            // blocker closes with no message, so a restore that found nothing looks the same as
            // one that did, apart from the no-ads button.
            for (const std::string& id : products)
                if (id == NoAdsProductId && panel->_gameData) {
                    panel->_gameData->SetNoAdsPurchased();
                    if (Button* b = panel->_noAdsButton.Get()) b->GetGameObject().SetActive(false);
                }
            if (blocker) blocker->Hide();
        },
        MavloRestorePopupDisplayMode::Never);
}

}  // namespace df
