/*
 * Checks what the bot's sight reports in the loaded yard: who is visible, who is hidden, and
 * whether the head is open to aim at. The tests turn the player with face() and read the result
 * through seen(), whose names are sorted so that the order of the sightings doesn't matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>

#include "autopilot/sight.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/player_rig.hpp"
#include "state/flags.hpp"
#include "yard.hpp"

namespace kw::autopilot {
namespace {

// The yard of the autoplay fixture: the Rifleman stands in the open ahead of the start, the
// Sentry behind a shed ahead, and the Rear behind a wall at the player's back.
class YardSight : public ::testing::Test {
protected:
    YardSight() : game(testing::load_yard()) {
        for (int i = 0; i < 30; ++i)
            game->frame(1.0f / 60.0f);
        body = framework::player_rig(*game).body();
    }
    // load_yard() writes the program-wide flags, so they are put back for the next test.
    ~YardSight() override { state::reset_flags(); }

    std::vector<std::string> seen() {
        std::vector<std::string> names;
        for (const Sighting& s : visible_soldiers(*game, *eye_of(*game), body, 200.0f))
            names.push_back(s.soldier->name());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Yaw 0 looks along +z and 90 along +x; a target straight along -z gives 180. The asin needs
    // the unit vector. The frame afterwards lets the eye take up the new view.
    void face(const char* path) {
        const glm::vec3 from = eye_of(*game)->position;
        const glm::vec3 d = glm::normalize(game->find(path)->transform().position() - from);
        body->get_component<framework::MouseLook>()->set_view(glm::degrees(std::atan2(d.x, d.z)),
                                                              glm::degrees(std::asin(d.y)));
        game->frame(1.0f / 60.0f);
    }

    std::unique_ptr<engine::Engine> game;
    engine::GameObject* body = nullptr;
};

TEST_F(YardSight, OnlySoldiersInViewAndNotBehindWallsAreSeen) {
    EXPECT_EQ(seen(), (std::vector<std::string>{"Patrol", "Rifleman"}));

    face("Missions/Mission1/Soldiers/Rear");
    // Rules out a wrong turn: the place is in view, so only the wall can empty the list.
    EXPECT_TRUE(in_view(*eye_of(*game),
                        game->find("Missions/Mission1/Soldiers/Rear")->transform().position()));
    EXPECT_TRUE(seen().empty()) << "the wall hides the Rear";

    face("Missions/Mission1/Soldiers/Sentry");
    const auto names = seen();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Sentry"), 0) << "the shed hides him";
}

TEST_F(YardSight, AHeadInTheOpenIsAimedAtRatherThanTheChest) {
    for (const Sighting& s : visible_soldiers(*game, *eye_of(*game), body, 200.0f)) {
        EXPECT_TRUE(s.head) << s.soldier->name();
        EXPECT_GT(s.distance, 30.0f);
    }
    // Everyone seen stands beyond 30 m, so a 20 m range must find nobody.
    EXPECT_TRUE(visible_soldiers(*game, *eye_of(*game), body, 20.0f).empty())
        << "too far to make out";
}

}  // namespace
}  // namespace kw::autopilot
