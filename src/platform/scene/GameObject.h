#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace df {

class Scene;

/// A named node of the scene: transform, active flag, tag, layer and components.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics and rendering layer, 0-31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return _scene; }

    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        raw->_contactHooks = Component::ContactHooksOf<T>();
        raw->_frameHooks = Component::FrameHooksOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Adds a component by its registered type name; nullptr (and an error line) when unknown.
    Component* AddComponent(std::string_view typeName);

    /// `c` as a T, or nullptr. A final component type is matched by its exact type, which is
    /// the same answer as a dynamic_cast at a fraction of the cost of a failing one (the HUD
    /// looks up its canvas groups and rect transforms every frame).
    template <typename T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->DestroyRequested())
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->DestroyRequested())
                if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    /// First match on this object or below, depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : _transform.Children())
            if (T* t = c->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// First match on this object or its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->ParentObject())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    /// The physics hooks some component of this object receives (ContactHook bits).
    uint8_t ContactHooks() const { return _contactHooks; }
    GameObject* ParentObject() const;

    /// Destroys at the end of the frame (after a delay, in game seconds, when given).
    static void Destroy(Object* target, double delaySeconds = 0.0);
    /// Destroys now: hooks run, handles report the target gone before this returns.
    static void DestroyImmediate(Object* target);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class TemplateInstantiator;
    void AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged();
    void RecomputeContactHooks();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (!c->DestroyRequested())
                if (auto* t = As<T>(c.get())) out.push_back(t);
        for (Transform* c : _transform.Children())
            c->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene& _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // set by the scene once the object is live
    bool _live = false;               // creation finished; hooks may run
    uint8_t _contactHooks = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace df
