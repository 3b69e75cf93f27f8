#include "app/store_command.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/store/progress_store.hpp"

namespace kw::app {

int run_store_command(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file =
        options.save ? std::filesystem::path(*options.save) : engine::ProgressStore::default_path();
    try {
        if (options.command == Command::StoreSet) {
            engine::ProgressStore store(file);
            store.set_int(options.store_key, options.store_value);
            return 0;
        }
        // Looking must not create a store where there was none.
        auto store = engine::ProgressStore::read_existing(file);
        nlohmann::json all = nlohmann::json::object();
        if (store) {
            for (const auto& e : store->entries()) {
                std::visit([&](const auto& v) { all[e.key] = v; }, e.value);
            }
        }
        out << all.dump(2) << '\n';
        return 0;
    } catch (const engine::StoreError& e) {
        err << "kestrelwatch: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace kw::app
