#include "game_engine.hpp"

#include "app/game_setup.hpp"
#include "platform/engine/core/log.hpp"
#include "scratch.hpp"

namespace kw::fuzz {

engine::Engine& game_engine() {
    static const std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::set_stream(nullptr);
        return app::make_engine(1, scratch_folder() / "save" / "progress.db");
    }();
    return *engine;
}

}  // namespace kw::fuzz
