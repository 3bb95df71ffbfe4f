/*
 * Records where a moving object has been and turns the timed points into a ribbon mesh. LateUpdate
 * drops expired points and then moves or adds the newest one; PrepareMesh walks the list backwards
 * to fill matching position, width and colour arrays for BuildRibbon. Both measure age on the game
 * clock.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/render/Ribbon.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {
void DescribeTrail(FieldList<TrailRenderer>& f) {
    f("time", &TrailRenderer::time)("startWidth", &TrailRenderer::startWidth)("endWidth", &TrailRenderer::endWidth)(
        "minVertexDistance", &TrailRenderer::minVertexDistance)("emitting", &TrailRenderer::emitting)(
        "sortingOrder", &TrailRenderer::sortingOrder);
}
const ComponentRegistration<TrailRenderer> kTrail("TrailRenderer", &DescribeTrail);
}  // namespace

TrailRenderer::TrailRenderer() {
    auto m = std::make_shared<Material>("Trail", "Default-Trail");
    m->SetBlend(BlendMode::Additive);
    m->doubleSided = true;
    materials.push_back(std::move(m));
}

void TrailRenderer::Clear() { _points.clear(); }

// Points kept from before a disable could otherwise be joined to the new position by a streak.
void TrailRenderer::OnEnable() { _points.clear(); }

void TrailRenderer::LateUpdate() {
    double now = GetTime().GameTime();
    std::erase_if(_points, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vec3 pos = GetTransform().Position();
    // The newest point follows the object; it is left behind once far enough from the last one.
    if (_points.size() >= 2 && Vec3::Distance(_points[_points.size() - 2].position, pos) < minVertexDistance) {
        // With minVertexDistance 0.05 and the second-newest point at x = 0, an object at 0.03 only
        // moves the newest point; at 0.06 another is pushed.
        _points.back() = {pos, now};
    } else {
        _points.push_back({pos, now});
    }
}

const Mesh* TrailRenderer::PrepareMesh() {
    double now = GetTime().GameTime();
    _stripPoints.clear();
    _widths.clear();
    _colors.clear();
    // Head first, so u = 0 is at the object.
    for (auto it = _points.rbegin(); it != _points.rend(); ++it) {
        // With time = 0.5, a point 0.1 s old has age 0.2. A zero time would divide by zero, so it
        // counts as fully aged.
        float age = time > 0.0f ? Mathf::Clamp01(static_cast<float>((now - it->time) / time)) : 1.0f;
        _stripPoints.push_back(it->position);
        _widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, age) * widthCurve.Evaluate(age));
        _colors.push_back(colorGradient.Evaluate(age));
    }
    BuildRibbon(_mesh, _stripPoints, _widths, _colors);
    return &_mesh;
}

}  // namespace df
