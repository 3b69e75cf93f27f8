#pragma once

#include <utility>

#include "platform/engine/core/system.hpp"

namespace kw::engine {

class Engine;

// Carries out the UI clicks of the input snapshot: in frame step 6 it presses each path of
// input().ui_clicks(), in click order, with press_button. Handlers thus run after every
// Update of the frame that saw the click and before LateUpdate; a scene load they request
// happens at the end of that frame.
class UiSystem : public System {
public:
    // `engine` must outlive the system (the engine owns it).
    explicit UiSystem(Engine& engine) : engine_(&engine) {}

    void frame_step(float dt) override;

    // A button asked for the options overlay; the window takes the request and shows it.
    void request_options() { options_requested_ = true; }
    bool take_options_request() { return std::exchange(options_requested_, false); }

private:
    Engine* engine_;
    bool options_requested_ = false;
};

}  // namespace kw::engine
