#pragma once

#include <string_view>

namespace kw::engine {

struct TypeInfo;
struct FieldInfo;

// The component type and float field that a curve target "Type.field" names.
struct CurveTarget {
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
};

// Looks the target up in the type registry. Throws FieldError naming what is missing: the dot,
// the type, the field, or a field that is not a float.
CurveTarget resolve_curve_target(std::string_view target);

}  // namespace kw::engine
