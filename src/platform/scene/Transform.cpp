/*
 * Treats the local placement as the source of truth and derives the world matrix, its inverse and
 * the world rotation from the parent chain on demand. Local setters store a value and flag the
 * whole subtree through MarkDirty, and the const getters rebuild a cache only when its flag is
 * set. World setters convert into the parent's space and then go through the local setters.
 * Re-parenting keeps the parent pointer and the parent's child list in step.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace df {

void Transform::MarkDirty(bool rotated) {
    _dirty = _inverseDirty = true;
    if (rotated) _rotationDirty = true;
    ++_worldVersion;
    // Descends even into children already flagged, because each change has to move their
    // _worldVersion too.
    for (Transform* c : _children) c->MarkDirty(rotated);
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    MarkDirty(false);
}

void Transform::SetLocalRotation(const Quat& q) {
    if (q == _localRotation) return;
    _localRotation = q;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == _localScale) return;
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

const Mat4& Transform::WorldToLocalMatrix() const {
    if (_inverseDirty) {
        _worldInverse = LocalToWorldMatrix().Inverse();
        _inverseDirty = false;
    }
    return _worldInverse;
}

Vec3 Transform::Position() const {
    const Mat4& m = LocalToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    if (!_parent) return _localRotation;
    if (_rotationDirty) {
        // Composed from quaternions rather than read from the matrix, so scale in the chain does
        // not distort it.
        _worldRotation = (_parent->Rotation() * _localRotation).Normalized();
        _rotationDirty = false;
    }
    return _worldRotation;
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * q).Normalized() : q);
}

void Transform::SetPositionAndRotation(Vec3 p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before _parent changes, since all three are worked out through the current parent.
    Vec3 worldPos = Position();
    Quat worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    if (_parent) _parent->RemoveChild(this);
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        // Writes the fields directly, so the single MarkDirty below covers all three and also runs
        // when only the parent differs.
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = parent ? (parent->Rotation().Inverse() * worldRot).Normalized() : worldRot;
        Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis keeps the
        // world value instead of dividing.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    MarkDirty();
    _owner.OnParentChanged();
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

// "Body/Wheel" looks for Body here, then Wheel under it. The first sibling with a matching name is
// taken without backtracking, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->_children)
            if (c->_owner.Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Each child's subtree is finished before the next sibling, so a deep match under the first child
// beats a direct second child.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : _children) {
        if (c->_owner.Name() == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts positions with this one already removed: moving A to 1 in [A, B, C] gives
    // [B, A, C].
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

void Transform::DetachChildren() {
    // SetParent erases from _children, so the loop runs over a copy.
    auto copy = _children;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace df
