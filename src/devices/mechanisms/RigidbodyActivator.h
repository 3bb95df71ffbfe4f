#pragma once

#include "platform/scene/Component.h"

namespace df {

/// Holds its body still until something first touches it; then the body falls and tumbles freely.
class RigidbodyActivator : public Component {
public:
    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    bool _woken = false;
};

}  // namespace df
