// The push service's notification log: the bytes read as the log a service starts on, which
// then delivers what was waiting in it at the first frame end after initialisation.
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/sdk/push_service.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kw::engine::Log::set_stream(nullptr);
    const auto file = kw::fuzz::write_input("notifications.log", data, size);
    kw::engine::Engine engine;
    kw::sdk::PushService::Options options;
    // A fixed clock: the same input delivers the same notifications.
    options.start = std::chrono::sys_days{std::chrono::year{2027} / 1 / 2};
    auto& push = engine.add_system(std::make_unique<kw::sdk::PushService>(engine, file, options));
    push.start_init("fuzz").end_init();
    engine.frame(1.0f / 60.0f);
    kw::fuzz::clear_scratch();
    return 0;
}
