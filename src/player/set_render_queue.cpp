/*
 * Writes render queue numbers into shared materials once at start, and gives the optional integer
 * list its scene-file form, in which null and an empty array stay distinct.
 */
#include "player/set_render_queue.hpp"

#include <algorithm>

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/shape_renderer.hpp"

namespace kw::player {

void SetRenderQueue::start() {
    auto* renderer = get_component<engine::ShapeRenderer>();
    if (renderer == nullptr || renderer->shared_material() == nullptr || !queues)
        return;
    renderer->shared_material()->render_queue = queue;
    const auto& materials = renderer->shared_materials();
    // The shorter list sets the bound, so surplus entries are ignored. With queue 1, queues {5, 7}
    // and three materials, the first goes from 1 to 5, the second becomes 7 and the third keeps
    // its own value.
    const std::size_t n = std::min(queues->size(), materials.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (materials[i] != nullptr)
            materials[i]->render_queue = (*queues)[i];
    }
}

void SetRenderQueue::register_type(engine::TypeRegistry& types) {
    types.add<SetRenderQueue>("SetRenderQueue")
        .field("queue", &SetRenderQueue::queue)
        .field("queues", &SetRenderQueue::queues);
}

}  // namespace kw::player

namespace kw::engine {

void FieldCodec<std::optional<std::vector<int>>>::read(const nlohmann::json& j,
                                                       std::optional<std::vector<int>>& v,
                                                       LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_array())
        throw FieldError(std::string("expected an array of integers or null, got ") +
                         j.type_name());
    // Elements are read into a local list first, so an exception from a bad element leaves v as it
    // was.
    std::vector<int> values;
    FieldCodec<std::vector<int>>::read(j, values, ctx);
    v = std::move(values);
}

nlohmann::json FieldCodec<std::optional<std::vector<int>>>::write(
    const std::optional<std::vector<int>>& v, SaveContext& ctx) {
    // A null pointer converts to JSON null, which read turns back into an unset value.
    if (!v)
        return nullptr;
    return FieldCodec<std::vector<int>>::write(*v, ctx);
}

}  // namespace kw::engine
