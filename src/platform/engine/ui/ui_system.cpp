#include "platform/engine/ui/ui_system.hpp"

#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/button.hpp"

namespace kw::engine {

void UiSystem::frame_step(float) {
    // A handler may click further buttons; those wait for the next frame.
    const std::vector<std::string> clicks = engine_->input().ui_clicks();
    for (const std::string& path : clicks)
        press_button(*engine_, path);
}

}  // namespace kw::engine
