#include <functional>
#include <string>

#include "mission_scene.hpp"
#include "platform/framework/fps_player.hpp"

namespace kw::mission::testing {
namespace {

constexpr const char* kAdjustedLine =
    "GameManager: the stored difficulty is not a number from 0.25 (easy) to 0.45 (hard); "
    "playing ";

struct DifficultyCase {
    const char* name;
    std::function<void(engine::ProgressStore&)> store;  // what the save holds
    float hit_points;                                   // after a soldier's 7 damage
    const char* adjusted;  // the value the log line says is played, or nullptr for no line
};

class Difficulty : public MissionScene, public ::testing::WithParamInterface<DifficultyCase> {};

// The set-up reads the stored difficulty once and the player's body takes the soldiers' damage
// scaled by it; `store set` writes integers, which are held to the range.
TEST_P(Difficulty, TheStoredValueScalesTheDamageThePlayerTakes) {
    const DifficultyCase& c = GetParam();
    c.store(store());
    engine::LogCapture log;
    state::flags.levelnum = 3;
    state::flags.deathcount = KillTarget(3);
    game->load_scene_now("MissionFixture");
    auto& body = object("FPS Player").add_component<framework::FPSPlayer>();
    game->frame(kStep);

    body.apply_damage(7.0f);
    // Medium must not move a single bit.
    EXPECT_EQ(body.hit_points, c.hit_points);
    if (c.adjusted == nullptr) {
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("stored difficulty"), std::string::npos) << line;
    } else {
        EXPECT_TRUE(log.contains(std::string(kAdjustedLine) + c.adjusted));
    }
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, Difficulty,
    ::testing::Values(
        DifficultyCase{"Absent", [](engine::ProgressStore&) {}, 93.0f, nullptr},
        DifficultyCase{"Medium", [](engine::ProgressStore& s) { s.set_float("damage", 0.35); },
                       93.0f, nullptr},
        DifficultyCase{"Easy", [](engine::ProgressStore& s) { s.set_float("damage", 0.25); },
                       100.0f - static_cast<float>(0.25 / 0.35) * 7.0f, nullptr},
        DifficultyCase{"Hard", [](engine::ProgressStore& s) { s.set_float("damage", 0.45); },
                       100.0f - static_cast<float>(0.45 / 0.35) * 7.0f, nullptr},
        DifficultyCase{"Between", [](engine::ProgressStore& s) { s.set_float("damage", 0.3); },
                       100.0f - static_cast<float>(0.3 / 0.35) * 7.0f, nullptr},
        DifficultyCase{"IntegerAboveIsHard",
                       [](engine::ProgressStore& s) { s.set_int("damage", 1); },
                       100.0f - static_cast<float>(0.45 / 0.35) * 7.0f, "0.45"},
        DifficultyCase{"IntegerBelowIsEasy",
                       [](engine::ProgressStore& s) { s.set_int("damage", 0); },
                       100.0f - static_cast<float>(0.25 / 0.35) * 7.0f, "0.25"},
        DifficultyCase{"TextIsMedium",
                       [](engine::ProgressStore& s) { s.set_string("damage", "hard"); }, 93.0f,
                       "0.35"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kw::mission::testing
