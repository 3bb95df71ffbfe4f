#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class GameObject;

/// The trigger area inside the truck: a ball counts as delivered the first time it enters
/// while counting, and stays counted.
class BallsCounter : public Component {
public:
    float SquashColliders = 1.0f;
    bool DestroyPlanks = false;

    int BallsCount() const { return GetTotalContactedBalls(); }
    int GetTotalContactedBalls() const { return static_cast<int>(_totalContactedBalls.size()); }
    const std::set<uint64_t>& GetTotalContactedBallsSet() const { return _totalContactedBalls; }
    bool WasContacted(const GameObject& ball) const;
    /// The balls inside now, by instance id.
    const std::map<uint64_t, Handle<GameObject>>& BallsInZone() const { return _ballsInZone; }
    void StopCounter() { _disabled = true; }
    bool Disabled() const { return _disabled; }

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    static void Describe(FieldList<BallsCounter>& f);

private:
    std::map<uint64_t, Handle<GameObject>> _ballsInZone;
    bool _disabled = false;
    std::set<uint64_t> _totalContactedBalls;
};

}  // namespace df
