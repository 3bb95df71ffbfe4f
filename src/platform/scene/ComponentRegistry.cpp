/*
 * Keeps the process-wide list of component types, filled by Add and searched linearly by name or
 * C++ type. Each entry has its own heap allocation, so pointers handed out stay valid while the
 * list grows.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>

#include "platform/core/Log.h"

namespace df {
namespace {
// Built on first use, so registrations from static initialisers in any order are safe.
std::vector<std::unique_ptr<ComponentType>>& Types() {
    static std::vector<std::unique_ptr<ComponentType>> types;
    return types;
}
}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

void ComponentRegistry::Add(ComponentType type) {
    for (auto& t : Types())
        if (t->name == type.name) {
            // The first registration wins. Only names are compared: one C++ type under two names
            // is stored twice, and FindByType returns the earlier entry.
            Log::Error("Component type registered twice: " + type.name);
            return;
        }
    Types().push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    for (auto& t : Types())
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) {
    for (auto& t : Types())
        if (t->type == type) return t.get();
    return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& t : Types()) out.push_back(t.get());
    return out;
}

}  // namespace df
