#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/store/progress_store.hpp"

namespace kw::app {

// Tries a last time to save what the store holds unsaved; if that fails, writes one warning line
// naming every unsaved key to `err` and returns false. Every way out of the game ends with it.
bool save_before_exit(engine::ProgressStore& store, std::ostream& err);

// Runs `play`, which makes the run's engine in `engine` and returns its exit code; reports on
// `err` what escapes it (2 for a scene that cannot be loaded, 1 for anything else) and then
// saves what the store still holds, 1 when that fails after a good run.
int run_and_report(std::ostream& err, std::unique_ptr<engine::Engine>& engine,
                   const std::function<int()>& play);

}  // namespace kw::app
