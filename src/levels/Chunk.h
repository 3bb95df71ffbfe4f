#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Serialization.h"

namespace df {

/// A hand-made slice of a generated level. Its origin is the slice's bottom edge; it spans
/// `height` upward. Three lanes (left, middle, right) cross its top and bottom edges; a lane
/// marked open is diggable sand across that edge, a closed one is walled off.
class Chunk : public Component {
public:
    /// Which of the three lanes are open at one edge.
    struct Connection {
        bool Left = true;
        bool Middle = true;
        bool Right = true;

        /// Mirrors the edge: left and right trade places.
        void Flip() { std::swap(Left, Right); }
        bool Any() const { return Left || Middle || Right; }
        /// True when both edges share at least one open lane.
        bool Meets(const Connection& other) const {
            return (Left && other.Left) || (Middle && other.Middle) || (Right && other.Right);
        }
        bool operator==(const Connection&) const = default;
        static void Describe(FieldList<Connection>& f);
    };

    /// Lane centres across the level, in world units from its middle.
    static constexpr float kLaneX = 3.0f;
    /// Half width of the sand every chunk is drawn for.
    static constexpr float kHalfWidth = 4.5f;

    float height = 0.0f;
    int weight = 100;
    bool hasHoles = false;
    bool hasTeleports = false;
    bool hasLiquidBalls = false;
    /// Openings at the top edge (where the chunk above comes out).
    Connection Enter;
    /// Openings at the bottom edge (toward the chunk below and, at last, the truck).
    Connection Exit;
    bool allowFlipY = true;
    bool allowBallRemoval = true;
    bool isFlipped = false;
    int ballsCount = -1;

    /// Toggles the mirroring (swapping the lanes of both edges).
    void SetFipped();
    /// Undoes any mirroring.
    void ResetFlipped();

    static void Describe(FieldList<Chunk>& f);
};

}  // namespace df
