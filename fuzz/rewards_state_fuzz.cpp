// The rewards package's state file: the bytes read as the state a package starts on, then both
// rewards asked about and claimed, as the menu's reward views do.
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "scratch.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kw::engine::Log::set_stream(nullptr);
    const auto file = kw::fuzz::write_input("rewards.json", data, size);
    // A fixed clock: the same input claims the same rewards.
    const std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2027} / 1 / 2} + std::chrono::hours{12};
    {
        // A fresh store each time: a daily claim is recorded there too.
        kw::engine::ProgressStore store(kw::fuzz::scratch_folder() / "progress.db");
        kw::sdk::RewardsPackage rewards(store, file, kw::sdk::RewardsPackage::default_config(),
                                        [now] { return now; });
        static_cast<void>(rewards.daily().claimable_day());
        static_cast<void>(rewards.timed().seconds_left());
        static_cast<void>(rewards.daily().claim());
        static_cast<void>(rewards.timed().claim());
        rewards.end_of_frame();
    }
    kw::fuzz::clear_scratch();
    return 0;
}
