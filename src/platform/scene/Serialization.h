/*
 * Converts component fields to and from JSON, choosing a FieldCodec specialization by the field's
 * C++ type at compile time. FieldList wraps member pointers and getter/setter pairs as read and
 * write functions on void pointers, and ComponentRegistration passes them to the ComponentRegistry
 * together with a factory. A read returns an error text, empty on success, and the array and
 * struct codecs put the index or key in front of it on the way out. Object and template references
 * can't be resolved from the JSON value alone, so their codecs ask the ReadContext or WriteContext
 * that is passed down through nested calls.
 */
#pragma once

// Field codecs: how each field type is read from and written to template JSON. Included by the
// .cpp files that register components; headers only need ComponentRegistry.h.

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/JsonText.h"
#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"

namespace df {

using Json = nlohmann::json;

/// Resolves references while fields are read.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// The object a reference names; sets error and returns nullptr when it names nothing.
    virtual GameObject* ResolveObject(const Json& ref, std::string& error) = 0;
    // The codec returns error as its own result, so an implementation has to leave it empty on
    // success and fill it on failure.
    virtual TemplateRef ResolveTemplate(const Json& ref, std::string& error) = 0;
};

/// Turns references into JSON while fields are written.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    // The Handle codec writes null by itself and calls this with an existing target. For a
    // component handle it may add "index" to the returned object.
    virtual Json ObjectRef(const GameObject* target) = 0;
    // Empty references arrive here too, so the implementation decides how they are written.
    virtual Json TemplateRefJson(const TemplateRef& ref) = 0;
};

// Declared early because the Describable concept below names it before its definition.
template <typename T>
class FieldList;

// The primary template has no definition, so registering a field whose type has no codec fails to
// compile. Enable lets the specializations below select whole families of types.
template <typename T, typename Enable = void>
struct FieldCodec;

