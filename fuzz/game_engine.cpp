#include "game_engine.hpp"

#include "app/game_setup.hpp"
#include "platform/engine/core/log.hpp"
#include "scratch.hpp"

namespace kw::fuzz {

engine::Engine& game_engine() {
    // Never destroyed: the game's own statics, made after it, are gone before it at exit.
    static engine::Engine* const engine = [] {
        engine::Log::set_stream(nullptr);
        return app::make_engine(1, scratch_folder() / "save" / "progress.db").release();
    }();
    return *engine;
}

}  // namespace kw::fuzz
