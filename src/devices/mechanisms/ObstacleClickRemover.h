#pragma once

#include "platform/scene/Component.h"

namespace df {

/// An obstacle the player removes with a tap: a press on its collider destroys the object, and
/// the press digs nothing.
class ObstacleClickRemover : public Component {
public:
    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(const PointerEventData& event) override;
    static void Describe(FieldList<ObstacleClickRemover>& f);
};

}  // namespace df