namespace detail {
// For a string where a bool is wanted, the text begins "expected a boolean, found string",
// followed by the value itself.
inline std::string TypeError(const char* expected, const Json& v) {
    return std::string("expected ") + expected + ", found " + v.type_name() + " " + JsonForMessage(v);
}
// A number that stays finite as a float; 1e39 would become infinity and reach the physics.
inline bool IsFiniteFloat(const Json& v) {
    return v.is_number() && std::isfinite(static_cast<float>(v.get<double>()));
}
// Accepts an array of exactly n numbers. A failure at element i leaves the elements before it
// already written to out, so the codecs read into a local buffer first.
inline bool ReadFloats(const Json& v, float* out, size_t n, std::string& error, const char* what) {
    if (!v.is_array() || v.size() != n) {
        error = TypeError(what, v);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number() || !IsFiniteFloat(v[i])) {
            error = TypeError(what, v);
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}
// True for a type with a static Describe that takes a FieldList of that type; this selects the
// struct codec further down.
template <typename T>
concept Describable = requires(FieldList<T>& f) { T::Describe(f); };
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
}  // namespace detail

template <>
struct FieldCodec<bool> {
    // The integers 0 and 1 count as booleans; 2, 1.0 and "true" are errors that leave out
    // unchanged.
    static std::string Read(const Json& v, bool& out, ReadContext&) {
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1)) out = v.get<int>() == 1;
        else return detail::TypeError("a boolean", v);
        return {};
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // JSON numbers come as unsigned, signed or floating, and each kind is compared with T's limits
    // in its own type. For a uint8_t, 300 fails in the first branch and -1 in the second.
    static std::string Read(const Json& v, T& out, ReadContext&) {
        using Limits = std::numeric_limits<T>;
        // Checked before converting: a value out of T's range converts to garbage or worse.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(Limits::max())) return detail::TypeError("an integer in range", v);
            out = static_cast<T>(v.get<uint64_t>());
        } else if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            // The i > 0 test keeps negative values away from the unsigned comparison. For an
            // int8_t, -5 would otherwise turn into a huge unsigned number and be refused.
            if (i < static_cast<int64_t>(Limits::min()) || (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max())))
                return detail::TypeError("an integer in range", v);
            out = static_cast<T>(i);
        } else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>() &&
                   v.get<double>() >= static_cast<double>(Limits::min()) &&
                   v.get<double>() < static_cast<double>(Limits::max())) {
            // Whole floats are accepted, so 3.0 becomes 3 while 3.5 fails the trunc test. The
            // upper bound is strict because the maximum of a 64-bit type rounds up to a power of
            // two as a double, which no longer fits T.
            out = static_cast<T>(v.get<double>());
        } else {
            return detail::TypeError("an integer", v);
        }
        return {};
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Read(const Json& v, T& out, ReadContext&) {
        if (!v.is_number()) return detail::TypeError("a number", v);
        // The float limit holds for double fields as well, so 1e39 is refused there too.
        if (!detail::IsFiniteFloat(v)) return detail::TypeError("a finite number", v);
        out = v.get<T>();
        return {};
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    // Enums are stored by number, so renumbering the enumerators changes what existing templates
    // mean.
    static std::string Read(const Json& v, T& out, ReadContext&) {
        if (!v.is_number_integer()) return detail::TypeError("an integer (enum value)", v);
        out = static_cast<T>(v.get<int>());
        return {};
    }
    static Json Write(const T& v, WriteContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
    static std::string Read(const Json& v, std::string& out, ReadContext&) {
        if (!v.is_string()) return detail::TypeError("a string", v);
        out = v.get<std::string>();
        return {};
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static std::string Read(const Json& v, Vec2& out, ReadContext&) {
        std::string e;
        float f[2];
        // f is scratch space, so a failed read leaves out as it was. The other vector codecs do
        // the same.
        if (!detail::ReadFloats(v, f, 2, e, "[x, y]")) return e;
        out = {f[0], f[1]};
        return {};
    }
    static Json Write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static std::string Read(const Json& v, Vec3& out, ReadContext&) {
        std::string e;
        float f[3];
        if (!detail::ReadFloats(v, f, 3, e, "[x, y, z]")) return e;
        out = {f[0], f[1], f[2]};
        return {};
    }
    static Json Write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vec4> {
    static std::string Read(const Json& v, Vec4& out, ReadContext&) {
        std::string e;
        float f[4];
        if (!detail::ReadFloats(v, f, 4, e, "[x, y, z, w]")) return e;
        out = {f[0], f[1], f[2], f[3]};
        return {};
    }
    static Json Write(const Vec4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string Read(const Json& v, Quat& out, ReadContext&) {
        std::string e;
        float f[3];
        if (!detail::ReadFloats(v, f, 3, e, "[x, y, z] degrees")) return e;
        out = Quat::Euler(f[0], f[1], f[2]);
        return {};
    }
    // The field holds a quaternion and the angles are computed from it, so they can differ from
    // the ones in the file and still describe the same rotation.
    static Json Write(const Quat& q, WriteContext&) {
        Vec3 d = q.EulerAngles();
        return Json::array({d.x, d.y, d.z});
    }
};

/// Colours: "#RRGGBB", "#RRGGBBAA", or [r, g, b] / [r, g, b, a] in 0..1.
template <>
struct FieldCodec<Color> {
    static std::string Read(const Json& v, Color& out, ReadContext&) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
                // std::stoul throws when there is no digit to convert, as in "#zzzzzz"; the empty
                // handler then falls through to the error below.
                try {
                    // "#FF8000" goes to Hex whole. "#FF800080" is split: the shift by 8 leaves
                    // FF8000, and the low byte 0x80 gives an alpha of 128 / 255, about 0.5.
                    unsigned long n = std::stoul(s.substr(1), nullptr, 16);
                    if (s.size() == 7) out = Color::Hex(static_cast<uint32_t>(n));
                    else out = Color::Hex(static_cast<uint32_t>(n >> 8), static_cast<float>(n & 0xff) / 255.0f);
                    return {};
                } catch (...) {
                }
            }
            return detail::TypeError("a colour \"#RRGGBB\"", v);
        }
        // Starting from ones makes a three-number colour opaque: [0.5, 0, 0] becomes 0.5, 0, 0, 1.
        float f[4] = {1, 1, 1, 1};
        std::string e;
        // Anything other than a three-element array is tried as four numbers, so a value of the
        // wrong type is reported against the [r, g, b, a] form.
        if (v.is_array() && v.size() == 3) {
            if (!detail::ReadFloats(v, f, 3, e, "[r, g, b]")) return e;
        } else if (!detail::ReadFloats(v, f, 4, e, "[r, g, b, a]")) {
            return e;
        }
        out = {f[0], f[1], f[2], f[3]};
        return {};
    }
    static Json Write(const Color& c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<TemplateRef> {
    static std::string Read(const Json& v, TemplateRef& out, ReadContext& ctx) {
        if (v.is_null()) {
            out = {};
            return {};
        }
        std::string error;
        // out is assigned even when the lookup fails, so callers have to go by the returned text.
        out = ctx.ResolveTemplate(v, error);
        return error;
    }
    static Json Write(const TemplateRef& v, WriteContext& ctx) { return ctx.TemplateRefJson(v); }
};

/// References: null, {"ref": "Child/Grandchild"} relative to the template's root ("" is the
/// root), with "index": n for the n-th component of the field's type on that object.
template <typename T>
struct FieldCodec<Handle<T>> {
    // Needs the target object and its components to exist already, so the context must have built
    // the whole tree before the first field is read.
    static std::string Read(const Json& v, Handle<T>& out, ReadContext& ctx) {
        if (v.is_null()) {
            out = {};
            return {};
        }
        std::string error;
        GameObject* g = ctx.ResolveObject(v, error);
        if (!g) return error.empty() ? "reference to nothing: " + JsonForMessage(v) : error;
        if constexpr (std::is_same_v<T, GameObject>) {
            out = g;
        } else {
            // A missing or non-integer index counts as 0, so {"ref": "Wheel"} picks the first
            // match. The index counts only what GetComponents returns for T, not the object's
            // whole component list.
            int index = v.is_object() && v.contains("index") && v["index"].is_number_integer() ? v["index"].get<int>() : 0;
            auto all = g->GetComponents<T>();
            if (index < 0 || index >= static_cast<int>(all.size()))
                return "reference to a missing component on '" + g->Name() + "': " + JsonForMessage(v);
            out = all[static_cast<size_t>(index)];
        }
        return {};
    }
    static Json Write(const Handle<T>& v, WriteContext& ctx) {
        // A handle that no longer yields an object is written as null, which Read turns back into
        // an empty handle.
        T* t = v.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.ObjectRef(t);
        } else {
            GameObject& g = t->GetGameObject();
            Json j = ctx.ObjectRef(&g);
            auto all = g.GetComponents<T>();
            // Index 0 is left out because Read assumes it; the third component of the type gets
            // "index": 2. The is_object test is needed since a context may return something other
            // than an object.
            for (size_t i = 0; i < all.size(); ++i)
                if (all[i] == t && i > 0 && j.is_object()) j["index"] = static_cast<int>(i);
            return j;
        }
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static std::string Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) return detail::TypeError("an array", v);
        // Elements collect in a separate vector, so an error halfway keeps the old contents, and a
        // successful read replaces them instead of appending.
        std::vector<T> result;
        result.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            std::string e = FieldCodec<T>::Read(v[i], item, ctx);
            // An error in the third element reads "[2]: " and then the element's own message.
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return {};
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item, ctx));
        return a;
    }
};

