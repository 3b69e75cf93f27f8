#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.hpp"

namespace kw::engine::test {
namespace {

using ::testing::ElementsAre;

// Queues one sight line a frame and writes what blocked it when the answer comes.
class Looker : public Component {
public:
    glm::vec3 to{0.0f};
    std::vector<std::string>* log = nullptr;

protected:
    void late_update() override {
        auto* physics = engine().system<PhysicsSystem>();
        physics->queue_linecast(*this, {transform().position(), to},
                                [this](const std::optional<RaycastHit>& hit) {
                                    log->push_back(game_object().name() + ":" +
                                                   (hit ? hit->game_object->name() : "clear"));
                                });
    }
};

// Destroys the named objects in its LateUpdate, after the lookers before it have queued.
class Wrecker : public Component {
public:
    std::vector<std::string> targets;

protected:
    void late_update() override {
        for (const std::string& name : targets)
            engine().destroy(*engine().find(name));
        targets.clear();
    }
};

TEST_F(PhysicsScene, QueuedLinecastsAreAnsweredAtTheEndOfTheFrameInTheOrderQueued) {
    box("Near", {0, 1, 5}, {2, 2, 1});
    box("Far", {0, 1, 10}, {2, 2, 1});
    std::vector<std::string> log;
    auto looker = [&](const std::string& name, glm::vec3 from, glm::vec3 to) {
        Looker& l = make<Looker>(name, from);
        l.to = to;
        l.log = &log;
    };
    looker("Blocked", {0, 1, 0}, {0, 1, 20});
    looker("Open", {5, 1, 0}, {5, 1, 20});
    looker("Doomed", {0, 1, 20}, {0, 1, 0});
    Wrecker& wrecker = make<Wrecker>("Wrecker", {0, 50, 0});

    run(1);
    EXPECT_THAT(log, ElementsAre("Blocked:Near", "Open:clear", "Doomed:Far"));

    // Destroyed after the lines were queued: the dead looker hears nothing and a wall going
    // away at the end of the frame no longer blocks, as for a linecast made then.
    log.clear();
    wrecker.targets = {"Doomed", "Near"};
    run(1);
    EXPECT_THAT(log, ElementsAre("Blocked:Far", "Open:clear"));
}

TEST_F(PhysicsScene, LinecastsOfASpanMatchSingleLinecasts) {
    floor();
    box("Wall", {0, 1, 5}, {4, 2, 1});
    GameObject& mover = engine.create_object("Crate");
    mover.transform().set_position({0, 1, 8});
    mover.add_component<BoxCollider>();
    mover.add_component<Rigidbody>().is_kinematic = true;
    run(1);
    const std::vector<Linecast> lines = {
        {{0, 1, 0}, {0, 1, 20}}, {{0, 3, 0}, {0, 1, 20}},
        {{0, 1, 7}, {0, 1, 20}}, {{0, 1, 7}, {0, 1, 20}, layer_mask(1)},
        {{0, 1, 0}, {0, 1, 0}},  {{0, 0.5f, 0}, {0, -0.5f, 0}}};
    std::vector<std::optional<RaycastHit>> batch(lines.size());
    physics->linecasts(lines, batch);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto single = physics->linecast(lines[i].from, lines[i].to, lines[i].mask);
        ASSERT_EQ(batch[i].has_value(), single.has_value()) << i;
        if (single) {
            EXPECT_EQ(batch[i]->collider, single->collider) << i;
            EXPECT_EQ(batch[i]->distance, single->distance) << i;
            EXPECT_EQ(batch[i]->rigidbody, single->rigidbody) << i;
        }
    }
    EXPECT_EQ(batch[0]->game_object->name(), "Wall");
    EXPECT_EQ(batch[2]->game_object->name(), "Crate");
    EXPECT_EQ(batch[5]->game_object->name(), "Floor");
}

}  // namespace
}  // namespace kw::engine::test
