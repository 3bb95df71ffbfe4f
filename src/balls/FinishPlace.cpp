#include "balls/FinishPlace.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldCanvas.h"

namespace df {

static const ComponentRegistration<FinishPlace> kFinishPlace("FinishPlace", &FinishPlace::Describe);

void FinishPlace::Describe(FieldList<FinishPlace>& f) {
    f("FinishStand", &FinishPlace::FinishStand)("CompletedSound", &FinishPlace::CompletedSound);
    f("CompleteButtonAttachPoint", &FinishPlace::CompleteButtonAttachPoint)("counterOffset", &FinishPlace::counterOffset);
    f("scenery", &FinishPlace::scenery);
}

void FinishPlace::Awake() {
    if (BallsLeftText) return;
    if (const Template* world = scenery.Get()) GetScene().Instantiate(*world, &GetTransform());
    Label* text = WorldCanvas::CreateLabel(GetScene(), GetGameObject(), counterOffset, 96, Color::White());
    text->GetGameObject().SetName("BallsLeftText");
    BallsLeftText = text;
    UiSystem& ui = GetScene().GetSystem<UiSystem>();
    Image* check = UiBuilder::Image(text, UiRect::Centered({150, 150}), Color::Hex(0x57e36b), "Checkmark");
    if (const Sprite* icon = ui.FindSprite("Icons/check")) check->SetSprite(*icon);
    check->preserveAspect = true;
    check->GetGameObject().SetActive(false);
    Checkmark = &check->GetGameObject();
    Image* gem = UiBuilder::Image(text, UiRect::At({0.5f, 0.5f}, {80, 80}, {-60, 0}), Color::Hex(0x7df9ff), "GemsIcon");
    if (const Sprite* icon = ui.FindSprite("Icons/gem")) gem->SetSprite(*icon);
    gem->preserveAspect = true;
    gem->GetGameObject().SetActive(false);
    GemsIcon = &gem->GetGameObject();
}

void FinishPlace::OnDestroy() {
    if (Label* text = BallsLeftText.Get()) GameObject::Destroy(&text->GetGameObject());
}

}  // namespace df
