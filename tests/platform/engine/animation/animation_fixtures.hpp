/*
 * Gives animation tests two components with plain fields to drive, short builders for curves and
 * clips, and an engine stepped in fixed frames. Curves name their target as text, so the fixture
 * registers the components and their fields before a test builds anything.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animation_module.hpp"
#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine::testing {

// Stand-ins for the components whose fields clips drive (the camera kick amounts).
class Recoil : public Component {
public:
    float amount = 0.0f;
    float yaw = 0.0f;
    int steps = 0;
};

class Sway : public Component {
public:
    float level = 0.0f;
};

// Runs before each test of the fixture against one global registry, so registering the same types
// again has to stay harmless.
inline void register_animation_fixtures() {
    animation_module().register_types();
    TypeRegistry::global()
        .add<Recoil>("Recoil")
        .field("amount", &Recoil::amount)
        .field("yaw", &Recoil::yaw)
        .field("steps", &Recoil::steps);
    TypeRegistry::global().add<Sway>("Sway").field("level", &Sway::level);
}

// Keys are (time, value) pairs and keep the order given; nothing sorts them here.
inline Curve curve(std::string target, std::vector<std::pair<float, float>> keys) {
    Curve c{std::move(target), {}};
    for (auto [t, v] : keys)
        c.keys.push_back(Keyframe{t, v});
    return c;
}

inline AnimationClipEntry clip(std::string name, float length, WrapMode wrap,
                               std::vector<Curve> curves = {}) {
    AnimationClipEntry e;
    e.clip = Clip{std::move(name), length, wrap, std::move(curves)};
    return e;
}

// An engine with the animation system, stepped in frames of 1/8 s so clip times stay exact.
class AnimationScene : public ::testing::Test {
protected:
    // An eighth is a power of two, so adding it up loses nothing in floating point: eight frames
    // make exactly 1 s.
    static constexpr float kStep = 0.125f;

    void SetUp() override {
        register_animation_fixtures();
        engine.add_system(std::make_unique<AnimationSystem>());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kStep);
    }

    Engine engine{EngineConfig{KESTREL_FIXTURE_DIR, 1}};
};

}  // namespace kw::engine::testing
