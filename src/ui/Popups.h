#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "ui/ScreenManager.h"

namespace df {

class Button;
class CanvasGroup;
class Fadeout;
class GameObject;
class GameUIManager;
class Image;
class Label;

/// A modal message ("connecting", "restoring purchases") that keeps the player's fingers off
/// the game until it is hidden or its time runs out; it can show a spinning indicator.
class InteractionBlockerPopup : public Component {
public:
    float hideTime = 0.15f;

    void Awake() override;
    void Update() override;

    void ShowLoading(float duration, const std::string& messageKey) { Show(duration, messageKey, true); }
    void ShowStatic(float duration, const std::string& messageKey) { Show(duration, messageKey, false); }
    void Show(float duration, const std::string& messageKey, bool showLoadingIndicator);
    void Hide();
    /// The end of the hide animation.
    void HideCompleted();

    bool IsShown() const;
    const std::string& MessageText() const;
    /// The text for a message key as the blocker shows it.
    static std::string MessageFor(const std::string& messageKey);

    static void Describe(FieldList<InteractionBlockerPopup>& f);

private:
    Handle<GameObject> _secondCanvasBlocker;
    Handle<Label> _messageText;
    Handle<GameObject> _loader;
    Handle<CanvasGroup> _group;
    float _hideAfter = 0.0f;
    float _hiding = -1.0f;
    float _spin = 0.0f;
};

/// Asks the player for stars once. One to three stars close it by themselves; more send the
/// player on to the store page unless the publisher set a higher bar, then it thanks them.
class RateAppPanel : public Component {
public:
    static constexpr float ShowCloseButtonDelay = 3.5f;
    static constexpr const char* StorePagePrefix = "market://details?id=";
    static constexpr const char* ApplicationId = "games.dunefall";

    void Awake() override;
    void Update() override;
    void Show();
    void Hide();
    void OnStarClick(int index);
    void OnRateClick();

    bool IsShown() const;
    bool CloseButtonShown() const;
    int FilledStars() const;
    bool ThanksShown() const;
    /// The last store page the panel opened, empty before.
    const std::string& OpenedStorePage() const { return _openedStorePage; }

    static void Describe(FieldList<RateAppPanel>&) {}

private:
    Handle<GameObject> _starsRoot;
    Handle<Button> _rateButton;
    Handle<Button> _closeButton;
    Handle<GameObject> _rateContent;
    Handle<GameObject> _thanksContent;
    Handle<Fadeout> _panelFadeout;
    int _lastStarPressedIndex = 0;
    float _showCloseButtonAfter = -1.0f;
    bool _attract = false;
    float _attractTime = 0.0f;
    std::string _openedStorePage;
};

/// The screen that tells the player the sand city is open; its button lets the victory flow go on.
class SandCityTeaserPanel : public Component, public UiScreen {
public:
    void Init(GameUIManager& ui);
    void Show() override;
    void Hide() override;
    static void Describe(FieldList<SandCityTeaserPanel>&) {}

private:
    GameUIManager* _ui = nullptr;
};

}  // namespace df
