/*
 * Drives three pop-ups, each a component of its own with no state shared between them. The
 * interaction blocker shows a message, with or without a spinning loader, and ends by timer or by
 * Hide, both through a fade run in Update. The rating panel takes a star count and moves from it
 * to a thanks page or to the store step. The city teaser shows, hides and lets its button leave
 * the current screen. The first two find their parts in Awake and the teaser hooks its button in
 * Init, so these have to run before the pop-ups are used.
 */
#include "ui/Popups.h"

#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "sdk/Mavlo.h"
#include "persistence/MavloGameConfig.h"
#include "ui/GameUIManager.h"
#include "ui/PanelParts.h"
#include "ui/SmallUi.h"

namespace df {

static const ComponentRegistration<InteractionBlockerPopup> kBlocker("InteractionBlockerPopup",
                                                                   &InteractionBlockerPopup::Describe);
static const ComponentRegistration<RateAppPanel> kRate("RateAppPanel", &RateAppPanel::Describe);
static const ComponentRegistration<SandCityTeaserPanel> kTeaser("SandCityTeaserPanel", &SandCityTeaserPanel::Describe);

// ---- Interaction blocker ------------------------------------------------------------------

void InteractionBlockerPopup::Describe(FieldList<InteractionBlockerPopup>& f) {
    f("hideTime", &InteractionBlockerPopup::hideTime);
}

void InteractionBlockerPopup::Awake() {
    GameObject* self = &GetGameObject();
    _messageText = PanelPart<Label>(self, "Card/Message", "message label");
    _loader = PanelObject(self, "Card/Loader");
    if (Transform* second = GetTransform().Find("Second Blocker")) _secondCanvasBlocker = &second->GetGameObject();
    CanvasGroup* group = self->GetComponent<CanvasGroup>();
    _group = group ? group : self->AddComponent<CanvasGroup>();
}

bool InteractionBlockerPopup::IsShown() const { return GetGameObject().ActiveSelf(); }

const std::string& InteractionBlockerPopup::MessageText() const {
    static const std::string none;
    Label* l = _messageText.Get();
    return l ? l->text : none;
}

std::string InteractionBlockerPopup::MessageFor(const std::string& messageKey) {
    // Only the exact value 1 turns translations on. Otherwise the table below answers, and a key
    // it lacks is logged and looked up in the translations after all.
    if (Mavlo::gameConfig()->translationsEnabled == 1) return Mavlo::getLocalizedString(messageKey);
    static const std::map<std::string, std::string> builtIn = {
        {"messages_popup_label_connecting", "connecting"},
        {"messages_popup_label_error", "some error occured"},
        {"messages_popup_label_restoring_purchases", "restoring purchases"},
        {"messages_popup_label_no_ads_purchased", "thank you for your purchase!"},
        {"messages_popup_label_store_unavailable", "the store is not available"},
        {"messages_popup_label_no_advert", "no video available right now"},
        {"messages_popup_label_vip_unavailable", "vip is not available in this version yet"},
    };
    auto it = builtIn.find(messageKey);
    if (it != builtIn.end()) return it->second;
    Log::Error("Invalid key: " + messageKey);
    return Mavlo::getLocalizedString(messageKey);
}

void InteractionBlockerPopup::Show(float duration, const std::string& messageKey, bool showLoadingIndicator) {
    if (IsShown()) _hiding = -1.0f;  // a hide under way is called off
    else GetGameObject().SetActive(true);
    if (CanvasGroup* g = _group.Get()) g->alpha = 1.0f;
    SetShown(_secondCanvasBlocker.Get(), true);
    // Zero or less sets no timer, as Update counts down only from above zero; the popup then stays
    // until Hide is called.
    _hideAfter = duration;
    SetShown(_loader.Get(), showLoadingIndicator);
    if (Label* l = _messageText.Get()) l->text = MessageFor(messageKey);
}

void InteractionBlockerPopup::Hide() {
    _hideAfter = 0.0f;
    // A negative _hiding means no fade, zero or more is the seconds it has run. The test leaves a
    // fade already under way alone, so repeated calls do not restart it.
    if (IsShown() && _hiding < 0.0f) _hiding = 0.0f;
}

void InteractionBlockerPopup::HideCompleted() {
    _hiding = -1.0f;
    GetGameObject().SetActive(false);
    SetShown(_secondCanvasBlocker.Get(), false);
}

void InteractionBlockerPopup::Update() {
    float dt = GetTime().UnscaledDeltaTime();
    if (GameObject* loader = _loader.Get(); loader && loader->ActiveSelf()) {
        // A full turn takes 1.2 s (360 / 300), and fmod keeps the angle's size below 360 so it
        // does not grow while the loader stays up.
        _spin = std::fmod(_spin - 300.0f * dt, 360.0f);
        loader->GetTransform().SetLocalEulerAngles({0, 0, _spin});
    }
    if (_hideAfter > 0.0f) {
        _hideAfter -= dt;
        // Hide sets _hiding to 0, so the block below starts the fade in this same frame.
        if (_hideAfter <= 0.0f) Hide();
    }
    if (_hiding >= 0.0f) {
        _hiding += dt;
        // With hideTime 0.5 and 0.25 s gone, the alpha is 0.5. The lower bound on the divisor
        // covers a hideTime of zero.
        if (CanvasGroup* g = _group.Get()) g->alpha = std::max(0.0f, 1.0f - _hiding / std::max(hideTime, 1e-3f));
        if (_hiding >= hideTime) HideCompleted();
    }
}

// ---- Rate the app -------------------------------------------------------------------------

void RateAppPanel::Awake() {
    GameObject* self = &GetGameObject();
    _starsRoot = PanelObject(self, "Card/Rate Content/Stars");
    _rateButton = PanelPart<Button>(self, "Card/Rate Content/Rate", "rate button");
    _closeButton = PanelPart<Button>(self, "Card/Close", "close button");
    _rateContent = PanelObject(self, "Card/Rate Content");
    _thanksContent = PanelObject(self, "Card/Thanks Content");
    _panelFadeout = self->GetComponent<Fadeout>();
    // The number handed to OnStarClick is the child's place under the root, counted from 0; a
    // child without a Button still uses up a number.
    if (GameObject* stars = _starsRoot.Get())
        for (int i = 0; i < stars->GetTransform().ChildCount(); ++i)
            if (Button* b = stars->GetTransform().GetChild(i)->GetGameObject().GetComponent<Button>())
                b->onClick.Add([this, i] { OnStarClick(i); });
    if (Button* b = _rateButton.Get()) b->onClick.Add([this] { OnRateClick(); });
    if (Button* b = _closeButton.Get()) b->onClick.Add([this] { Hide(); });
}

bool RateAppPanel::IsShown() const { return GetGameObject().ActiveSelf(); }
bool RateAppPanel::CloseButtonShown() const {
    Button* b = _closeButton.Get();
    return b && b->GetGameObject().ActiveSelf();
}
bool RateAppPanel::ThanksShown() const {
    GameObject* t = _thanksContent.Get();
    return t && t->ActiveSelf();
}

namespace {
// Child 1 of each star is its filled picture, and a star without one is skipped. A count of 3
// turns on stars 0 to 2 and turns off the rest.
void FillStars(GameObject* root, int count) {
    if (!root) return;
    for (int i = 0; i < root->GetTransform().ChildCount(); ++i)
        if (Transform* filled = root->GetTransform().GetChild(i)->GetChild(1)) filled->GetGameObject().SetActive(i < count);
}
}  // namespace

int RateAppPanel::FilledStars() const {
    GameObject* root = _starsRoot.Get();
    int n = 0;
    if (root)
        for (int i = 0; i < root->GetTransform().ChildCount(); ++i)
            if (Transform* filled = root->GetTransform().GetChild(i)->GetChild(1)) n += filled->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
}

void RateAppPanel::Show() {
    _lastStarPressedIndex = 0;
    _showCloseButtonAfter = ShowCloseButtonDelay;
    GetGameObject().SetActive(true);
    if (CanvasGroup* g = GetGameObject().GetComponent<CanvasGroup>()) g->alpha = 1.0f;
    GetTransform().SetLocalScale({1, 1, 1});
    Mavlo::showCustomRateAppPopup(0);
    if (Button* b = _closeButton.Get()) b->GetGameObject().SetActive(false);
    // Held back until OnStarClick, so this button cannot send a rating before a star is picked.
    if (Button* b = _rateButton.Get()) b->interactable = false;
    FillStars(_starsRoot.Get(), 0);
    SetShown(_rateContent.Get(), true);
    SetShown(_thanksContent.Get(), false);
    _attract = true;
}

void RateAppPanel::Update() {
    float dt = GetTime().UnscaledDeltaTime();
    // Below zero the countdown is over or called off, and the close button is left alone.
    if (_showCloseButtonAfter >= 0.0f) {
        _showCloseButtonAfter -= dt;
        if (_showCloseButtonAfter <= 0.0f)
            if (Button* b = _closeButton.Get()) b->GetGameObject().SetActive(true);
    }
    // The empty stars breathe until the player picks one.
    _attractTime = _attract ? _attractTime + dt : 0.0f;
    if (GameObject* root = _starsRoot.Get())
        for (int i = 0; i < root->GetTransform().ChildCount(); ++i) {
            // Only the upper half of the sine counts, so a star grows to at most 1.08 and does not
            // shrink below 1. Each star lags the one before by 0.6 / 5 = 0.12 s, which sends the
            // swelling along the row.
            float s = _attract ? 1.0f + 0.08f * std::max(0.0f, std::sin(_attractTime * 5.0f - static_cast<float>(i) * 0.6f)) : 1.0f;
            root->GetTransform().GetChild(i)->SetLocalScale({s, s, 1});
        }
}

void RateAppPanel::OnStarClick(int index) {
    FillStars(_starsRoot.Get(), index + 1);
    if (Button* b = _rateButton.Get()) b->interactable = true;
    _lastStarPressedIndex = index;
    // Indexes 0 to 2 are one to three stars: the close button comes within about 0.1 s and Hide
    // follows after a second. The min leaves a countdown already below zero as it is.
    if (index <= 2) {
        _showCloseButtonAfter = std::min(_showCloseButtonAfter, 0.1f);
        Invoke(1.0, [this] { Hide(); });
    }
    _attract = false;
}

void RateAppPanel::OnRateClick() {
    // The index counts from 0, so with a setting of 4 the fourth star (index 3) gets the thanks
    // page and the fifth (index 4) goes on to the store step.
    if (_lastStarPressedIndex < Mavlo::gameConfig()->rate_us_stars) {
        SetShown(_rateContent.Get(), false);
        SetShown(_thanksContent.Get(), true);
        return;
    }
    _openedStorePage = std::string(StorePagePrefix) + ApplicationId;
    // A desktop build has no store app to hand the page to; the log says where it would go.
    Log::Info("Opening the store page " + _openedStorePage);
    Hide();
}

void RateAppPanel::Hide() {
    // Stops the countdown, so Update does not switch the close button on while the panel fades
    // away.
    _showCloseButtonAfter = -1.0f;
    if (!IsShown()) return;
    // With a Fadeout the object is switched off in its callback; without one it goes at once.
    if (Fadeout* f = _panelFadeout.Get()) f->Activate([this] { GetGameObject().SetActive(false); });
    else GetGameObject().SetActive(false);
}

// ---- City teaser --------------------------------------------------------------------------

void SandCityTeaserPanel::Init(GameUIManager& ui) {
    _ui = &ui;
    if (Button* b = PanelPart<Button>(&GetGameObject(), "Card/Open", "open button"))
        b->onClick.Add([this] {
            // The button leaves the current screen through the black transition and does not call
            // this panel's own Hide.
            if (_ui) _ui->GetScreenManager().HideCurrentScreen(GameUIManager::TransitionKeyBlack);
        });
}

void SandCityTeaserPanel::Show() { GetGameObject().SetActive(true); }
void SandCityTeaserPanel::Hide() { GetGameObject().SetActive(false); }

}  // namespace df
