#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>

#include "app/game_setup.hpp"
#include "autopilot/vantage.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/random.hpp"
#include "platform/framework/player_rig.hpp"
#include "state/flags.hpp"

namespace kw::autopilot {
namespace {

// A 10 m square roof 5 m up, a parapet along its east edge and a hut in its north-west
// quarter; the player stands in its middle. Each place keeps the body (0.4 m round) on the roof.
TEST(Vantage, EveryNextPlaceIsOnTheSameRoofClearOfItsEdgesAndTheHut) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_vantage";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    state::reset_flags();
    auto game = app::make_engine(1, dir / "progress.db");
    game->load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/autopilot/Roof.json");
    for (int i = 0; i < 30; ++i)
        game->frame(1.0f / 60.0f);
    engine::GameObject* body = framework::player_rig(*game).body();
    ASSERT_NE(body, nullptr);

    engine::Random random(7);
    std::vector<glm::vec3> visited;
    glm::vec3 farthest{0.0f};
    for (int pick = 0; pick < 24; ++pick) {
        const auto next = next_vantage(*game, *body, visited, random);
        ASSERT_TRUE(next.has_value());
        SCOPED_TRACE(::testing::Message()
                     << "pick " << pick << " at " << next->x << ", " << next->z);
        EXPECT_LT(std::abs(next->x), 5.0f - 0.4f) << "off the roof or into the parapet";
        EXPECT_LT(std::abs(next->z), 5.0f - 0.4f) << "off the roof";
        EXPECT_FALSE(next->x < -1.5f && next->z < -1.5f) << "inside the hut";
        EXPECT_NEAR(next->y, body->transform().position().y, 0.01f);
        if (glm::length(*next) > glm::length(farthest))
            farthest = *next;
        visited.push_back(*next);
    }
    EXPECT_GT(glm::length(farthest), 3.0f) << "the walks go out toward the edges";
}

}  // namespace
}  // namespace kw::autopilot
