#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_scene.hpp"

namespace kw::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CastForecasts : public PhysicsScene {};

// A batch of forecasts answers the cast it foresaw while the world is as the batch saw it; a
// cast it did not foresee, one after a wall moved since and one of a collider going all get what
// a cast of their own finds.
TEST_F(CastForecasts, AnswerOnlyWhatTheyForesawOnTheWorldTheySaw) {
    BoxCollider& wall = box("Wall", {0, 1, 10}, {4, 2, 0.5f});
    BoxCollider& far = box("Far", {0, 1, 20}, {4, 2, 0.5f});
    BoxCollider& owner = box("Post", {50, 1, 50}, {1, 2, 1});
    const CastQuery ahead{{0, 1, 0}, {0, 0, 1}, 30.0f, 0.2f};
    const auto unforeseen = [&] { return names(physics->raycast_all({0, 1, 0}, {0, 0, 1}, 15)); };
    int asked = 0;
    physics->add_cast_forecast(owner, [&] {
        ++asked;
        return std::optional(ahead);
    });

    run(1);
    EXPECT_THAT(names(physics->cast_all(ahead)), ElementsAre("Wall", "Far"));
    EXPECT_THAT(unforeseen(), ElementsAre("Wall"));
    EXPECT_EQ(physics->forecast_answers(), 1u);
    wall.transform().set_position({10, 1, 10});
    physics->sync_transforms();
    EXPECT_THAT(names(physics->cast_all(ahead)), ElementsAre("Far"));
    EXPECT_EQ(physics->forecast_answers(), 1u);
    EXPECT_EQ(asked, 1) << "one batch a frame once it has answered";

    // A world changed before the batch answered anything: the forecasts are asked again.
    run(1);
    EXPECT_THAT(unforeseen(), IsEmpty());
    wall.transform().set_position({0, 1, 10});
    physics->sync_transforms();
    EXPECT_THAT(names(physics->cast_all(ahead)), ElementsAre("Wall", "Far"));
    EXPECT_EQ(physics->forecast_answers(), 2u);
    EXPECT_EQ(asked, 3);

    run(1);
    engine.destroy(far);
    EXPECT_THAT(names(physics->cast_all(ahead)), ElementsAre("Wall"));
    EXPECT_EQ(physics->forecast_answers(), 3u);

    // Forecasts of a disabled owner are not asked, nor those taken back.
    run(1);
    owner.game_object().set_active(false);
    unforeseen();
    EXPECT_EQ(asked, 4);
    owner.game_object().set_active(true);
    physics->remove_cast_forecasts(owner);
    run(1);
    unforeseen();
    EXPECT_EQ(asked, 4);
}

}  // namespace
}  // namespace kw::engine::test
