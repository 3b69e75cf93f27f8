#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;

class Starter : public Component {
public:
    std::string label;
    std::function<void()> on_start;

protected:
    void start() override {
        note(label + ".start");
        if (on_start)
            on_start();
    }
};

class StartPass : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Starter& add(const std::string& label, bool enabled) {
        auto& s = engine.create_object(label).add_component<Starter>();
        s.label = label;
        s.set_enabled(enabled);
        return s;
    }
    Engine engine;
};

// Starts go in creation order: one enabled by a Start starts in the same pass when it was
// created later, else in the next frame; one enabled and disabled again before the pass, or
// marked for destruction, does not start.
TEST_F(StartPass, KeepsCreationOrderForComponentsEnabledBeforeAndDuringThePass) {
    Starter& a = add("a", true);
    Starter& b = add("b", false);
    Starter& c = add("c", false);
    Starter& d = add("d", true);
    Starter& e = add("e", false);
    Starter& f = add("f", true);
    a.on_start = [&] { c.set_enabled(true); };
    d.on_start = [&] { b.set_enabled(true); };
    e.set_enabled(true);
    e.set_enabled(false);
    engine.destroy(f);
    engine.frame(kFrame);
    note("frame");
    e.set_enabled(true);
    engine.frame(kFrame);
    note("frame");
    e.set_enabled(false);
    e.set_enabled(true);
    engine.frame(kFrame);
    EXPECT_THAT(journal(), ElementsAre("a.start", "c.start", "d.start", "frame", "b.start",
                                       "e.start", "frame"));
}

TEST_F(StartPass, ComponentsOfAnObjectActivatedByAStartFollowTheSameOrder) {
    GameObject& root = engine.create_object("root");
    root.set_active(false);
    GameObject& child = engine.create_object("child", &root);
    auto& before = child.add_component<Starter>();
    before.label = "before";
    Starter& late = add("late", true);
    auto& after = child.add_component<Starter>();
    after.label = "after";
    late.on_start = [&] { root.set_active(true); };
    engine.frame(kFrame);
    note("frame");
    engine.frame(kFrame);
    EXPECT_THAT(journal(), ElementsAre("late.start", "after.start", "frame", "before.start"));
}

}  // namespace
}  // namespace kw::engine::testing