/// Plain structs that describe their fields with `static void Describe(FieldList<T>&)`.
template <detail::Describable T>
struct FieldCodec<T> {
    // Only declared here, because the bodies need the complete FieldList that follows.
    static std::string Read(const Json& v, T& out, ReadContext& ctx);
    static Json Write(const T& v, WriteContext& ctx);
};

/// Builder handed to Describe functions and component registrations.
template <typename T>
class FieldList {
public:
    // B is deduced apart from T because a pointer to an inherited member has the base class in its
    // type; the assertion then refuses members of unrelated classes.
    template <typename V, typename B>
    FieldList& operator()(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>, "field of another class");
        FieldInfo f;
        f.name = std::move(name);
        // obj has to be the address of the T itself, since a cast from void* can't adjust for a
        // base class offset.
        f.read = [member](void* obj, const Json& v, ReadContext& ctx) {
            return FieldCodec<V>::Read(v, static_cast<T*>(obj)->*member, ctx);
        };
        // The lambda keeps its own copy of the name, because f is moved into _fields and this
        // local is gone when the function runs.
        f.write = [member, n = f.name](const void* obj, Json& out, WriteContext& ctx) {
            out[n] = FieldCodec<V>::Write(static_cast<const T*>(obj)->*member, ctx);
        };
        _fields.push_back(std::move(f));
        return *this;
    }
    /// A field reached through a getter and a setter.
    template <typename V>
    FieldList& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [getter, setter](void* obj, const Json& v, ReadContext& ctx) {
            // Starts from the current value, so a struct read from JSON with only some of its keys
            // keeps the others. The setter runs only after a successful read.
            V value = (static_cast<T*>(obj)->*getter)();
            std::string e = FieldCodec<V>::Read(v, value, ctx);
            if (e.empty()) (static_cast<T*>(obj)->*setter)(value);
            return e;
        };
        f.write = [getter, n = f.name](const void* obj, Json& out, WriteContext& ctx) {
            out[n] = FieldCodec<V>::Write((static_cast<const T*>(obj)->*getter)(), ctx);
        };
        _fields.push_back(std::move(f));
        return *this;
    }
    // Returned by mutable reference so that ComponentRegistration can move the list out.
    std::vector<FieldInfo>& Fields() { return _fields; }

