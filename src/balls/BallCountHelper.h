#pragma once

namespace df {

class BallsCounter;
class GameObject;

/// Counts the balls a level holds and the balls that could still reach the truck.
class BallCountHelper {
public:
    /// Balls under root (active objects); a big ball or snowball counts for the balls inside it.
    static int CountBalls(const GameObject& root);
    static int CountAvailableBalls(const BallsCounter& finishBucket);
};

}  // namespace df
