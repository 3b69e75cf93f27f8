#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/field_codec.hpp"

namespace kw::player {

// Overrides the drawing order of its object's shared materials at start (scene type
// "SetRenderQueue"). The change reaches every renderer sharing those materials.
class SetRenderQueue : public engine::Component {
public:
    int queue = 1;  // render queue of the first shared material
    // Render queues by shared-material index; unset (null in scene files) skips the override,
    // while an empty list still applies `queue`.
    std::optional<std::vector<int>> queues;

    // Registers the scene type "SetRenderQueue": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
};

}  // namespace kw::player

namespace kw::engine {

// null, or an array of integers.
template <>
struct FieldCodec<std::optional<std::vector<int>>> {
    static void read(const nlohmann::json& j, std::optional<std::vector<int>>& v, LoadContext& ctx);
    static nlohmann::json write(const std::optional<std::vector<int>>& v, SaveContext& ctx);
};

}  // namespace kw::engine
