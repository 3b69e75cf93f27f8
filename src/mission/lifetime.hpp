#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::mission {

// Removes its object a while after it starts (scene type "Lifetime"): short-lived effects such
// as the medic pick-up's flash, so that they do not pile up.
class Lifetime : public engine::Component {
public:
    float seconds = 1.0f;  // game time from Start to removal

    // Destroys the object; scheduled by Start.
    void Expire();

protected:
    void start() override;
};

}  // namespace kw::mission
