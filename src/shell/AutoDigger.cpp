#include "shell/AutoDigger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <queue>

#include <clipper.hpp>

#include "balls/Ball.h"
#include "balls/BallsCounter.h"
#include "balls/BallsManager.h"
#include "devices/containers/HoleWithBalls.h"
#include "devices/fields/Spikes.h"
#include "devices/mechanisms/Door.h"
#include "devices/mechanisms/ObstacleClickRemover.h"
#include "devices/mechanisms/PressButton.h"
#include "devices/mechanisms/ScalesButton.h"
#include "devices/fields/Teleport.h"
#include "ground/Convert.h"
#include "ground/Explodable.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/Hole.h"
#include "ground/SmallDrill.h"
#include "levels/Level.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "shell/GameSession.h"
#include "ui/ForceRestartPanel.h"

namespace df {

namespace {

constexpr int kGroundLayer = 10;
/// Frames the digger waits at the start, while the level's hollows are cut and balls settle.
constexpr int kWarmUpFrames = 20;
/// Frames with the crowd of balls no lower, short of the minimum, before the digger plans again.
constexpr int kStalledFrames = 150;

enum class Cell : uint8_t { Sand, Open, Gravel, Blocked };

template <typename T>
bool HasInParents(const GameObject& g) {
    return g.GetComponentInParent<T>() != nullptr;
}

/// The level as the planner sees it: one cell per grid step, with what digging it costs.
struct Grid {
    Vec2 origin;
    int nx = 0, ny = 0;
    std::vector<Cell> cells;
    std::vector<float> penalty;
    /// Teleport entrances: from these cells a ball appears at the paired cell.
    std::vector<std::pair<int, int>> jumps;
    float sandBottom = 0.0f;

