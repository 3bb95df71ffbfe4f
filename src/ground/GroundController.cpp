#include "ground/GroundController.h"

#include <algorithm>
#include <limits>

#include "camera/CameraBallFollower.h"
#include "sdk/Mavlo.h"
#include "events/GameFlow.h"
#include "ground/Convert.h"
#include "ground/Ground.h"
#include "ground/GroundGeometry.h"
#include "ground/SandPushOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputRecording.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "platform/ui/PointerSystem.h"

namespace df {

static const ComponentRegistration<GroundController> kGroundController("GroundController", &GroundController::Describe);

using Utils::Convert;

void GroundController::Describe(FieldList<GroundController>& f) {
    f("groundPreset", &GroundController::groundPreset)("size", &GroundController::size);
    f("mainCamera", &GroundController::mainCamera)("DigLoopSound", &GroundController::DigLoopSound);
}

void GroundController::Awake() {
    _grounds.clear();
    _gravels.clear();
    _planeZ = GetTransform().Position().z;
    const Vec2 marker{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    _lastWorldPositions.fill(marker);
    if (!mainCamera) mainCamera = Camera::Main(GetScene());
    if (Camera* cam = mainCamera.Get()) _cameraBallFollower = cam->GetGameObject().GetComponent<CameraBallFollower>();
    // The digging loop comes with the game scene, so every level digs with the same sound
    // unless its template brings its own.
    if (!DigLoopSound)
        if (GameObject* sound = GetScene().FindWithTag(kDigLoopSoundTag)) DigLoopSound = sound->GetComponent<AudioSource>();
    auto cfg = Mavlo::gameConfig();
    _cutRadius = cfg->cutRadius;
    _cutInterval = cfg->cutInterval;
    InitGrounds();
    if (!GetGameObject().GetComponent<SandPushOut>()) GetGameObject().AddComponent<SandPushOut>();
}

void GroundController::InitGrounds() {
    Vec3 p = GetTransform().Position();
    for (auto& path : GroundGeometry::StripPaths({p.x, p.y}, size, _cutRadius)) SpawnGround(std::move(path));
}

Ground* GroundController::SpawnGround(ClipperLib::Path path) {
    const Template* t = groundPreset.Get();
    GameObject* copy = t ? GetScene().Instantiate(*t, &GetTransform()) : nullptr;
    Ground* ground = copy ? copy->GetComponent<Ground>() : nullptr;
    if (!ground) return nullptr;
    // Outlines are world coordinates, so the piece sits at the origin whatever its parent.
    copy->GetTransform().SetPositionAndRotation({0, 0, copy->GetTransform().Position().z}, Quat::Identity());
    ground->SetPath(std::move(path));
    _grounds.emplace_back(ground);
    return ground;
}

void GroundController::DestroyGround(Ground& ground) {
    std::erase_if(_grounds, [&](const Handle<Ground>& h) { return h.Get() == &ground || !h; });
    GameObject::DestroyImmediate(&ground.GetGameObject());
}

void GroundController::AddGravelZone(float startY, float endY) { _gravels.push_back(GroundGeometry::GravelRect(startY, endY)); }

void GroundController::CutGroundPath(Ground& ground, const ClipperLib::Paths& clip) {
    ClipperLib::Paths result = GroundGeometry::CutPath(ground.Path(), clip);
    // A cut wholly inside a piece (a small hole or drill in the middle of a strip) leaves it
    // with a hole, which a piece of its own would fill again with sand: the piece is cut open
    // across the hole instead.
    result = GroundGeometry::SplitAtHoles(std::move(result));
    if (result.empty()) {
        DestroyGround(ground);
        return;
    }
    // An untouched piece comes back unchanged; rebuilding it would waste the frame.
    if (result.size() == 1 && result.front() == ground.Path()) return;
    ground.SetPath(std::move(result.front()));
    for (size_t i = 1; i < result.size(); ++i) SpawnGround(std::move(result[i]));
}

void GroundController::TouchedPieces(Vec2 from, Vec2 to, float radius, std::vector<Ground*>& out) const {
    out.clear();
    // The pieces' colliders keep a skin of 1 cm around their edges: a circle that starts within
    // it touches, and a moving one stops half a centimetre into it, as the physics world's
    // sweep does.
    constexpr float kSkin = 0.01f, kSweepSkin = 0.005f;
    const float r = std::max(radius, 0.0f);
    const float reach = r + kSkin;
    const Vec2 lo{std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach};
    const Vec2 hi{std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach};
    auto& found = _contactScratch;
    found.clear();
    for (const Handle<Ground>& h : _grounds) {
        Ground* g = h.Get();
        if (!g || !g->Solid() || g->DestroyRequested() || !g->GetGameObject().ActiveInHierarchy()) continue;
        const Vec2 min = g->BoundsMin(), max = g->BoundsMax();
        if (max.x < lo.x || min.x > hi.x || max.y < lo.y || min.y > hi.y) continue;
        const float t = GroundGeometry::SweepContact(g->Path(), from, to, reach, r + kSweepSkin);
        if (t >= 0.0f) found.emplace_back(t, g);
    }
    // Nearest first, then in the order the pieces were made, as the physics world orders a
    // sweep's hits: the order decides in which order split pieces make their new colliders,
    // and Box2D solves contacts in that order.
    std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [t, g] : found) out.push_back(g);
}

bool GroundController::CutRoundedLine(Vec2 fromPos, Vec2 toPos, float radius, bool ignoreGravel) {
    // The colliders the previous cut changed are rebuilt before this cut, even within one
    // frame: Box2D solves contacts in the order it made their proxies, so rebuilding them all
    // at the step instead moves the balls enough to change how recorded solutions end. That
    // holds for the holes a level or a blast cuts in one frame too: leaving their rebuilds to
    // the last of them changes the ball counts of seven recorded solutions.
    //
    // Nor are such holes taken from a piece in one difference. That gives the same sand, to
    // within the rounding, but other pieces: a hole wholly inside a piece cuts it open along
    // the hole's middle, and which of those lines are drawn depends on the holes cut before.
    // Of frames of random holes on a tall ground, half of those with 40 holes and all of those
    // with 160 end with another number of pieces.
    GetScene().GetSystem<PhysicsWorld>().RebuildChangedShapes();
    // The pieces come from their own outlines, which only the pieces near the cut are walked
    // for; a physics query would test every outline of the level.
    std::vector<Ground*>& touched = _touchedScratch;
    TouchedPieces(fromPos, toPos, radius, touched);
    if (touched.empty()) return false;
    ClipperLib::Path cutter = GroundGeometry::GetCutterTouchPath(Convert::ToIntPoint(toPos), Convert::ToIntPoint(fromPos),
                                                                 Convert::ToIntUnits(radius));
    // The gravel is taken out of the cutter once for every piece it touches, and not at all in
    // a level without gravel (a clipper pass that would give the cutter back unchanged).
    const ClipperLib::Paths clip = ignoreGravel || _gravels.empty() ? ClipperLib::Paths{std::move(cutter)}
                                                                   : GroundGeometry::RemoveGravelFromPath(cutter, _gravels);
    if (clip.empty()) return true;
    // Handles, since cutting one piece may destroy it or add pieces behind the list.
    std::vector<Handle<Ground>> pieces(touched.begin(), touched.end());
    for (auto& h : pieces)
        if (Ground* g = h.Get()) CutGroundPath(*g, clip);
    return true;
}

bool GroundController::IsPointerOverUiObject(Scene& scene, Vec2 pos) {
    PointerSystem* pointer = scene.FindSystem<PointerSystem>();
    return pointer && pointer->IsOverAnything(pos);
}

bool GroundController::IsPressTaken(const Touch& touch) const {
    // The pointer system saw the press first this frame; it remembers what the press hit even
    // when that was an obstacle the press itself removed, which must not be dug through.
    if (PointerSystem* pointer = GetScene().FindSystem<PointerSystem>(); pointer && pointer->IsTracking(touch.fingerId))
        return pointer->IsPressTaken(touch.fingerId);
    return IsPointerOverUiObject(GetScene(), touch.position);
}

Vec2 GroundController::ScreenToWorldPoint(Vec2 pos) const {
    Camera* cam = mainCamera.Get();
    if (!cam) return pos;
    Ray ray = cam->ScreenPointToRay(pos);
    if (std::fabs(ray.direction.z) > 1e-6f) {
        float t = (_planeZ - ray.origin.z) / ray.direction.z;
        if (t > 0.0f) {
            Vec3 hit = ray.origin + ray.direction * t;
            return {hit.x, hit.y};
        }
    }
    Vec3 w = cam->ScreenToWorldPoint({pos.x, pos.y, -cam->GetTransform().Position().z});
    return {w.x, w.y};
}

bool GroundController::CutInputLine(int touchId, Vec2 to, bool firstTouch, bool ignoreGravel) {
    Vec2& last = _lastWorldPositions[static_cast<size_t>(touchId)];
    if (!firstTouch && IsMarker(last)) return false;
    Vec2 from = to;
    if (!firstTouch) {
        from = last;
        if (Vec2::Distance(from, to) < _cutInterval / 50.0f) return false;
    }
    _groundHitOnInput |= CutRoundedLine(from, to, _cutRadius, ignoreGravel);
    last = to;
    if (Mavlo::gameConfig()->cameraFollowsFinger == 1)
        if (CameraBallFollower* f = _cameraBallFollower.Get())
            f->MoveToFinger(to.x, std::max(to.y, GetTransform().Position().y - size.y * 0.5f));
    return true;
}

bool GroundController::HandleInput() {
    _groundHitOnInput = false;
    bool attempted = false;
    InputSystem* input = GetScene().FindSystem<InputSystem>();
    if (!input) return false;
    TouchRecorder* recorder = GetScene().FindSystem<TouchRecorder>();
    for (const Touch& touch : input->Touches()) {
        if (touch.fingerId >= MaxFingers || touch.fingerId < 0) continue;
        // A replayed touch says where it lies; a live one is cast onto the ground plane.
        Vec2 world = touch.world ? *touch.world : ScreenToWorldPoint(touch.position);
        if (recorder) recorder->Note(touch, world);
        switch (touch.phase) {
            case TouchPhase::Began:
                if (IsPressTaken(touch)) {
                    _lastWorldPositions[static_cast<size_t>(touch.fingerId)] = {-std::numeric_limits<float>::infinity(),
                                                                               -std::numeric_limits<float>::infinity()};
                    continue;
                }
                attempted |= CutInputLine(touch.fingerId, world, true, false);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
            case TouchPhase::Ended:
            case TouchPhase::Canceled: attempted |= CutInputLine(touch.fingerId, world, false, false); break;
        }
    }
    if (attempted)
        if (GameFlow* flow = GetScene().FindService<GameFlow>()) flow->OnGameInput(_groundHitOnInput);
    return attempted;
}

void GroundController::Update() {
    bool attempted = HandleInput();
    AudioSource* dig = DigLoopSound.Get();
    if (!dig) return;
    if (attempted && !dig->IsPlaying()) {
        dig->SetVolume(0.0f);
        dig->Play();
    }
    if (!attempted && dig->Volume() <= 0.0f) dig->Stop();
    dig->SetVolume(Mathf::MoveTowards(dig->Volume(), attempted ? 1.0f : 0.0f, 6.0f * GetTime().DeltaTime()));
}

}  // namespace df
