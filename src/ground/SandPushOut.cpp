#include "ground/SandPushOut.h"

#include <algorithm>
#include <cmath>

#include "balls/Ball.h"
#include "balls/BallsManager.h"
#include "ground/Ground.h"
#include "ground/GroundController.h"
#include "ground/HoleInGround.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"

namespace df {

static const ComponentRegistration<SandPushOut> kSandPushOut("SandPushOut", &SandPushOut::Describe);

void SandPushOut::Describe(FieldList<SandPushOut>&) {}

namespace {

struct Candidate {
    Vec2 point;   // nearest point on an edge, world units
    Vec2 normal;  // out of the sand
    float distance;
};

ClipperLib::IntPoint ToInt(Vec2 p) {
    return {static_cast<ClipperLib::cInt>(std::lround(p.x * 100.0f)), static_cast<ClipperLib::cInt>(std::lround(p.y * 100.0f))};
}

bool Inside(const ClipperLib::Path& path, Vec2 p) { return ClipperLib::PointInPolygon(ToInt(p), path) == 1; }

/// Inside or on the outline of any piece: a place that is not open air.
bool InSand(const std::vector<const ClipperLib::Path*>& outlines, Vec2 p) {
    ClipperLib::IntPoint ip = ToInt(p);
    return std::any_of(outlines.begin(), outlines.end(),
                       [&](const ClipperLib::Path* o) { return o->size() >= 3 && ClipperLib::PointInPolygon(ip, *o) != 0; });
}

void AddEdges(const ClipperLib::Path& path, Vec2 c, std::vector<Candidate>& out) {
    // Orientation tells which side of an edge is sand when the centre sits right on it.
    bool ccw = ClipperLib::Orientation(path);
    size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a{static_cast<float>(path[i].X) * 0.01f, static_cast<float>(path[i].Y) * 0.01f};
        Vec2 b{static_cast<float>(path[(i + 1) % n].X) * 0.01f, static_cast<float>(path[(i + 1) % n].Y) * 0.01f};
        Vec2 ab = b - a;
        float len2 = ab.SqrLength();
        if (len2 <= 1e-12f) continue;
        float t = std::clamp(Vec2::Dot(c - a, ab) / len2, 0.0f, 1.0f);
        Vec2 q = a + ab * t;
        Vec2 d = q - c;
        float dist = d.Length();
        Vec2 edgeOut = Vec2{ab.y, -ab.x}.Normalized() * (ccw ? 1.0f : -1.0f);
        Vec2 normal = dist > 1e-5f ? d / dist : edgeOut;
        out.push_back({q, normal, dist});
    }
}

}  // namespace

bool SandPushOut::FindExit(const std::vector<const ClipperLib::Path*>& outlines, Vec2 centre, float radius, Vec2& exit,
                           Vec2& normal) {
    if (std::none_of(outlines.begin(), outlines.end(), [&](const ClipperLib::Path* o) { return o->size() >= 3 && Inside(*o, centre); }))
        return false;
    // Every edge is a way out to try, nearest first: the nearest edge may face a neighbouring
    // piece (two strips meet, a pre-cut hole refilled), and the way out may cross a thin piece.
    // Only balls inside sand get here, which is rare, so all edges are looked at.
    std::vector<Candidate> candidates;
    for (const ClipperLib::Path* o : outlines)
        if (o->size() >= 3) AddEdges(*o, centre, candidates);
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    const size_t tries = std::min<size_t>(candidates.size(), 32);
    for (size_t i = 0; i < tries; ++i) {
        Vec2 at = candidates[i].point + candidates[i].normal * (radius + Clearance);
        Vec2 justOut = candidates[i].point + candidates[i].normal * Clearance;
        if (!InSand(outlines, at) && !InSand(outlines, justOut)) {
            exit = at;
            normal = candidates[i].normal;
            return true;
        }
    }
    exit = candidates.front().point + candidates.front().normal * (radius + Clearance);
    normal = candidates.front().normal;
    return true;
}

bool SandPushOut::PreCutsDone() {
    // Balls wait in pockets that are cut on the level's first frames; until then they sit in
    // sand on purpose.
    if (_preCutsDone) return true;
    Transform* level = GetTransform().Parent();
    GameObject& root = level ? level->GetGameObject() : GetGameObject();
    _preCutsDone = root.GetComponentsInChildren<HoleInGround>().empty() &&
                   root.GetComponentsInChildren<LineHoleInGround>().empty();
    return _preCutsDone;
}

void SandPushOut::FixedUpdate() {
    GroundController* ground = GetGameObject().GetComponent<GroundController>();
    BallsManager* balls = GetScene().FindService<BallsManager>();
    if (!ground || !balls || balls->ActiveBalls.empty() || !PreCutsDone()) return;
    _boxes.clear();
    _outlines.clear();
    for (const auto& g : ground->Grounds()) {
        const Ground* piece = g.Get();
        if (!piece || piece->Path().size() < 3) continue;
        Box box{&piece->Path(), piece->BoundsMin(), piece->BoundsMax()};
        _boxes.push_back(box);
        _outlines.push_back(box.path);
    }
    for (const auto& [id, h] : balls->ActiveBalls) {
        Ball* ball = h.Get();
        Rigidbody2D* rb = ball ? ball->Rigidbody() : nullptr;
        if (!rb || !rb->IsDynamic() || !rb->Simulated() || !ball->GetGameObject().ActiveInHierarchy()) continue;
        const CircleCollider2D* circle = ball->GetGameObject().GetComponent<CircleCollider2D>();
        // A ball that is no solid (one a snowball is taking in) goes where its owner puts it.
        if (circle && circle->IsTrigger()) continue;
        Transform& t = ball->GetTransform();
        Vec3 p = t.Position();
        float radius = circle ? circle->Radius() * std::fabs(t.LossyScale().x) : 0.0f;
        // The boxes sort out at once the many balls that lie in no piece.
        bool inSomeBox = std::any_of(_boxes.begin(), _boxes.end(), [&](const Box& b) {
            return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y && Inside(*b.path, p.xy());
        });
        Vec2 exit, normal;
        if (!inSomeBox || !FindExit(_outlines, p.xy(), radius, exit, normal)) continue;
        t.SetPosition({exit.x, exit.y, p.z});
        Vec2 v = rb->Velocity();
        float into = Vec2::Dot(v, normal);
        if (into < 0.0f) rb->SetVelocity(v - normal * into);
        ++_pushes;
    }
}

}  // namespace df
