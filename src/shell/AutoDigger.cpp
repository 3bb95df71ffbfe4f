#include "shell/AutoDigger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <queue>
#include <set>

#include <clipper.hpp>

#include "balls/Ball.h"
#include "camera/CameraBallFollower.h"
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
#include "shell/HeadlessPlay.h"

namespace df {

namespace {

constexpr int kGroundLayer = 10;
/// Frames the digger waits at the start, while the level's hollows are cut and balls settle.
constexpr int kWarmUpFrames = 20;
/// Price of a sideways step against a step down: balls roll on across a hollow for a while, but
/// stop in a flat channel, so a way down at any slope beats a flat one.
constexpr float kHollowSideways = 10.0f;
constexpr float kFlatSideways = 25.0f;
/// Frames with the crowd of balls no lower, short of the minimum, before the digger plans again.
constexpr int kStalledFrames = 120;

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

Grid BuildGrid(Scene& scene, Level& level, float hazardReach) {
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

    std::set<const Door*> gated;
    auto gate = [&gated](Activatable* target) {
        if (const auto* door = dynamic_cast<const Door*>(target); door && !door->Open) gated.insert(door);
    };
    for (PressButton* button : level.GetGameObject().GetComponentsInChildren<PressButton>())
        if (!button->IsPressed()) gate(button->Target.Get());
    for (ScalesButton* scales : level.GetGameObject().GetComponentsInChildren<ScalesButton>())
        if (!scales->Opened()) gate(scales->Target.Get());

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
            // A closed door stands in the way until a ball presses its button (the button is on the
            // plan, and the plan after it goes through once the door is seen open); a tapped
            // crate goes away.
            auto skip = [&gated](Collider2D* col) {
                GameObject& o = col->GetGameObject();
                if (const Door* door = o.GetComponentInParent<Door>()) return !gated.count(door);
                return o.Layer() == kGroundLayer || HasInParents<Ball>(o) || HasInParents<ObstacleClickRemover>(o);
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
            for (Collider2D* col : physics.OverlapCircleAll(c, hazardReach))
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
            relax(at, to, (hollow ? kHollowSideways : kFlatSideways) * stepCost(to, 1.0f));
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

namespace {

/// A route through the grid's cells, from the start through the pockets and buttons it meets to
/// the truck, or as far down toward it as the balls can be led.
struct Route {
    std::vector<int> cells;
    bool reachesTruck = false;
    int end = -1;
};

Route FindRoute(const Grid& g, int start, std::vector<Vec2> pockets) {
    Route route;
    route.cells.push_back(start);
    int current = start;
    for (int leg = 0; leg < 64; ++leg) {
        Reach reach = Search(g, current);
        float y = g.Centre(current % g.nx, current / g.nx).y;
        int best = -1;
        float bestCost = std::numeric_limits<float>::infinity();
        size_t bestPocket = 0;
        for (size_t k = 0; k < pockets.size(); ++k) {
            int pi, pj;
            if (pockets[k].y > y - 0.2f || !g.CellOf(pockets[k], pi, pj)) continue;
            // A button or basket is solid itself: the ball that presses it lies just over it.
            for (int up = 0; up < 5 && pj + 1 < g.ny && g.cells[static_cast<size_t>(g.Index(pi, pj))] == Cell::Blocked; ++up) ++pj;
            int at = g.Index(pi, pj);
            // A pocket far down is picked up on a later leg; the nearest one first.
            float c = reach.cost[static_cast<size_t>(at)];
            if (c < bestCost) {
                bestCost = c;
                best = at;
                bestPocket = k;
            }
        }
        bool last = false;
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
            route.reachesTruck = best >= 0;
            // No way to the truck from here: lead the balls as low as they can go, where the
            // next look at the level starts again.
            if (best < 0)
                for (int j = 0; j < g.ny && best < 0; ++j) {
                    if (g.Centre(0, j).y > y - 1.0f) break;
                    for (int i = 0; i < g.nx; ++i) {
                        int at = g.Index(i, j);
                        if (reach.cost[static_cast<size_t>(at)] < bestCost) {
                            bestCost = reach.cost[static_cast<size_t>(at)];
                            best = at;
                        }
                    }
                }
            if (best < 0) break;
            last = true;
        } else {
            pockets.erase(pockets.begin() + static_cast<std::ptrdiff_t>(bestPocket));
        }
        std::vector<int> leg_;
        for (int at = best; at != current && at >= 0; at = reach.previous[static_cast<size_t>(at)]) leg_.push_back(at);
        std::reverse(leg_.begin(), leg_.end());
        route.cells.insert(route.cells.end(), leg_.begin(), leg_.end());
        current = best;
        if (last) break;
    }
    route.end = current;
    return route;
}

/// The cell a route from `p` starts in: a ball resting on stone lies in a blocked cell, so the
/// channel starts just over it.
int StartCell(const Grid& g, Vec2 p) {
    int si, sj;
    if (!g.CellOf(p, si, sj)) return -1;
    for (int up = 0; up < 6 && sj + 1 < g.ny && g.cells[static_cast<size_t>(g.Index(si, sj))] == Cell::Blocked; ++up) ++sj;
    return g.Index(si, sj);
}

}  // namespace

std::vector<Vec2> AutoDigger::Widened(const std::vector<Vec2>& stroke, float up) {
    if (stroke.size() < 2) return stroke;
    std::vector<Vec2> out;
    for (size_t k = 0; k + 1 < stroke.size(); ++k) {
        Vec2 a = stroke[k], b = stroke[k + 1];
        int steps = std::max(1, static_cast<int>(std::ceil((b - a).Length() / 0.5f)));
        for (int n = 0; n < steps; ++n) {
            Vec2 p = a + (b - a) * (static_cast<float>(n) / static_cast<float>(steps));
            out.push_back(p);
            out.push_back(p + Vec2{0, up});
        }
    }
    out.push_back(stroke.back());
    return out;
}

std::vector<AutoDigger::Group> AutoDigger::GroupBalls(std::vector<Vec2> balls, float reach) {
    std::vector<Group> groups;
    std::vector<int> owner(balls.size(), -1);
    for (size_t k = 0; k < balls.size(); ++k) {
        if (owner[k] >= 0) continue;
        // Flood over neighbours closer than `reach`: a heap in a hollow is one group however long.
        int id = static_cast<int>(groups.size());
        groups.push_back({balls[k], 0});
        std::vector<size_t> open{k};
        owner[k] = id;
        while (!open.empty()) {
            size_t at = open.back();
            open.pop_back();
            Group& g = groups.back();
            ++g.balls;
            if (balls[at].y < g.lowest.y) g.lowest = balls[at];
            for (size_t n = 0; n < balls.size(); ++n)
                if (owner[n] < 0 && (balls[n] - balls[at]).Length() < reach) {
                    owner[n] = id;
                    open.push_back(n);
                }
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.balls > b.balls; });
    return groups;
}

std::vector<Vec2> AutoDigger::WaitingBalls(GameSession& session, Level& level, bool restingOnly) const {
    std::vector<Vec2> waiting;
    const BallsManager* balls = session.GetScene().FindService<BallsManager>();
    if (!balls || !level.FinishBucket || !level.GroundController) return waiting;
    float truckY = level.FinishBucket->GetTransform().Position().y;
    const GroundController* ground = level.GroundController.Get();
    float sandBottom = ground->GetTransform().Position().y - ground->size.y * 0.5f;
    for (const auto& [id, h] : balls->ActiveBalls) {
        Ball* b = h.Get();
        if (!b || !b->Rigidbody()) continue;
        Vec2 p = b->Rigidbody()->Position();
        if (p.y < sandBottom - 0.2f || p.y < truckY + 1.0f) continue;
        if (level.FinishBucket->WasContacted(b->GetGameObject())) continue;
        if (restingOnly && b->Rigidbody()->Velocity().Length() > 0.5f) continue;
        waiting.push_back(p);
    }
    return waiting;
}

bool AutoDigger::MakePlan(GameSession& session, Level& level, std::optional<Vec2> from, bool widen) {
    Scene& scene = session.GetScene();
    if (!level.GroundController || !level.FinishBucket) return false;
    // From the lowest ball still on its way at first; later from the group the loop chose.
    if (!from) {
        std::vector<Vec2> waiting = WaitingBalls(session, level, false);
        if (waiting.empty()) return false;
        from = *std::min_element(waiting.begin(), waiting.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    }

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
        if (!button->IsPressed()) pockets.push_back(button->GetTransform().Position().xy() + Vec2{0, 0.35f});
    for (ScalesButton* scales : level.GetGameObject().GetComponentsInChildren<ScalesButton>())
        if (scales->Basket) pockets.push_back(scales->Basket->GetTransform().Position().xy() + Vec2{0, 0.4f});

    // Wide of every pit and spike bed first; when that finds no way down, closer by.
    Grid g;
    Route route;
    for (float reach : {0.95f, 0.7f}) {
        Grid grid = BuildGrid(scene, level, reach);
        int start = StartCell(grid, *from);
        if (start < 0) return false;
        Route r = FindRoute(grid, start, pockets);
        float end = r.end >= 0 ? grid.Centre(r.end % grid.nx, r.end / grid.nx).y : from->y;
        float best = route.end >= 0 ? g.Centre(route.end % g.nx, route.end / g.nx).y : std::numeric_limits<float>::infinity();
        if (route.end < 0 || r.reachesTruck || (!route.reachesTruck && end < best - 1.0f)) {
            route = std::move(r);
            g = std::move(grid);
        }
        if (route.reachesTruck) break;
    }
    _reachesTruck = route.reachesTruck;
    int current = route.end;

    // Strokes: one polyline per run of neighbouring cells (a teleport jump starts a new one),
    // thinned to about one point per unit.
    _strokes.clear();
    std::vector<Vec2> stroke;
    Vec2 last{};
    for (size_t k = 0; k < route.cells.size(); ++k) {
        int at = route.cells[k];
        Vec2 p = g.Centre(at % g.nx, at / g.nx);
        bool jump = k > 0 && (p - last).Length() > 4.0f * kCell;
        last = p;
        if (jump) {
            if (stroke.size() > 1) _strokes.push_back(stroke);
            stroke.clear();
        }
        if (stroke.empty() || (p - stroke.back()).Length() >= 0.5f || k + 1 == route.cells.size()) stroke.push_back(p);
    }
    if (stroke.size() > 1) _strokes.push_back(stroke);
    // A big ball jams in a channel one finger wide, and balls that stalled once may stall again
    // where it narrows: then the finger zigzags up and down along the way, cutting it wider.
    bool bigBall = false;
    for (Ball* ball : level.GetGameObject().GetComponentsInChildren<Ball>())
        if (ball->GetTransform().LossyScale().x > 0.6f && !level.FinishBucket->WasContacted(ball->GetGameObject()))
            bigBall = true;
    if (bigBall || widen)
        for (auto& s : _strokes) s = Widened(s, kWiden);
    _planEnd = current >= 0 ? g.Centre(current % g.nx, current / g.nx) : *from;
    _stroke = 0;
    _waiting = false;
    _point = 0;
    return !_strokes.empty();
}

void AutoDigger::ScrollTo(GameSession& session, Vec2 p) {
    auto* camera = session.GetScene().FindObjectOfType<CameraBallFollower>();
    if (!camera) return;
    Vec2 a = session.WorldToScreen({p.x, p.y, 0});
    Vec2 b = session.WorldToScreen({p.x, p.y + 1.0f, 0});
    float perUnit = a.y - b.y;
    if (std::fabs(perUnit) < 1e-3f) return;
    // The point a little above the middle of the screen, where the finger has room below it.
    camera->Scroll((0.45f * session.ScreenSize().y - a.y) / perUnit);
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
    // The popup takes the touches while it shows, so the finger lifts and digs on after it.
    if (KeepDigging(session)) {
        if (_down) {
            input.Feed({InputEvent::Kind::FingerUp, _finger, session.WorldToScreen({_at.x, _at.y, 0}), _at});
            _down = false;
        }
        return;
    }
    if (!_planned) {
        _planned = true;
        MakePlan(session, level, std::nullopt, false);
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
                _hiddenFrames = 0;
                feed(InputEvent::Kind::FingerDown, from);
                _down = true;
                working = true;
            } else if (++_hiddenFrames > (Visible(session, from) ? kWaitAheadFrames : kWaitHiddenFrames)) {
                // The camera follows moving balls; where the way goes on out of sight, or where
                // the balls do not come, the digger scrolls the view there, as a player would.
                _hiddenFrames = 0;
                ScrollTo(session, Visible(session, from) ? _waitFor : from);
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
        // The balls at rest, in heaps: the biggest heap first, then in turn the next ones, so a
        // few balls stuck on a ledge do not hold the digger when the rest can still be freed.
        std::vector<Group> groups = GroupBalls(WaitingBalls(session, level, true), 0.9f);
        if (groups.empty()) groups = GroupBalls(WaitingBalls(session, level, false), 0.9f);
        if (groups.empty()) return;
        size_t pick = static_cast<size_t>(_replans - 1) % std::min<size_t>(groups.size(), 3);
        MakePlan(session, level, groups[pick].lowest, true);
    }
}

}  // namespace df
