#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace df {

class GameSession;
class InputSystem;
class Level;

/// The simulator's automatic player: it reads the level as a player sees it (sand, stone,
/// gravel, pits, spikes, teleports, doors and their buttons, pockets of balls, the truck), plans
/// one downhill channel from the balls through the pockets and buttons it can reach to the
/// truck (or as far down as it can), and digs it with one finger, only where the screen shows
/// it, scrolling the view where the way goes on. Then it watches the balls: when they stop
/// coming down short of the truck, it plans again from the heaps at rest, in turn, and cuts that
/// channel wider. A tool for checking levels, not a rule of the game.
class AutoDigger {
public:
    /// Finger speed in world units per second.
    static constexpr float kSpeed = 9.0f;
    /// Grid step of the planner in world units.
    static constexpr float kCell = 0.2f;

    explicit AutoDigger(int finger = 2) : _finger(finger) {}

    /// Looks at the level after a frame and feeds the next touches into `input`.
    void Step(GameSession& session, Level& level, InputSystem& input);

    /// The planned channel, as strokes (a teleport starts a new one); empty before planning.
    const std::vector<std::vector<Vec2>>& Plan() const { return _strokes; }
    /// True when the last plan reached the truck.
    bool ReachesTruck() const { return _reachesTruck; }
    int Replans() const { return _replans; }
    /// How the last plan ended, for reports: "plan reaches the truck" or where it stops.
    std::string Summary() const;
    /// True while the digger still has channel to dig or may plan again.
    bool Busy() const { return !_planned || _stroke < _strokes.size() || _replans < kMaxReplans; }
    static constexpr int kMaxReplans = 30;

    /// A heap of balls: how many, and the lowest one (where a channel under it starts).
    struct Group {
        Vec2 lowest;
        int balls = 0;
    };
    /// The stroke as a zigzag between its line and the line `up` higher, about two turns a unit:
    /// one finger cuts a channel that much wider.
    static std::vector<Vec2> Widened(const std::vector<Vec2>& stroke, float up);
    static constexpr float kWiden = 0.55f;
    /// Balls closer than `reach` to one another, in heaps, the biggest first.
    static std::vector<Group> GroupBalls(std::vector<Vec2> balls, float reach);

private:
    /// Plans from `from` (unset: the lowest ball still on its way); `widen` cuts it wider.
    bool MakePlan(GameSession& session, Level& level, std::optional<Vec2> from, bool widen);
    /// Balls above the truck that have not reached it; `restingOnly`: only those at rest.
    std::vector<Vec2> WaitingBalls(GameSession& session, Level& level, bool restingOnly) const;
    bool Visible(GameSession& session, Vec2 p) const;
    void ScrollTo(GameSession& session, Vec2 p);
    /// Frames the finger waits for the camera before scrolling: for the place it goes down at,
    /// and for the stretch ahead the balls have not come to yet.
    static constexpr int kWaitHiddenFrames = 45;
    static constexpr int kWaitAheadFrames = 240;
    /// Height of the middle ball of those still on their way.
    float CrowdHeight(GameSession& session, Level& level) const;

    int _finger;
    bool _planned = false;
    bool _reachesTruck = false;
    bool _down = false;
    std::vector<std::vector<Vec2>> _strokes;
    size_t _stroke = 0;
    size_t _point = 0;
    Vec2 _at;
    Vec2 _planEnd;
    Vec2 _waitFor;
    bool _waiting = false;
    int _idleFrames = 0;
    int _hiddenFrames = 0;
    float _bestCrowd = 1e9f;
    int _replans = 0;
    int64_t _frames = 0;
};

}  // namespace df
