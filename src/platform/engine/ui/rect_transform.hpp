#pragma once

#include <glm/glm.hpp>

#include "platform/engine/core/component.hpp"

namespace kw::engine {

// The canvas size UI layouts are written for; the window scales it to its own size.
inline constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

// Where a UI object sits inside its parent's rectangle (scene type "RectTransform"), in
// reference pixels, x right and y down. Anchors and pivot are fractions of the parent's
// rectangle, (0, 0) its top left: the anchors mark a point or a stretched area of the parent,
// `size` is added to the anchored area, and `position` moves the pivot from the anchors'
// reference point. A UI object without one fills its parent.
class RectTransform : public Component {
public:
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 30.0f};

    // Registers the scene type "RectTransform": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

}  // namespace kw::engine
