#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace df {

/// Base of everything that lives in a scene and can be destroyed: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return _instanceId; }
    /// False once the object has been destroyed (at the end of the frame, or immediately).
    bool Alive() const { return static_cast<bool>(_alive); }
    /// True from the moment destruction was requested.
    bool DestroyRequested() const { return _destroyRequested; }

    /// The token handles watch; expires when the object is destroyed.
    std::weak_ptr<void> AliveToken() const { return _alive; }

protected:
    friend class Scene;
    void MarkDead() { _alive.reset(); }
    std::shared_ptr<void> _alive;
    bool _destroyRequested = false;

private:
    uint64_t _instanceId;
};

/// A reference that knows whether its target still exists.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _ptr(target) {
        if (target) _token = static_cast<const Object*>(target)->AliveToken();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    /// The target, or nullptr when it is gone.
    T* Get() const { return (_ptr && !_token.expired()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    /// The target; a gone target is a programming error, reported instead of dereferenced.
    T& operator*() const {
        T* target = Get();
        if (!target) throw std::logic_error("Handle dereferenced after its target was destroyed (or it was never set)");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        _ptr = nullptr;
        _token.reset();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<void> _token;
};

}  // namespace df
