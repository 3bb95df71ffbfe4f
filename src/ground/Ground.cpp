/*
 * Turns one integer outline into the collider, face and wall of a piece. Awake finds or makes
 * these parts and has to run before SetPath, which stores the outline, updates its bounds and
 * passes the world points on. Each part is skipped when absent, so a piece without presets still
 * gets a collider.
 */
#include "ground/Ground.h"

#include <algorithm>

#include "ground/Convert.h"
#include "ground/GroundFace.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PolygonUtil.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"

namespace df {

static const ComponentRegistration<Ground> kGround("Ground", &Ground::Describe);

void Ground::Describe(FieldList<Ground>& f) { f("facePreset", &Ground::facePreset)("framePreset", &Ground::framePreset); }

void Ground::Awake() {
    GameObject& g = GetGameObject();
    _collider = g.GetComponent<PolygonCollider2D>();
    if (!_collider) _collider = g.AddComponent<PolygonCollider2D>();
    if (const Template* t = facePreset.Get())
        if (GameObject* face = GetScene().Instantiate(*t, &GetTransform())) _face = face->GetComponent<GroundFace>();
    if (const Template* t = framePreset.Get())
        if (GameObject* frame = GetScene().Instantiate(*t, &GetTransform())) _frame = frame->GetComponent<GroundFrame>();
    g.SetLayer(LayerId);
}

void Ground::SetPath(ClipperLib::Path path) {
    _path = std::move(path);
    ClipperLib::IntPoint lo{0, 0}, hi{0, 0};
    // Starting from the first point keeps the origin out of the box: x values of 500 and 900 give
    // 5 to 9 world units, not 0 to 9.
    if (!_path.empty()) lo = hi = _path.front();
    for (const ClipperLib::IntPoint& p : _path) {
        lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
        hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
    }
    _boundsMin = Utils::Convert::ToVector2(lo);
    _boundsMax = Utils::Convert::ToVector2(hi);
    RefreshPath();
}

void Ground::RefreshPath() {
    ++_refreshCount;
    std::vector<Vec2> points = Utils::Convert::ToVector2Array(_path);
    // The collider drops points closer than a centimetre (Box2D's weld distance); a speck of
    // sand left with no area has no collider, so nothing can touch it.
    std::vector<Vec2> cleaned;
    // Only the verdict is kept; the collider, face and wall below all receive the full list of
    // points.
    _solid = PolygonUtil::Clean(points, kWeldDistance, cleaned);
    if (PolygonCollider2D* c = _collider.Get()) c->SetPoints(points);
    if (GroundFace* f = _face.Get()) f->SetPath(points);
    if (GroundFrame* f = _frame.Get()) f->SetPath(points);
}

}  // namespace df
