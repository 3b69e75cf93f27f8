#include "app/game_setup.hpp"

#include "app/demo_components.hpp"

namespace kw::app {

void register_all_types() {
    register_demo_types();
}

std::unique_ptr<engine::Engine> make_engine(std::uint64_t seed) {
    register_all_types();
    return std::make_unique<engine::Engine>(engine::EngineConfig{KESTREL_ASSET_DIR, seed});
}

}  // namespace kw::app
