/*
 * Two factories: one adjusts a material from the ball material maker for other models, the other
 * builds an unlit one from scratch.
 */
#include "shell/ContentMaterials.h"

#include "balls/BallsMaterialManager.h"

namespace df {

MaterialPtr ToonMaterial(Color light, Color shadow, float curvature, float specular, bool doubleSided) {
    auto m = BallsMaterialManager::MakeBallMaterial(light, shadow, curvature);
    m->SetColor("_LColor", light);
    m->SetColor("_SColor", shadow);
    // The one curvature value fills x, y and z alike, with w held at 1.
    m->SetVector("_LCurvature", {curvature, curvature, curvature, 1.0f});
    m->SetFloat("_Specular", specular);
    m->doubleSided = doubleSided;
    return m;
}

MaterialPtr FlatMaterial(Color color, BlendMode blend) {
    auto m = std::make_shared<Material>("Unlit", "Unlit");
    m->SetColor(color);
    m->SetBlend(blend);
    m->doubleSided = true;
    return m;
}

}  // namespace df
