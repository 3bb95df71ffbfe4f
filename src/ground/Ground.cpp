#include "ground/Ground.h"

#include "ground/Convert.h"
#include "ground/GroundFace.h"
#include "platform/physics/PolygonCollider2D.h"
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
    RefreshPath();
}

void Ground::RefreshPath() {
    ++_refreshCount;
    std::vector<Vec2> points = Utils::Convert::ToVector2Array(_path);
    if (PolygonCollider2D* c = _collider.Get()) c->SetPoints(points);
    if (GroundFace* f = _face.Get()) f->SetPath(points);
    if (GroundFrame* f = _frame.Get()) f->SetPath(points);
}

}  // namespace df
