#include "app/store_command.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/progress_store.hpp"

namespace kw::app {
namespace {

// The command reports a refused write itself, as its exit code and one line; the store's
// "trying again later" line would promise what a command that ends cannot do.
class SilenceLog {
public:
    SilenceLog() : previous_(engine::Log::stream()) { engine::Log::set_stream(nullptr); }
    ~SilenceLog() { engine::Log::set_stream(previous_); }
    SilenceLog(const SilenceLog&) = delete;
    SilenceLog& operator=(const SilenceLog&) = delete;

private:
    std::ostream* previous_;
};

}  // namespace

int run_store_command(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file =
        options.save ? std::filesystem::path(*options.save) : engine::ProgressStore::default_path();
    try {
        if (options.command == Command::StoreSet) {
            engine::ProgressStore store(file);
            const SilenceLog silence;
            if (!store.set_int(options.store_key, options.store_value)) {
                err << "kestrelwatch: Progress store " << file.string() << ": cannot save \""
                    << options.store_key << "\": " << store.unsaved_reason() << '\n';
                return 1;
            }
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
        // Keys and texts are bytes as far as the file goes; what is not UTF-8 prints as U+FFFD.
        out << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        return 0;
    } catch (const engine::StoreError& e) {
        err << "kestrelwatch: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace kw::app
