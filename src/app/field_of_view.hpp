#pragma once

#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Camera;
class Engine;
}  // namespace kw::engine

namespace kw::app {

// The options' field of view: given to each new view camera before its scene starts, and a
// change made while playing goes to the sights, which ease the camera to it.
class FieldOfView {
public:
    void apply(engine::Engine& engine, float degrees);

private:
    engine::Ref<engine::Camera> last_;
    float degrees_ = 0.0f;
};

}  // namespace kw::app
