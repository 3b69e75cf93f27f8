#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/prefab.hpp"

namespace kw::engine {

class Engine;

// A field value that does not fit its field; the loader adds file, object and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference field waiting for the whole scene to exist.
struct Fixup {
    std::string path;
    GameObject* local_root;  // what "./" paths start from
    std::string object_path;
    std::string field;
    // Throws FieldError when the object found does not fit (no such component).
    std::function<void(GameObject*)> apply;
};

// A template named by a field, and where.
struct PrefabUse {
    Prefab prefab;
    std::string object_path;
    std::string field;
};

struct LoadContext {
    Engine* engine = nullptr;
    GameObject* local_root = nullptr;  // root of the tree being read
    std::string object_path;           // of the object being read
    std::string field;                 // being read
    std::vector<Fixup> fixups;
    std::vector<PrefabUse> prefab_uses;  // checked when a scene loads

    void defer(std::string path, std::function<void(GameObject*)> apply) {
        fixups.push_back(Fixup{std::move(path), local_root, object_path, field, std::move(apply)});
    }
};

// Writing a live object back to JSON (spawning copies of scene objects). References into the
// subtree of `root` are written relative to it ("./Child"), so copies point into themselves.
struct SaveContext {
    const GameObject* root = nullptr;
    std::string path_of(const GameObject* target) const;
};

template <typename T, typename = void>
struct FieldCodec;

namespace detail {
inline const char* json_kind(const nlohmann::json& j) {
    return j.type_name();
}
[[noreturn]] inline void wrong(const char* expected, const nlohmann::json& j) {
    throw FieldError(std::string("expected ") + expected + ", got " + json_kind(j));
}
// Integers beyond the field's type would wrap around silently.
template <typename T>
T integer_in_range(const nlohmann::json& j) {
    const bool fits =
        j.is_number_unsigned()
            ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
            : std::in_range<T>(j.get<std::int64_t>());
    if (!fits) {
        throw FieldError("number out of range '" + j.dump() + "' (" +
                         std::to_string(std::numeric_limits<T>::min()) + " to " +
                         std::to_string(std::numeric_limits<T>::max()) + ")");
    }
    return j.get<T>();
}
// Numbers beyond the field's type would read as infinite.
template <typename T>
T number_in_range(const nlohmann::json& j) {
    const double d = j.get<double>();
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
        throw FieldError("number out of range '" + j.dump() + "'");
    return static_cast<T>(d);
}
template <int N>
glm::vec<N, float> read_floats(const nlohmann::json& j, const char* expected, int min_size) {
    if (!j.is_array() || static_cast<int>(j.size()) < min_size || static_cast<int>(j.size()) > N) {
        wrong(expected, j);
    }
    glm::vec<N, float> v(1.0f);
    for (int i = 0; i < static_cast<int>(j.size()); ++i) {
        if (!j[i].is_number())
            wrong(expected, j);
        v[i] = number_in_range<float>(j[i]);
    }
    return v;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void read(const nlohmann::json& j, bool& v, LoadContext&) {
        if (!j.is_boolean())
            detail::wrong("a boolean", j);
        v = j.get<bool>();
    }
    static nlohmann::json write(bool v, SaveContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const nlohmann::json& j, T& v, LoadContext&) {
        if (!j.is_number_integer())
            detail::wrong("an integer", j);
        v = detail::integer_in_range<T>(j);
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(const nlohmann::json& j, T& v, LoadContext&) {
        if (!j.is_number_integer())
            detail::wrong("an integer", j);
        v = static_cast<T>(detail::integer_in_range<int>(j));
    }
    static nlohmann::json write(T v, SaveContext&) { return static_cast<int>(v); }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const nlohmann::json& j, T& v, LoadContext&) {
        if (!j.is_number())
            detail::wrong("a number", j);
        v = detail::number_in_range<T>(j);
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void read(const nlohmann::json& j, std::string& v, LoadContext&) {
        if (!j.is_string())
            detail::wrong("a string", j);
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<glm::vec2> {
    static void read(const nlohmann::json& j, glm::vec2& v, LoadContext&) {
        v = detail::read_floats<2>(j, "[x, y]", 2);
    }
    static nlohmann::json write(glm::vec2 v, SaveContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<glm::vec3> {
    static void read(const nlohmann::json& j, glm::vec3& v, LoadContext&) {
        v = detail::read_floats<3>(j, "[x, y, z]", 3);
    }
    static nlohmann::json write(glm::vec3 v, SaveContext&) { return {v.x, v.y, v.z}; }
};

// Colours: [r, g, b] or [r, g, b, a], 0..1.
template <>
struct FieldCodec<glm::vec4> {
    static void read(const nlohmann::json& j, glm::vec4& v, LoadContext&) {
        v = detail::read_floats<4>(j, "[r, g, b] or [r, g, b, a]", 3);
    }
    static nlohmann::json write(glm::vec4 v, SaveContext&) { return {v.x, v.y, v.z, v.w}; }
};

// Rotations as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static void read(const nlohmann::json& j, glm::quat& v, LoadContext&);
    static nlohmann::json write(glm::quat v, SaveContext&);
};

template <>
struct FieldCodec<Prefab> {
    static void read(const nlohmann::json& j, Prefab& v, LoadContext& ctx);
    static nlohmann::json write(const Prefab& v, SaveContext&);
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(const nlohmann::json& j, Ref<GameObject>& v, LoadContext& ctx);
    static nlohmann::json write(const Ref<GameObject>& v, SaveContext& ctx);
};

// A component reference names the object; the component is the first of the field's type on
// it.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
        v = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string())
            detail::wrong("an object path or null", j);
        Ref<T>* target = &v;
        ctx.defer(j.get<std::string>(), [target](GameObject* o) {
            T* c = o->get_component<T>();
            if (c == nullptr)
                throw FieldError("the object has no component of the field's type");
            *target = c;
        });
    }
    static nlohmann::json write(const Ref<T>& v, SaveContext& ctx) {
        if (!v)
            return nullptr;
        return ctx.path_of(&v->game_object());
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void read(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array())
            detail::wrong("an array", j);
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::read(j[i], v[i], ctx);
    }
    static nlohmann::json write(const std::vector<T>& v, SaveContext& ctx) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& item : v)
            out.push_back(FieldCodec<T>::write(item, ctx));
        return out;
    }
};

}  // namespace kw::engine
