/*
 * Runs the game through a callback, turns the exceptions it catches into messages and exit codes,
 * and then makes a last attempt to save progress.
 */
#include "app/run_report.hpp"

#include <exception>
#include <string>

#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/store/store_system.hpp"

namespace kw::app {

bool save_before_exit(engine::ProgressStore& store, std::ostream& err) {
    if (store.retry_unsaved())
        return true;
    err << "kestrelwatch: warning: could not save";
    // Opens the first key's quote without a comma, giving "a", "b".
    const char* separator = " \"";
    for (const std::string& key : store.unsaved_keys()) {
        err << separator << key << '"';
        separator = ", \"";
    }
    err << " to " << store.path().string() << ": " << store.unsaved_reason() << '\n';
    return false;
}

int run_and_report(std::ostream& err, std::unique_ptr<engine::Engine>& engine,
                   const std::function<int()>& play) {
    int code = 0;
    try {
        code = play();
    } catch (const engine::SceneError& e) {
        err << e.what() << '\n';
        code = 2;
    } catch (const std::exception& e) {
        err << "kestrelwatch: " << e.what() << '\n';
        code = 1;
    }
    // The save is tried before the code is looked at, so it happens after a failed run too, whose
    // own code then stays. A null engine leaves nothing to save.
    if (engine != nullptr && !save_before_exit(engine::progress_store(*engine), err) && code == 0)
        code = 1;
    return code;
}

}  // namespace kw::app
