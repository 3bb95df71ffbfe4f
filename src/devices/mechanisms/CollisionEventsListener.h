#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace df {

/// Passes its object's contacts on to whoever listens, so a part can react to hits on another.
class CollisionEventsListener : public Component {
public:
    /// A body starts touching this object.
    Event<const Collision2D&> OnEnter;
    /// A contact with this object ends.
    Event<const Collision2D&> OnExit;

    void OnCollisionEnter2D(const Collision2D& collision) override { OnEnter.Invoke(collision); }
    void OnCollisionExit2D(const Collision2D& collision) override { OnExit.Invoke(collision); }
};

}  // namespace df