    int Index(int i, int j) const { return j * nx + i; }
    Vec2 Centre(int i, int j) const { return origin + Vec2{(i + 0.5f) * AutoDigger::kCell, (j + 0.5f) * AutoDigger::kCell}; }
    bool CellOf(Vec2 p, int& i, int& j) const {
        i = static_cast<int>(std::floor((p.x - origin.x) / AutoDigger::kCell));
        j = static_cast<int>(std::floor((p.y - origin.y) / AutoDigger::kCell));
        return i >= 0 && j >= 0 && i < nx && j < ny;
    }
};

bool InsidePaths(const std::vector<ClipperLib::Path>& paths, Vec2 p) {
    ClipperLib::IntPoint point = Utils::Convert::ToIntPoint(p);
    for (const auto& path : paths)
        if (ClipperLib::PointInPolygon(point, path) != 0) return true;
    return false;
}

Grid BuildGrid(Scene& scene, Level& level) {
    Grid g;
    GroundController* ground = level.GroundController.Get();
    Vec3 gp = ground->GetTransform().Position();
    float top = gp.y + ground->size.y * 0.5f + 1.0f;
    g.sandBottom = gp.y - ground->size.y * 0.5f;
    float bottom = level.FinishBucket ? level.FinishBucket->GetTransform().Position().y : g.sandBottom - 4.0f;
    float half = ground->size.x * 0.5f;
    g.origin = {gp.x - half, bottom};
    g.nx = static_cast<int>(std::ceil(2.0f * half / AutoDigger::kCell));
    g.ny = static_cast<int>(std::ceil((top - bottom) / AutoDigger::kCell));
    g.cells.assign(static_cast<size_t>(g.nx * g.ny), Cell::Open);
    g.penalty.assign(g.cells.size(), 0.0f);

    std::vector<ClipperLib::Path> sand;
    for (const auto& piece : ground->Grounds())
        if (const Ground* p = piece.Get()) sand.push_back(p->Path());
    // Gravel gives way only to a blast or a drill above it.
    std::vector<Vec2> breakers;
    for (Explodable* e : level.GetGameObject().GetComponentsInChildren<Explodable>()) breakers.push_back(e->GetTransform().Position().xy());
    for (SmallDrill* d : level.GetGameObject().GetComponentsInChildren<SmallDrill>()) breakers.push_back(d->GetTransform().Position().xy());

    PhysicsWorld& physics = scene.GetSystem<PhysicsWorld>();
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
            Vec2 c = g.Centre(i, j);
            Cell& cell = g.cells[static_cast<size_t>(g.Index(i, j))];
            bool inSand = InsidePaths(sand, c);
            cell = inSand ? Cell::Sand : Cell::Open;
            if (inSand && InsidePaths(ground->Gravels(), c)) {
                bool breakable = std::any_of(breakers.begin(), breakers.end(), [c](Vec2 b) {
                    return std::fabs(b.x - c.x) < 1.3f && b.y > c.y && b.y - c.y < 4.5f;
                });
                cell = breakable ? Cell::Gravel : Cell::Blocked;
            }
            // Doors open for the button the plan visits first, and a tapped crate goes away.
            auto skip = [](Collider2D* col) {
                GameObject& o = col->GetGameObject();
                return o.Layer() == kGroundLayer || HasInParents<Ball>(o) || HasInParents<Door>(o) ||
                       HasInParents<ObstacleClickRemover>(o);
            };
            auto hazard = [](Collider2D* col) {
                return col->IsTrigger() && (HasInParents<Hole>(col->GetGameObject()) || HasInParents<Spikes>(col->GetGameObject()));
            };
            for (Collider2D* col : physics.OverlapCircleAll(c, 0.32f)) {
                if (skip(col) || col->IsTrigger()) continue;
                Rigidbody2D* body = col->AttachedRigidbody();
                if (body && body->IsDynamic()) continue;  // bombs, planks, gates and wheels move out of the way
                cell = Cell::Blocked;
            }
            // The channel's edge stays clear of a pit's or a spike bed's reach, and wide of it.
            for (Collider2D* col : physics.OverlapCircleAll(c, 1.6f)) {
                if (skip(col) || !hazard(col)) continue;
                g.penalty[static_cast<size_t>(g.Index(i, j))] += 1.5f;
            }
            for (Collider2D* col : physics.OverlapCircleAll(c, 0.95f))
                if (!skip(col) && hazard(col)) cell = Cell::Blocked;
        }
    for (Teleport* t : level.GetGameObject().GetComponentsInChildren<Teleport>()) {
        GameObject* exit = t->OtherEnd.Get();
        if (!exit) continue;
        int ei, ej, ai, aj;
        if (!g.CellOf(exit->GetTransform().Position().xy(), ei, ej) || !g.CellOf(t->GetTransform().Position().xy(), ai, aj))
            continue;
        g.jumps.emplace_back(g.Index(ai, aj), g.Index(ei, ej));
    }
    return g;
}

/// Cheapest downhill reach of every cell from `from`: a ball rolls down a channel steeper
/// than about a third, or across open hollows, never up.
struct Reach {
    std::vector<float> cost;
    std::vector<int> previous;
};

Reach Search(const Grid& g, int from) {
    Reach r;
    r.cost.assign(g.cells.size(), std::numeric_limits<float>::infinity());
    r.previous.assign(g.cells.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    r.cost[static_cast<size_t>(from)] = 0.0f;
    open.push({0.0f, from});
    auto stepCost = [&](int to, float length) {
        float base = 1.0f;
        switch (g.cells[static_cast<size_t>(to)]) {
            case Cell::Sand: base = 1.0f; break;
            case Cell::Open: base = 0.2f; break;
            case Cell::Gravel: base = 3.0f; break;
            case Cell::Blocked: return std::numeric_limits<float>::infinity();
        }
        return length * (base + g.penalty[static_cast<size_t>(to)]);
    };
    auto relax = [&](int at, int to, float c) {
        if (!std::isfinite(c)) return;
        float total = r.cost[static_cast<size_t>(at)] + c;
        if (total < r.cost[static_cast<size_t>(to)]) {
            r.cost[static_cast<size_t>(to)] = total;
            r.previous[static_cast<size_t>(to)] = at;
            open.push({total, to});
        }
    };
    while (!open.empty()) {
        auto [c, at] = open.top();
        open.pop();
        if (c > r.cost[static_cast<size_t>(at)]) continue;
        int i = at % g.nx, j = at / g.nx;
        if (j > 0)
            for (int dx = -3; dx <= 3; ++dx) {
                int ni = i + dx;
                if (ni < 0 || ni >= g.nx) continue;
                int to = g.Index(ni, j - 1);
                relax(at, to, stepCost(to, std::sqrt(1.0f + static_cast<float>(dx * dx))));
            }
        // Sideways at a price: balls roll on across a hollow, but a flat channel stops them.
        for (int dx : {-1, 1}) {
            int ni = i + dx;
            if (ni < 0 || ni >= g.nx) continue;
            int to = g.Index(ni, j);
            bool hollow = g.cells[static_cast<size_t>(to)] == Cell::Open && g.cells[static_cast<size_t>(at)] == Cell::Open;
            relax(at, to, (hollow ? 3.0f : 6.0f) * stepCost(to, 1.0f));
        }
        for (const auto& [entrance, exit] : g.jumps)
            if (std::abs(entrance % g.nx - i) <= 2 && std::abs(entrance / g.nx - j) <= 2) relax(at, exit, 1.0f);
    }
    return r;
}

}  // namespace

bool AutoDigger::Visible(GameSession& session, Vec2 p) const {
    Vec2 s = session.WorldToScreen({p.x, p.y, 0});
    Vec2 size = session.ScreenSize();
    // Off the edges and clear of the buttons in the top band, as a thumb would stay.
    return s.x > 0.04f * size.x && s.x < 0.96f * size.x && s.y > 0.05f * size.y && s.y < 0.84f * size.y;
}

bool AutoDigger::MakePlan(GameSession& session, Level& level, bool fromLowest) {
    Scene& scene = session.GetScene();
    if (!level.GroundController || !level.FinishBucket) return false;
    Grid g = BuildGrid(scene, level);
    const BallsManager* balls = scene.FindService<BallsManager>();
    if (!balls) return false;
    // From the balls that still have a way to go: the lowest of them at first, later the
    // middle of the crowd (a few balls that ran ahead must not leave the rest behind).
    float truckY = level.FinishBucket->GetTransform().Position().y;
    std::vector<Vec2> waiting;
    for (const auto& [id, h] : balls->ActiveBalls) {
        Ball* b = h.Get();
        if (!b || !b->Rigidbody()) continue;
        Vec2 p = b->Rigidbody()->Position();
        if (p.y < g.sandBottom - 0.2f || p.y < truckY + 1.0f) continue;
        if (level.FinishBucket->WasContacted(b->GetGameObject())) continue;
        waiting.push_back(p);
    }
    if (waiting.empty()) return false;
    std::sort(waiting.begin(), waiting.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    Vec2 start = fromLowest ? waiting.front() : waiting[waiting.size() / 2];
    int si, sj;
    if (!g.CellOf(start, si, sj)) return false;
    // A ball resting on stone lies in a blocked cell; the channel starts just over it.
    for (int up = 0; up < 6 && sj + 1 < g.ny && g.cells[static_cast<size_t>(g.Index(si, sj))] == Cell::Blocked; ++up) ++sj;
    int current = g.Index(si, sj);

    std::vector<Vec2> pockets;
    for (HoleWithBalls* pocket : level.GetGameObject().GetComponentsInChildren<HoleWithBalls>()) {
        bool sleeping = false;
        for (const auto& b : pocket->BallsInHole())
            if (b && b->State() == Ball::BallState::Inactive) sleeping = true;
        if (!sleeping) continue;
        float lowest = std::numeric_limits<float>::infinity();
        for (const auto& b : pocket->BallsInHole())
            if (b) lowest = std::min(lowest, b->GetTransform().Position().y);
        Vec3 c = pocket->GetTransform().Position();
        pockets.push_back({c.x, std::min(c.y, lowest + 0.3f)});
    }
    // What the balls must press on the way: buttons (they open doors) and scales.
    for (PressButton* button : level.GetGameObject().GetComponentsInChildren<PressButton>())
        pockets.push_back(button->GetTransform().Position().xy() + Vec2{0, 0.35f});
    for (ScalesButton* scales : level.GetGameObject().GetComponentsInChildren<ScalesButton>())
        if (scales->Basket) pockets.push_back(scales->Basket->GetTransform().Position().xy() + Vec2{0, 0.4f});

    std::vector<int> route{current};
    for (int leg = 0; leg < 64; ++leg) {
        Reach reach = Search(g, current);
        float y = g.Centre(current % g.nx, current / g.nx).y;
        int best = -1;
        float bestCost = std::numeric_limits<float>::infinity();
        size_t bestPocket = 0;
        for (size_t k = 0; k < pockets.size(); ++k) {
            int pi, pj;
            if (pockets[k].y > y - 0.2f || !g.CellOf(pockets[k], pi, pj)) continue;
            int at = g.Index(pi, pj);
            // A pocket far down is picked up on a later leg; the nearest one first.
            float c = reach.cost[static_cast<size_t>(at)];
            if (c < bestCost) {
                bestCost = c;
                best = at;
                bestPocket = k;
            }
        }
        _reachesTruck = false;
        if (best < 0) {
            // To the truck: any open cell under the sand over the funnel.
            for (int j = 0; j < g.ny; ++j) {
                float cy = g.Centre(0, j).y;
                if (cy > g.sandBottom - 0.4f) break;
                for (int i = 0; i < g.nx; ++i) {
                    int at = g.Index(i, j);
                    if (reach.cost[static_cast<size_t>(at)] < bestCost) {
                        bestCost = reach.cost[static_cast<size_t>(at)];
                        best = at;
                    }
                }
            }
            if (best < 0) break;
            _reachesTruck = true;
        } else {
            pockets.erase(pockets.begin() + static_cast<std::ptrdiff_t>(bestPocket));
        }
        std::vector<int> leg_;
        for (int at = best; at != current && at >= 0; at = reach.previous[static_cast<size_t>(at)]) leg_.push_back(at);
        std::reverse(leg_.begin(), leg_.end());
        route.insert(route.end(), leg_.begin(), leg_.end());
        current = best;
        if (_reachesTruck) break;
    }

    // Strokes: one polyline per run of neighbouring cells (a teleport jump starts a new one),
    // thinned to about one point per unit.
    _strokes.clear();
    std::vector<Vec2> stroke;
    Vec2 last{};
    for (size_t k = 0; k < route.size(); ++k) {
        int at = route[k];
        Vec2 p = g.Centre(at % g.nx, at / g.nx);
        bool jump = k > 0 && (p - last).Length() > 4.0f * kCell;
        last = p;
        if (jump) {
            if (stroke.size() > 1) _strokes.push_back(stroke);
            stroke.clear();
        }
        if (stroke.empty() || (p - stroke.back()).Length() >= 0.5f || k + 1 == route.size()) stroke.push_back(p);
    }
    if (stroke.size() > 1) _strokes.push_back(stroke);
    _planEnd = g.Centre(current % g.nx, current / g.nx);
    _stroke = 0;
    _waiting = false;
    _point = 0;
    return !_strokes.empty();
}

float AutoDigger::CrowdHeight(GameSession& session, Level& level) const {
    const BallsManager* balls = session.GetScene().FindService<BallsManager>();
    if (!balls || !level.FinishBucket) return 0.0f;
    std::vector<float> ys;
    for (const auto& [id, h] : balls->ActiveBalls)
        if (Ball* b = h.Get(); b && b->Rigidbody() && !level.FinishBucket->WasContacted(b->GetGameObject()))
            ys.push_back(b->Rigidbody()->Position().y);
    if (ys.empty()) return 0.0f;
    std::nth_element(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(ys.size() / 2), ys.end());
    return ys[ys.size() / 2];
}

std::string AutoDigger::Summary() const {
    char text[96];
    if (_reachesTruck)
        std::snprintf(text, sizeof(text), "plan reaches the truck, %d replan(s)", _replans);
    else
        std::snprintf(text, sizeof(text), "plan stops at (%.1f, %.1f), %d replan(s)", static_cast<double>(_planEnd.x),
                      static_cast<double>(_planEnd.y), _replans);
    return text;
}

void AutoDigger::Step(GameSession& session, Level& level, InputSystem& input) {
    ++_frames;
    if (_frames < kWarmUpFrames || level.MinBallsCollected()) {
        if (_down) {
            input.Feed({InputEvent::Kind::FingerUp, _finger, session.WorldToScreen({_at.x, _at.y, 0}), _at});
            _down = false;
        }
        return;
    }
    // "Stuck?": the digger answers "keep digging", as a player who still has a plan would.
    if (GameObject* popup = session.GetScene().FindWithTag(ForceRestartPanel::Tag))
        if (auto* panel = popup->GetComponent<ForceRestartPanel>(); panel && panel->IsShowing()) {
            if (_frames % 30 == 0) panel->OnCancel();
            return;
        }
    if (!_planned) {
        _planned = true;
        MakePlan(session, level, true);
    }
    auto feed = [&](InputEvent::Kind kind, Vec2 p) {
        input.Feed({kind, _finger, session.WorldToScreen({p.x, p.y, 0}), p});
        _at = p;
    };
    // A crate that must be tapped away: tapped as soon as it shows and the balls are near.
    if (!_down && _frames % 20 == 0)
        for (ObstacleClickRemover* crate : level.GetGameObject().GetComponentsInChildren<ObstacleClickRemover>()) {
            Vec2 p = crate->GetTransform().Position().xy();
            if (!Visible(session, p)) continue;
            Vec2 s = session.WorldToScreen({p.x, p.y, 0});
            input.Feed({InputEvent::Kind::FingerDown, _finger + 1, s, p});
            input.Feed({InputEvent::Kind::FingerUp, _finger + 1, s, p});
            break;
        }
    bool working = false;
    if (_stroke < _strokes.size()) {
        const std::vector<Vec2>& s = _strokes[_stroke];
        if (!_down) {
            Vec2 from = _point < s.size() ? s[_point] : s.back();
            // After a pause at the screen's edge, the finger waits until the stretch it stopped
            // short of shows.
            if (Visible(session, from) && (!_waiting || Visible(session, _waitFor))) {
                _waiting = false;
                feed(InputEvent::Kind::FingerDown, from);
                _down = true;
                working = true;
            }
        } else {
            // Along the stroke at the finger's speed, as far as the screen shows it.
            float budget = kSpeed / 60.0f;
            Vec2 p = _at;
            while (budget > 0.0f && _point + 1 < s.size()) {
                Vec2 next = s[_point + 1];
                Vec2 d = next - p;
                float len = d.Length();
                if (len <= budget) {
                    p = next;
                    budget -= len;
                    ++_point;
                } else {
                    p = p + d * (budget / len);
                    budget = 0.0f;
                }
            }
            if (!Visible(session, p)) {
                feed(InputEvent::Kind::FingerUp, _at);
                _down = false;
                _waiting = true;
                _waitFor = p;
            } else if (_point + 1 >= s.size() && p == s.back()) {
                feed(InputEvent::Kind::FingerUp, p);
                _down = false;
                ++_stroke;
                _point = 0;
            } else {
                feed(InputEvent::Kind::FingerMove, p);
            }
            working = true;
        }
    }
    if (working) {
        _idleFrames = 0;
        return;
    }
    // Balls that stopped coming down short of the truck (at rest, or going round on a wheel):
    // plan again from where they lie.
    float crowd = CrowdHeight(session, level);
    if (crowd < _bestCrowd - 0.3f) {
        _bestCrowd = crowd;
        _idleFrames = 0;
    } else {
        ++_idleFrames;
    }
    if (_idleFrames > kStalledFrames && _replans < kMaxReplans) {
        _idleFrames = 0;
        _bestCrowd = crowd;
        ++_replans;
        MakePlan(session, level, false);
    }
}

}  // namespace df