private:
    std::vector<FieldInfo> _fields;
};

template <detail::Describable T>
std::string FieldCodec<T>::Read(const Json& v, T& out, ReadContext& ctx) {
    if (!v.is_object()) return detail::TypeError("an object", v);
    // The table is built on the first read of this T and shared by later reads, so Describe must
    // list the same fields whenever it is called.
    static const std::vector<FieldInfo> fields = [] {
        FieldList<T> list;
        T::Describe(list);
        return list.Fields();
    }();
    // The JSON keys drive the loop: a field without a key keeps its value in out, and an unknown
    // key is an error. Fields read before an error stay changed.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == it.key()) f = &fi;
        if (!f) return "unknown field '" + it.key() + "'";
        std::string e = f->read(&out, it.value(), ctx);
        // Prefixes add up with nesting, as in "points: [2]: expected a number".
        if (!e.empty()) return it.key() + ": " + e;
    }
    return {};
}

// Writes each described field, including those that still have their default value.
template <detail::Describable T>
Json FieldCodec<T>::Write(const T& v, WriteContext& ctx) {
    FieldList<T> list;
    T::Describe(list);
    Json out = Json::object();
    for (const auto& f : list.Fields()) f.write(&v, out, ctx);
    return out;
}

/// Registers a component type once, from a static object in the component's .cpp file:
///     static const ComponentRegistration<Ball> kBall("Ball", [](FieldList<Ball>& f) { f("size", &Ball::size); });
template <typename T>
class ComponentRegistration {
public:
    // Without a describe function the type has no fields, and a template that sets one on it is
    // refused as having an unknown field.
    ComponentRegistration(std::string name, void (*describe)(FieldList<T>&) = nullptr) {
        ComponentType type;
        type.name = std::move(name);
        type.type = std::type_index(typeid(T));
        // Both hook values are derived from T, which is known here; the caller of create receives
        // a plain Component pointer.
        type.create = [] {
            auto c = std::make_unique<T>();
            c->_contactHooks = Component::template ContactHooksOf<T>();
            c->_frameHooks = Component::template FrameHooksOf<T>();
            return std::unique_ptr<Component>(std::move(c));
        };
        if (describe) {
            FieldList<T> list;
            describe(list);
            type.fields = std::move(list.Fields());
        }
        // With a static registration object this runs during static initialization, whose order
        // across .cpp files is not fixed, so a registration can't count on another type being
        // there.
        ComponentRegistry::Add(std::move(type));
    }
};

}  // namespace df
