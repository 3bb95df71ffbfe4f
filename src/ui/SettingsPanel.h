/*
 * Declares the settings panel and the state its handlers share. The expected order is Init, then
 * Show, then clicks, because Init supplies the UI manager and buttons and Show supplies the game
 * data.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/ScreenManager.h"

namespace df {

class Button;
class GameData;
class GameObject;
class GameUIManager;

/// The settings screen: sound, vibration, privacy consent, and the no-ads purchase and its
/// restore, which answer through the publisher SDK.
class SettingsPanel : public Component, public UiScreen {
public:
    static constexpr const char* NoAdsProductId = "no_ads";

    void Init(GameUIManager& ui);
    void Show() override;
    void Hide() override;
    void CloseScreen();

    void OnSoundClick();
    void OnVibroClick();
    void OnConsentClick();
    void OnNoAdsClick();
    void OnRestoreClick();

    // The state last given to the switch, not a fresh read of the setting; false until a Show
    // finds game data.
    bool SoundShownOn() const { return _soundOn; }
    bool VibrationShownOn() const { return _vibroOn; }

    static void Describe(FieldList<SettingsPanel>&) {}

private:
    void ShowSwitch(Button* toggle, bool on, bool& shown);
    void PlayClick();
    // Not owned; null until Init.
    GameUIManager* _ui = nullptr;
    Handle<Button> _soundButton;
    Handle<Button> _vibroButton;
    Handle<GameObject> _vibroGroup;
    Handle<Button> _consentButton;
    Handle<Button> _noAdsButton;
    Handle<Button> _restoreButton;
    Handle<Button> _backButton;
    // Not owned; replaced on every Show and possibly null.
    GameData* _gameData = nullptr;
    bool _soundOn = false;
    bool _vibroOn = false;
};

}  // namespace df
