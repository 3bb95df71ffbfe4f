/*
 * Connects a game object's own state to its scene: fields change here, while refreshing the active
 * hierarchy, registering components and destroying are handed to the scene. Until the object is
 * live, a new active flag or parent triggers no refresh.
 */
#include "platform/scene/GameObject.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace df {

GameObject::GameObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

// Out-of-range layers go to the nearest valid one: 40 becomes 31, -1 becomes 0.
void GameObject::SetLayer(int layer) { _layer = std::clamp(layer, 0, 31); }

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : _transform.Children()) c->GetGameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (!_live) return;
    GameObject* parent = ParentObject();
    // A root has no parent to hold it back, so it is treated as if under an active one.
    _scene.RefreshActive(*this, parent ? parent->_activeInHierarchy : true);
}

GameObject* GameObject::ParentObject() const {
    Transform* p = _transform.Parent();
    return p ? &p->GetGameObject() : nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Must be set before the scene sees the component, whose accessors go through this pointer.
    ref._gameObject = this;
    _contactHooks |= ref._contactHooks;
    _components.push_back(std::move(c));
    _scene.RegisterComponent(ref);
    // A component added to an object already awaiting destruction shares its request, so
    // GetComponent skips it and IsActiveAndEnabled is false.
    if (DestroyRequested()) ref._destroyRequested = true;
    if (_live) _scene.ComponentAttached(ref);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        Log::Error("Unknown component type '" + std::string(typeName) + "' on " + _name);
        return nullptr;
    }
    auto c = type->create();
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

void GameObject::RecomputeContactHooks() {
    uint8_t m = 0;
    for (const auto& c : _components) m |= c->_contactHooks;
    _contactHooks = m;
}

void GameObject::OnParentChanged() {
    if (!_live) return;
    GameObject* parent = ParentObject();
    _scene.RefreshActive(*this, parent ? parent->_activeInHierarchy : true);
}

void GameObject::Destroy(Object* target, double delaySeconds) {
    if (!target || !target->Alive()) return;
    Scene* scene = nullptr;
    // The two kinds of object reach their scene differently, hence the casts. Any other Object
    // leaves the scene null and the call does nothing.
    if (auto* g = dynamic_cast<GameObject*>(target)) scene = &g->_scene;
    else if (auto* c = dynamic_cast<Component*>(target)) scene = &c->GetScene();
    if (scene) scene->RequestDestroy(target, delaySeconds);
}

void GameObject::DestroyImmediate(Object* target) {
    if (!target || !target->Alive()) return;
    Scene* scene = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(target)) scene = &g->_scene;
    else if (auto* c = dynamic_cast<Component*>(target)) scene = &c->GetScene();
    if (scene) scene->DestroyNow(target);
}

}  // namespace df
