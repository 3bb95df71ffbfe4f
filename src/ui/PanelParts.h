#pragma once

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace df {

/// The component T on the panel's object at `path` ("Card/Close"); logged when it is missing,
/// so a designer who renamed a part of a panel hears which one.
template <typename T>
T* PanelPart(GameObject* panel, const std::string& path, const char* what) {
    Transform* t = panel ? panel->GetTransform().Find(path) : nullptr;
    T* part = t ? t->GetGameObject().GetComponent<T>() : nullptr;
    if (panel && !part) Log::Error("Panel " + panel->Name() + " has no " + what + " at \"" + path + "\"");
    return part;
}

/// The object at `path` under the panel, logged when missing.
inline GameObject* PanelObject(GameObject* panel, const std::string& path) {
    Transform* t = panel ? panel->GetTransform().Find(path) : nullptr;
    if (panel && !t) Log::Error("Panel " + panel->Name() + " has no part \"" + path + "\"");
    return t ? &t->GetGameObject() : nullptr;
}

inline void SetShown(GameObject* g, bool shown) {
    if (g) g->SetActive(shown);
}

}  // namespace df
