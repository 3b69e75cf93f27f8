/*
 * Turns a "Type.field" text into registry pointers, checking the shape first, then the type, the
 * field and its kind, so the error names the first thing that fails.
 */
#include "platform/engine/animation/curve_target.hpp"

#include <string>

#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

CurveTarget resolve_curve_target(std::string_view target) {
    const std::string text(target);
    const auto dot = target.find('.');
    // Rejects a missing dot and an empty part on either side. The split is at the first dot, so
    // "A.b.c" asks type A for a field "b.c".
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == target.size())
        throw FieldError("curve target '" + text + "' is not \"Type.field\"");
    const std::string type_name(target.substr(0, dot));
    const std::string field_name(target.substr(dot + 1));
    const TypeInfo* type = TypeRegistry::global().find(type_name);
    if (type == nullptr)
        throw FieldError("curve target '" + text + "': no component type '" + type_name + "'");
    const FieldInfo* field = type->field(field_name);
    if (field == nullptr)
        throw FieldError("curve target '" + text + "': " + type_name + " has no field '" +
                         field_name + "'");
    // The table has no field types, so a fresh instance shows whether the field holds a float.
    const auto sample = type->create();
    SaveContext save;
    // The field is judged by how its default value is written out; an integer or a bool is
    // refused.
    if (!field->write(*sample, save).is_number_float())
        throw FieldError("curve target '" + text + "': the field is not a float");
    return CurveTarget{type, field};
}

}  // namespace kw::engine
