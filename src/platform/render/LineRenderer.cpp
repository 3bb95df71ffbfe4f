#include "platform/render/LineRenderer.h"

#include "platform/render/Ribbon.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Transform.h"

namespace df {

namespace {
void DescribeLine(FieldList<LineRenderer>& f) {
    f("positions", &LineRenderer::positions)("useWorldSpace", &LineRenderer::useWorldSpace)("loop", &LineRenderer::loop)(
        "startWidth", &LineRenderer::startWidth)("endWidth", &LineRenderer::endWidth)(
        "startColor", &LineRenderer::startColor)("endColor", &LineRenderer::endColor)(
        "sortingOrder", &LineRenderer::sortingOrder);
}
const ComponentRegistration<LineRenderer> kLine("LineRenderer", &DescribeLine);
}  // namespace

LineRenderer::LineRenderer() {
    auto m = std::make_shared<Material>("Unlit", "Default-Line");
    m->SetBlend(BlendMode::Alpha);
    m->doubleSided = true;
    materials.push_back(std::move(m));
}

const Mesh* LineRenderer::PrepareMesh() {
    _widths.clear();
    _colors.clear();
    size_t n = positions.size();
    for (size_t i = 0; i < n; ++i) {
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        _widths.push_back(Mathf::LerpUnclamped(startWidth, endWidth, t));
        _colors.push_back(Color::Lerp(startColor, endColor, t));
    }
    BuildRibbon(_mesh, positions, _widths, _colors, loop);
    return &_mesh;
}

Mat4 LineRenderer::RenderMatrix() const {
    return useWorldSpace ? Mat4::Identity() : GetTransform().LocalToWorldMatrix();
}

}  // namespace df
