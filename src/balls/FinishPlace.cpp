#include "balls/FinishPlace.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/WorldCanvas.h"

namespace df {

/// The game's rounded font has no symbols; the check and the gem come from DejaVu.
constexpr const char* kSymbolFont = "DejaVu Sans:style=Bold";

static const ComponentRegistration<FinishPlace> kFinishPlace("FinishPlace", &FinishPlace::Describe);

void FinishPlace::Describe(FieldList<FinishPlace>& f) {
    f("FinishStand", &FinishPlace::FinishStand)("CompletedSound", &FinishPlace::CompletedSound);
    f("CompleteButtonAttachPoint", &FinishPlace::CompleteButtonAttachPoint)("counterOffset", &FinishPlace::counterOffset);
    f("scenery", &FinishPlace::scenery);
}

void FinishPlace::Awake() { BuildDisplay(); }

void FinishPlace::BuildDisplay() {
    if (BallsLeftText) return;
    if (const Template* world = scenery.Get()) GetScene().Instantiate(*world, &GetTransform());
    Label* text = WorldCanvas::CreateLabel(GetScene(), GetGameObject(), counterOffset, 96, Color::White());
    text->GetGameObject().SetName("BallsLeftText");
    // The counter floats over sky, sand and the truck: every mark of it gets a dark rim.
    text->outlineWidth = 7.0f;
    BallsLeftText = text;
    Label* check = UiBuilder::Text(text, UiRect::Centered({200, 200}), "\u2714", 120, Color::Hex(0x57e36b));
    check->outlineWidth = 7.0f;
    check->font = kSymbolFont;
    check->GetGameObject().SetName("Checkmark");
    check->GetGameObject().SetActive(false);
    Checkmark = &check->GetGameObject();
    // Pivot past its right edge: placed at the digits' left edge, the icon keeps a gap to them.
    Label* gem = UiBuilder::Text(text, {{0.5f, 0.5f}, {0.5f, 0.5f}, {1.25f, 0.5f}, {-60, 0}, {90, 90}}, "\u25C6", 72,
                                 Color::Hex(0x7df9ff), TextAnchor::MiddleRight);
    gem->outlineWidth = 5.0f;
    gem->font = kSymbolFont;
    gem->GetGameObject().SetName("GemsIcon");
    gem->GetGameObject().SetActive(false);
    GemsIcon = &gem->GetGameObject();
}

void FinishPlace::OnDestroy() {
    if (Label* text = BallsLeftText.Get()) GameObject::Destroy(&text->GetGameObject());
}

}  // namespace df
