/*
 * Publishes the layout fields of a UI object under their scene names; the UI layout code reads
 * them to compute its window rectangle.
 */
#include "platform/engine/ui/rect_transform.hpp"

#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

void RectTransform::register_type(TypeRegistry& types) {
    types.add<RectTransform>("RectTransform")
        .field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("position", &RectTransform::position)
        .field("size", &RectTransform::size);
}

}  // namespace kw::engine
