/*
 * Reads the gem count every frame, rewrites the label only when the number differs, and plays a
 * short scale bump on each change seen after enabling.
 */
#include "ui/GemsCounter.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Label.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"

namespace df {

static const ComponentRegistration<GemsCounter> kGemsCounter("GemsCounter", &GemsCounter::Describe);

void GemsCounter::Describe(FieldList<GemsCounter>& f) { f("amountText", &GemsCounter::amountText); }

namespace {
constexpr float kBumpSeconds = 0.2f;
}

void GemsCounter::OnEnable() { Refresh(false); }

void GemsCounter::Refresh(bool bump) {
    GameVisualData* visual = GameLogicUtil::ResolveActiveGameVisualData();
    int gems = visual ? visual->GetGemCount() : 0;
    // Since _shown starts at -1, the first refresh writes a count of 0 too.
    if (gems == _shown) return;
    _shown = gems;
    if (Label* l = amountText.Get()) l->text = GameLogicUtil::FormatAmount(gems);
    if (bump) _bump = kBumpSeconds;
}

void GemsCounter::Update() {
    Refresh(true);
    if (_bump <= 0.0f) return;
    _bump = std::max(0.0f, _bump - GetTime().UnscaledDeltaTime());
    // Scale 1.25 easing out to 1.
    float t = 1.0f - _bump / kBumpSeconds;
    // With 0.1 s left, t is 0.5 and the scale 1.0625; at 0 s left it is exactly 1, so later frames
    // can return early.
    float s = 1.0f + 0.25f * (1.0f - t) * (1.0f - t);
    GetTransform().SetLocalScale({s, s, 1});
}

}  // namespace df
