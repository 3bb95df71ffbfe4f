#pragma once

#include "platform/scene/Component.h"

namespace df {

/// An entity that knows whether it has started and can re-apply its style.
template <typename T>
class GameEntity : public Component {
public:
    bool HasStarted() const { return _hasStarted; }
    virtual void ResetStyle() = 0;

    void Start() override { OnFirstActivation(); }

protected:
    /// Runs when the entity first becomes active; overrides call this first.
    virtual void OnFirstActivation() { _hasStarted = true; }

private:
    bool _hasStarted = false;
};

/// A style for entities of type T.
template <typename T>
class EntityStyle {
public:
    virtual ~EntityStyle() = default;
};

/// Applies a style to an entity for one of its states.
template <typename TEntity, typename TStyle, typename TState>
class EntityStyleTransform {
public:
    virtual ~EntityStyleTransform() = default;
    virtual void Apply(TEntity& entity, const TStyle* style, TState state) = 0;
};

}  // namespace df
