#pragma once

#include <array>
#include <utility>
#include <cmath>
#include <vector>

#include <clipper.hpp>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

class AudioSource;
class Scene;
class Camera;
class CameraBallFollower;
class Ground;
struct Touch;

/// The level's diggable ground: owns every piece, turns touches into cuts, and cuts for holes,
/// drills, explosions and devices.
class GroundController : public Component {
public:
    static constexpr int MaxFingers = 4;
    /// Tag of the game scene's digging loop, taken when the level brings none.
    static constexpr const char* kDigLoopSoundTag = "DigLoopSound";

    TemplateRef groundPreset;
    /// Extent of the diggable area, centred on the controller; the level sets y.
    Vec2 size{10, 10};
    Handle<Camera> mainCamera;
    Handle<AudioSource> DigLoopSound;

    void Awake() override;
    void Update() override;

    void CutLine(Vec2 from, Vec2 to, float radius, bool ignoreGravel) { CutRoundedLine(from, to, radius, ignoreGravel); }
    void CutHole(Vec2 position, float radius, bool ignoreGravel) {
        CutRoundedLine(position, position + Vec2{0, 0.001f}, radius, ignoreGravel);
    }
    void AddGravelZone(float startY, float endY);
    /// True when the pointer system finds a UI element or a level object that takes pointer
    /// hits under the screen point.
    static bool IsPointerOverUiObject(Scene& scene, Vec2 pos);

    const std::vector<Handle<Ground>>& Grounds() const { return _grounds; }
    /// The pieces a cut of `radius` from `from` to `to` clips (world units): those the swept
    /// circle reaches or starts inside, the first reached first.
    void TouchedPieces(Vec2 from, Vec2 to, float radius, std::vector<Ground*>& out) const;
    const std::vector<ClipperLib::Path>& Gravels() const { return _gravels; }
    float CutRadius() const { return _cutRadius; }

    static void Describe(FieldList<GroundController>& f);

private:
    void InitGrounds();
    Ground* SpawnGround(ClipperLib::Path path);
    void DestroyGround(Ground& ground);
    void CutGroundPath(Ground& ground, const ClipperLib::Paths& clip);
    bool HandleInput();
    /// Whether a finger that went down this frame pressed UI or a level object instead of sand.
    bool IsPressTaken(const Touch& touch) const;
    bool CutInputLine(int touchId, Vec2 to, bool firstTouch, bool ignoreGravel);
    Vec2 ScreenToWorldPoint(Vec2 pos) const;
    bool CutRoundedLine(Vec2 fromPos, Vec2 toPos, float radius, bool ignoreGravel);
    static bool IsMarker(Vec2 p) { return std::isinf(p.x) && p.x < 0; }

    Handle<CameraBallFollower> _cameraBallFollower;
    float _cutRadius = 0.6f;
    float _cutInterval = 3.0f;
    std::vector<Handle<Ground>> _grounds;
    std::vector<ClipperLib::Path> _gravels;
    std::vector<Ground*> _touchedScratch;
    mutable std::vector<std::pair<float, Ground*>> _contactScratch;
    std::array<Vec2, MaxFingers + 1> _lastWorldPositions;
    float _planeZ = 0.0f;
    bool _groundHitOnInput = false;
};

}  // namespace df
