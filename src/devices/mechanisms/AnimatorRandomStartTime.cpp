/*
 * On each enable, restarts the state the object's Animator is currently in from a random point,
 * drawn from the scene's own random generator.
 */
#include "devices/mechanisms/AnimatorRandomStartTime.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<AnimatorRandomStartTime> kRandomStart("AnimatorRandomStartTime",
                                                                          &AnimatorRandomStartTime::Describe);

void AnimatorRandomStartTime::Describe(FieldList<AnimatorRandomStartTime>&) {}

void AnimatorRandomStartTime::OnEnable() {
    Animator* animator = GetGameObject().GetComponent<Animator>();
    if (!animator) return;
    // The name is looked up at each enable, so the restart stays in the current state; an empty
    // name means nothing is played.
    const std::string state = animator->CurrentStateName();
    if (!state.empty()) animator->Play(state, GetScene().GetRandom().Value());
}

}  // namespace df
