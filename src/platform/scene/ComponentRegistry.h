#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace df {

class Component;
class GameObject;
class ReadContext;
class WriteContext;

/// One serialised field of a component or a plain struct.
struct FieldInfo {
    std::string name;
    /// Reads the value into the object; returns an error text, empty on success.
    std::function<std::string(void* object, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<void(const void* object, nlohmann::json& out, WriteContext& ctx)> write;
};

/// A registered component type: its name, how to make one, and its fields.
struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view field) const;
};

/// Every component type the game knows, by name and by C++ type.
class ComponentRegistry {
public:
    static void Add(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* FindByType(std::type_index type);
    static std::vector<const ComponentType*> All();
};

}  // namespace df
