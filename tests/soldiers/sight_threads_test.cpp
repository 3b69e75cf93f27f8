#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/physics/physics_system.hpp"
#include "soldier_scene.hpp"

namespace kw::soldiers::testing {
namespace {

// A dozen soldiers in a ring round the player in a street with some cover, a third of them
// hunters running in, on `threads` query threads; without forecasts every sight test casts on
// its own, as before batches.
class Skirmish : public SoldierScene {
public:
    Skirmish(unsigned threads, bool forecasts) : forecasts_(forecasts) {
        engine.system<engine::PhysicsSystem>()->world().set_query_threads(threads);
    }
    void TestBody() override {}

    // Every soldier's last sight test and position after each of `count` frames, bit for bit.
    std::string play(int count) {
        street();
        wall({6, 0, 8}, {4, 3, 0.5f});
        wall({-8, 0, -5}, {0.5f, 3, 6});
        player({0, 0, 0});
        bake();
        frames(1);
        auto& physics = *engine.system<engine::PhysicsSystem>();
        std::vector<AI*> squad;
        for (int i = 0; i < 12; ++i) {
            const float angle = 30.0f * static_cast<float>(i);
            const glm::vec3 at{22.0f * std::sin(glm::radians(angle)), 0.0f,
                               22.0f * std::cos(glm::radians(angle))};
            AI& s = soldier("Guard_Rifleman", at, angle + 180.0f,
                            [&](AI& a) { a.huntPlayer = i % 3 == 0; });
            if (!forecasts_)
                physics.remove_cast_forecasts(s);
            squad.push_back(&s);
        }
        std::ostringstream trace;
        trace << std::hexfloat;
        for (int f = 0; f < count; ++f) {
            frames(1);
            for (const AI* s : squad) {
                const glm::vec3 p = s->transform().position();
                trace << s->sightBlocked << s->hits.size() << ' ' << s->targetDistance << ' ' << p.x
                      << ' ' << p.z << ';';
            }
            trace << '\n';
        }
        answered = physics.forecast_answers();
        player_dead = body->get_component<framework::FPSPlayer>()->dead;
        return trace.str();
    }

    std::uint64_t answered = 0;
    bool player_dead = false;

private:
    bool forecasts_;
};

// The soldiers' sight tests are cast in batches on the query threads: the fight goes exactly
// as it goes with every test cast on its own, on one, two and eight threads.
TEST(SightBatches, AFightPlaysTheSameOnAnyNumberOfThreadsAsWithoutBatches) {
    Skirmish alone(1, false);
    const std::string expected = alone.play(300);
    EXPECT_EQ(alone.answered, 0u);
    EXPECT_TRUE(alone.player_dead) << "the soldiers never saw the player";
    for (const unsigned threads : {1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        Skirmish batched(threads, true);
        EXPECT_EQ(batched.play(300), expected);
        EXPECT_GT(batched.answered, 100u) << "the batches answered few sight tests";
    }
}

}  // namespace
}  // namespace kw::soldiers::testing
