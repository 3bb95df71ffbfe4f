/*
 * Builds a full-screen advert panel in code and runs it as a small state machine driven by Update.
 * While idle, Update polls the SDK for a waiting request; once it has one, it shows the panel and
 * counts down. Close becomes possible at zero, hides the panel and reports true to whoever asked.
 * The playing flag is mirrored into the SDK, so both must change together for new requests to be
 * refused or accepted correctly.
 */
#include "sdk/StandInAdvertPanel.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "sdk/LocalMavlo.h"
#include "sdk/Mavlo.h"

namespace df {

static const ComponentRegistration<StandInAdvertPanel> kStandIn("StandInAdvertPanel", &StandInAdvertPanel::Describe);

void StandInAdvertPanel::Describe(FieldList<StandInAdvertPanel>& f) { f("duration", &StandInAdvertPanel::duration); }

void StandInAdvertPanel::Awake() { Build(); }

// Creates the whole panel once and leaves it hidden; later code reaches it only through the three
// handles stored at the end.
void StandInAdvertPanel::Build() {
    // Above every screen of the game: an advert covers everything while it plays.
    Canvas* canvas = UiBuilder::CreateCanvas(GetScene(), "Stand-in Advert", {1080, 1920}, 0.5f, 100);
    RectTransform* panel = UiBuilder::Panel(canvas, UiRect::Fill(), "Advert");
    Image* back = UiBuilder::Image(panel, UiRect::Fill(), Color::Hex(0x262838), "Backdrop");
    back->raycastTarget = true;  // the game behind takes no touches while it plays
    Image* band = UiBuilder::Image(panel, UiRect::Centered({1080, 640}, {0, 120}), Color::Hex(0x3d405b), "Band");
    band->raycastTarget = false;
    Image* badge = UiBuilder::Image(panel, UiRect::At({0.5f, 1.0f}, {560, 110}, {0, -220}), Color::Hex(0xffc93c), "Badge");
    auto rounded = [this](Image* image) {
        // Without the sprite the image keeps its plain look, so a missing asset does not stop the
        // panel from being built.
        if (const Sprite* sprite = GetScene().GetSystem<UiSystem>().FindSprite("Rounded Button")) image->SetSprite(*sprite);
        image->type = Image::Type::Sliced;
    };
    rounded(badge);
    UiBuilder::Text(badge, UiRect::Fill(), Mavlo::getLocalizedString("ad_standin_label_badge"), 52, Color::Hex(0x3d405b));
    UiBuilder::Text(panel, UiRect::Centered({960, 140}, {0, 300}), Mavlo::getLocalizedString("ad_standin_label_title"), 84);
    Label* body = UiBuilder::Text(panel, UiRect::Centered({900, 240}, {0, 120}), Mavlo::getLocalizedString("ad_standin_label_body"), 44,
                                  Color::Hex(0xfff4e0));
    body->wrap = true;
    _countdown = UiBuilder::Text(panel, UiRect::Centered({900, 120}, {0, -120}), "", 64, Color::Hex(0x7df9ff), TextAnchor::MiddleCenter,
                                 "Countdown");
    Button* close = UiBuilder::Button(panel, UiRect::Centered({560, 170}, {0, -420}), Mavlo::getLocalizedString("ad_standin_button_close"),
                                      Color::Hex(0x2ec4b6), [this] { Close(); }, "Close");
    if (auto* img = close->GetGameObject().GetComponent<Image>()) rounded(img);
    if (Label* text = close->GetGameObject().GetComponentInChildren<Label>()) text->fontSize = 64;
    _close = close;
    _panel = &panel->GetGameObject();
    // Only the panel is switched off. This component does not sit on it, so Update can go on
    // polling for requests.
    panel->GetGameObject().SetActive(false);
}

void StandInAdvertPanel::Refresh() {
    // Rounding up keeps the number honest: 4.2 seconds left shows 5, and 0.1 still shows 1, so 0
    // is never displayed and the done text takes over exactly when closing is allowed.
    if (Label* l = _countdown.Get())
        l->text = _left > 0.0f ? Mavlo::getLocalizedString("ad_standin_label_countdown_x", std::to_string(static_cast<int>(std::ceil(_left))))
                               : Mavlo::getLocalizedString("ad_standin_label_done");
    if (Button* b = _close.Get()) b->GetGameObject().SetActive(CanClose());
}

void StandInAdvertPanel::Update() {
    LocalMavlo& sdk = Mavlo::Implementation();
    if (!_playing) {
        // Taking the request moves it out of the SDK, so from here this panel alone holds the
        // callback and must answer or drop it.
        std::optional<StandInAdvertRequest> request = sdk.TakeStandInAdvert();
        if (!request) return;
        Log::Info("Stand-in advert playing for " + request->placement);
        _onClose = std::move(request->onClose);
        _playing = true;
        _left = duration;
        // Set in the same step as the take, so that the SDK goes on refusing a second request
        // although none is waiting any more.
        sdk.SetStandInAdvertPlaying(true);
        if (GameObject* p = _panel.Get()) p->SetActive(true);
        Refresh();
        return;
    }
    // Unscaled time keeps the countdown running while the game's time scale is zero. Clamping at 0
    // lets CanClose and the text switch over on the same value.
    _left = std::max(0.0f, _left - GetTime().UnscaledDeltaTime());
    Refresh();
}

void StandInAdvertPanel::Close() {
    // Hiding the button is not enough, as Close is public; this also makes a second call after
    // closing do nothing.
    if (!CanClose()) return;
    _playing = false;
    Mavlo::Implementation().SetStandInAdvertPlaying(false);
    if (GameObject* p = _panel.Get()) p->SetActive(false);
    Log::Info("Stand-in advert watched");
    // The callback runs last and is emptied first, so it may ask for another advert at once: the
    // panel is already idle and a new callback cannot be overwritten by this one.
    if (auto done = std::exchange(_onClose, {})) done(true);
}

void StandInAdvertPanel::OnDestroy() {
    // The scene is going: the advert was not watched, and its asker is going with it.
    if (_playing) Mavlo::Implementation().SetStandInAdvertPlaying(false);
    // Dropped without being called, since what it captured may be destroyed along with the scene.
    _onClose = {};
}

}  // namespace df
