#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace df {

class GameObject;

/// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return _owner; }

    // Local placement.
    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    // World placement.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// World scale, ignoring skew.
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 p, const Quat& q);

    const Mat4& LocalToWorldMatrix() const;
    const Mat4& WorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const { return LocalToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
    Vec3 TransformVector(Vec3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
    Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
    void Translate(Vec3 delta) { SetLocalPosition(_localPosition + delta); }
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(_localRotation * Quat::Euler(eulerDegrees)); }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    /// Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    /// Depth-first search of the whole subtree.
    Transform* FindDeep(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* Root();
    void DetachChildren();

    /// Bumped whenever the world placement of this transform changes, by itself or a parent.
    uint32_t WorldVersion() const { return _worldVersion; }

private:
    friend class GameObject;
    friend class Scene;
    friend class TemplateInstantiator;
    /// `rotated`: the rotation changed too (a move alone leaves every world rotation below as it is).
    void MarkDirty(bool rotated = true);
    void RemoveChild(Transform* child);

    GameObject& _owner;
    Vec3 _localPosition{};
    Quat _localRotation{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // World matrix, its inverse and the world rotation, each made when first asked for after
    // a change: a parent of many bodies is asked for them once per step, not once per body.
    mutable Mat4 _world;
    mutable Mat4 _worldInverse;
    mutable Quat _worldRotation;
    mutable bool _dirty = true;
    mutable bool _inverseDirty = true;
    mutable bool _rotationDirty = true;
    uint32_t _worldVersion = 0;
};

}  // namespace df
