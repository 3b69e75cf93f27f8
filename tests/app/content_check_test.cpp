/*
 * Loads the shipped mission scene through the program's own engine and checks that its levels can
 * be played as laid out. A LoadedLevel sets the global flags, loads the scene, runs one frame and
 * keeps pointers to the navigation and physics systems, which answer its questions about reach and
 * sight. The mission test runs once per level, the street test once per city and the arena test
 * once for the wave mode. Level and kill count must be in the flags before the load, and those
 * flags are shared by the whole process, so LoadedLevel resets them at both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "mission/combat_fields.hpp"
#include "mission/kill_target.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "soldiers/ai.hpp"
#include "state/flags.hpp"

namespace kw::app {
namespace {

using state::flags;

// The loops below count frames of this length: 120 of them are 2 seconds of game time, 30 are half
// a second.
constexpr float kStep = 1.0f / 60.0f;
// Lies outside the 1 to 20 that the mission tests run through, so the wave mode needs its own
// test.
constexpr int kWaveMode = 22;
// How far a soldier's feet or a path's end may lie from the mesh point found for it.
constexpr float kOnMesh = 0.6f;
// The layer of the cities' boxes.
constexpr int kSceneryLayer = 10;

// One folder per test and level: parameterised suites here load the same levels side by side.
std::filesystem::path scratch_save(const std::string& name) {
    // Parameterised tests carry slashes in both names, as in "Levels/MissionContent" and
    // ".../Level3". They become underscores, or the name would turn into nested folders.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(test.begin(), test.end(), '/', '_');
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("kw_content_" + test + "_" + name);
    // A save left by an earlier run would change what the level starts with, so the folder is
    // emptied before the engine opens the file in it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir / "progress.db";
}

// Ignores height, which the tests check apart from this with tolerances of its own.
float flat_distance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// Walks depth first and tests the given transform itself before its children, so the front of the
// list is the first match from the top. It appends to `out` without clearing it.
void collect(engine::Transform& t, const char* tag, std::vector<engine::GameObject*>& out) {
    if (t.game_object().compare_tag(tag))
        out.push_back(&t.game_object());
    for (engine::Transform* child : t.children())
        collect(*child, tag, out);
}

// The last kill's slow motion needs the soldier's kill camera and its marker, and the player
// reads the soldier's health from the bar over it.
void expect_kill_camera_and_health_bar(engine::GameObject& soldier) {
    SCOPED_TRACE(soldier.path());
    // The marker is found by position, not by name: it has to be the second child, so reordering a
    // soldier's children in the scene breaks this.
    EXPECT_NE(soldier.transform().child(1), nullptr) << "no kill camera marker";
    const auto* damage = soldier.get_component<framework::CharacterDamage>();
    // In a helper, ASSERT leaves only the helper. The calling test goes on to its next check or
    // soldier.
    ASSERT_NE(damage, nullptr);
    const mission::SoldierCombat* combat = mission::SoldierCombat::of(*damage);
    ASSERT_NE(combat, nullptr) << "no SoldierCombat";
    const engine::GameObject* camera = combat->camera.get();
    EXPECT_TRUE(camera != nullptr && camera->get_component<engine::Camera>() != nullptr)
        << "no kill camera";
    const engine::Slider* bar = combat->HealthBar.get();
    // The bar must be a direct child of the soldier; one nested deeper fails here.
    EXPECT_TRUE(bar != nullptr && bar->game_object().transform().parent() == &soldier.transform())
        << "no health bar over the soldier";
}

// The shipped mission scene set up for one level as the menu starts it, one frame in.
struct LoadedLevel {
    // The reset comes first, since it would wipe the level number and kill count set after it.
    // Both must be in place before the scene loads. The physics sync comes last, so that rays cast
    // right after construction meet objects where the first frame left them.
    explicit LoadedLevel(int level) {
        state::reset_flags();
        game = make_engine(1, scratch_save(std::to_string(level)));
        flags.levelnum = level;
        flags.deathcount = mission::KillTarget(level);
        game->load_scene_now("Mission1");
        game->frame(kStep);
        navigation = game->system<engine::NavigationSystem>();
        physics = game->system<engine::PhysicsSystem>();
        physics->sync_transforms();
    }
    // Leaves no level number or raised flag behind for the next test in the same process.
    ~LoadedLevel() { state::reset_flags(); }

    // A missing group gives an empty list and no failure, so callers have to check how many they
    // got.
    std::vector<engine::GameObject*> soldiers(int level) const {
        std::vector<engine::GameObject*> out;
        const std::string path = "Missions/Mission" + std::to_string(level) + "/Soldiers";
        if (engine::GameObject* group = game->find_path(path)) {
            for (engine::Transform* child : group->transform().children())
                out.push_back(&child->game_object());
        }
        return out;
    }
    // The body may stand at the scene's root or under "Player", so both places are tried. Null
    // when it is in neither.
    engine::GameObject* body() const {
        for (const char* path : {"FPS Player", "Player/FPS Player"}) {
            if (engine::GameObject* o = game->find_path(path))
                return o;
        }
        return nullptr;
    }
    // Without a camera this records a failure but returns the origin, so the calling test still
    // runs to its end.
    glm::vec3 eye() const {
        for (const char* path : {"FPS Player/Camera Pivot/Main Camera",
                                 "Player/FPS Player/Camera Pivot/Main Camera"}) {
            if (engine::GameObject* o = game->find_path(path))
                return o->transform().position();
        }
        ADD_FAILURE() << "no player camera";
        return {};
    }
    // Having a path is not enough: its last point must also come within 0.6 of the goal. A path
    // that stops 2 units short counts as not reaching.
    bool reaches(glm::vec3 from, glm::vec3 to) const {
        const auto path = navigation->find_path(from, to);
        return !path.empty() && glm::distance(path.back(), to) < kOnMesh;
    }
    // The distance is taken in all three dimensions, so a mesh point straight below but 0.6 or
    // more away does not count.
    bool on_mesh(glm::vec3 feet) const {
        const auto point = navigation->sample_position(feet, kOnMesh);
        return point && glm::distance(*point, feet) < kOnMesh;
    }
    // Whether the first thing a ray from `eye` to the soldier's head meets is that soldier.
    bool sees(glm::vec3 eye, engine::GameObject& soldier, std::uint32_t mask) const {
        std::vector<engine::GameObject*> heads;
        collect(soldier.transform(), "Head", heads);
        if (heads.empty())
            return false;
        // Aims at the first head found and lets the ray run half a unit beyond it, so that it does
        // not end just short of the head's surface.
        const glm::vec3 to = heads.front()->transform().position();
        const auto hit = physics->raycast(eye, to - eye, glm::distance(eye, to) + 0.5f, mask);
        // The object hit is matched through the AI above it, so any part of the same soldier will
        // do, while another soldier or a wall in front will not. The soldier must have an AI of
        // its own, which the test asserts before it asks.
        return hit && hit->game_object != nullptr &&
               hit->game_object->get_component_in_parent<soldiers::AI>() ==
                   soldier.get_component<soldiers::AI>();
    }

    // Owns the two systems below; their pointers are good only as long as this engine lives.
    std::unique_ptr<engine::Engine> game;
    engine::NavigationSystem* navigation = nullptr;
    engine::PhysicsSystem* physics = nullptr;
};

// The parameter is the level number.
class MissionContent : public ::testing::TestWithParam<int> {};

TEST_P(MissionContent, SoldiersStandOnTheMeshReachTheirRoutesAndCanBeSeenFromTheStart) {
    const int level = GetParam();
    LoadedLevel loaded(level);
    const auto soldiers = loaded.soldiers(level);
    // With fewer soldiers than the kill target the mission could not be won by shooting them all.
    ASSERT_GE(static_cast<int>(soldiers.size()), mission::KillTarget(level));

    // Gathered over all soldiers and checked after the loop: a level needs at least one of each
    // tag, not both on one soldier.
    bool guard = false;
    bool patrol = false;
    for (engine::GameObject* soldier : soldiers) {
        SCOPED_TRACE(soldier->path());
        EXPECT_TRUE(soldier->active_in_hierarchy());
        guard = guard || soldier->compare_tag("Guard");
        patrol = patrol || soldier->compare_tag("Killed");
        expect_kill_camera_and_health_bar(*soldier);
        std::vector<engine::GameObject*> heads;
        // There may be several heads; each must have a CharacterDamage somewhere above it.
        collect(soldier->transform(), "Head", heads);
        ASSERT_FALSE(heads.empty());
        for (engine::GameObject* head : heads)
            EXPECT_NE(head->get_component_in_parent<framework::CharacterDamage>(), nullptr);

        const glm::vec3 feet = soldier->transform().position();
        EXPECT_TRUE(loaded.on_mesh(feet))
            << "feet at " << feet.x << ", " << feet.y << ", " << feet.z;
        auto* ai = soldier->get_component<soldiers::AI>();
        ASSERT_NE(ai, nullptr);
        // A soldier without a route is passed over. With one, every point of it must be reachable
        // from where the soldier stands.
        if (framework::WaypointGroup* route = ai->waypointGroup.get()) {
            for (engine::Transform* point : route->transform().children())
                EXPECT_TRUE(loaded.reaches(feet, point->position())) << point->game_object().path();
        }
    }
    EXPECT_TRUE(guard && patrol) << "both kinds of soldier";

    // The player stands on a roof, not inside a building: the body keeps its height.
    engine::GameObject* body = loaded.body();
    ASSERT_NE(body, nullptr);
    const glm::vec3 start =
        loaded.game->find_path("Missions/Mission" + std::to_string(level) + "/Start")
            ->transform()
            .position();
    EXPECT_LT(flat_distance(body->transform().position(), start), 0.1f);
    // All layers but the body's own: the player stands at the marker, so the rays would otherwise
    // meet the player first.
    const std::uint32_t mask = engine::kAllLayers & ~(1u << body->layer());
    // The marker belongs 1 unit above the roof. With the tolerance, a surface 0.85 to 1.15 below
    // it passes.
    const auto below = loaded.physics->raycast(start, {0.0f, -1.0f, 0.0f}, 3.0f, mask);
    ASSERT_TRUE(below.has_value());
    EXPECT_NEAR(below->distance, 1.0f, 0.15f) << "the start marker stands on nothing";
    const auto above = loaded.physics->raycast(start, {0.0f, 1.0f, 0.0f}, 3.0f, mask);
    // The message is built only when the check fails, so `above` holds a hit whenever it is read
    // here. The wall message further down relies on the same.
    EXPECT_FALSE(above.has_value()) << "the start marker is under " << above->game_object->path();

    // Two seconds give the body time to fall or be pushed out of a wall, and the camera time to
    // arrive; the eye is read only after this.
    for (int i = 0; i < 120; ++i)
        loaded.game->frame(kStep);
    EXPECT_NEAR(body->transform().position().y, start.y, 0.2f) << "the player fell or was pushed";

    // Once the camera has come to the body, something to shoot is in sight; and a soldier the
    // player sees sees the player's upper body past the parapets, so it shoots back from its
    // post rather than running off to search under the building.
    const glm::vec3 eye = loaded.eye();
    // Half a unit above the body's position stands for the upper body.
    const glm::vec3 mark = body->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
    int seen = 0;
    for (engine::GameObject* soldier : soldiers) {
        if (!loaded.sees(eye, *soldier, mask))
            continue;
        ++seen;
        const glm::vec3 from =
            soldier->transform().position() +
            glm::vec3(0.0f, soldier->get_component<soldiers::AI>()->eyeHeight, 0.0f);
        // Only the scenery layer is tested, so other soldiers or the player's own colliders cannot
        // count as a wall.
        const auto wall = loaded.physics->raycast(from, mark - from, glm::distance(from, mark),
                                                  1u << kSceneryLayer);
        EXPECT_FALSE(wall.has_value())
            << soldier->path() << " cannot see the player past " << wall->game_object->path();
    }
    EXPECT_GE(seen, 1) << "from " << eye.x << ", " << eye.y << ", " << eye.z;
}

// The range leaves out its end: levels 1 to 20.
INSTANTIATE_TEST_SUITE_P(Levels, MissionContent, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // Names the cases by level, as in "Level7", where the default would
                             // be an index counted from 0.
                             return "Level" + std::to_string(param.param);
                         });

// Every ground post and patrol point of a city's ten missions lies in one connected street net.
class CityStreets : public ::testing::TestWithParam<int> {};

TEST_P(CityStreets, EveryMissionsGroundPointsAreReachableFromEachOther) {
    // 1 stands for missions 1 to 10, 11 for missions 11 to 20.
    const int first = GetParam();
    LoadedLevel loaded(first);
    std::vector<glm::vec3> points;
    for (int level = first; level < first + 10; ++level) {
        auto* group = loaded.game->find_path("Missions/Mission" + std::to_string(level));
        ASSERT_NE(group, nullptr);
        // The scene is loaded once, for the first level; the groups of the others are switched on
        // by hand instead of loading it ten times.
        group->set_active(true);
        for (engine::GameObject* soldier : loaded.soldiers(level)) {
            const glm::vec3 feet = soldier->transform().position();
            // Soldiers at a height of 0.5 or more, such as those on roofs, are left out, as they
            // need no way down to the street.
            if (feet.y < 0.5f)
                points.push_back(feet);
        }
    }
    // Keeps the test from passing on a nearly empty list: three ground soldiers per mission on
    // average.
    ASSERT_GE(points.size(), 30u);
    // Paths from one point to the others are enough to show a single net: 30 points take 29
    // searches, where all pairs would take 435.
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_TRUE(loaded.reaches(points.front(), points[i]))
            << points[i].x << ", " << points[i].z << " from " << points.front().x << ", "
            << points.front().z;
    }
}

INSTANTIATE_TEST_SUITE_P(Cities, CityStreets, ::testing::Values(1, 11),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "FromLevel" + std::to_string(param.param);
                         });

TEST(WaveArenaContent, HuntersSpawnOnTheMeshAndReachBothStartsAndTheMedicBoxesAreInReach) {
    LoadedLevel loaded(kWaveMode);
    std::vector<glm::vec3> starts;
    for (const char* path :
         {"WaveSystem/Arena/StartPoints/Start1", "WaveSystem/Arena/StartPoints/Start2"}) {
        engine::GameObject* start = loaded.game->find_path(path);
        ASSERT_NE(start, nullptr) << path;
        // The start markers stand 1 unit above the floor, more than the 0.6 that on_mesh allows,
        // so they are lowered to the feet first.
        starts.push_back(start->transform().position() - glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(loaded.on_mesh(starts.back())) << path;
    }
    engine::GameObject* body = loaded.body();
    ASSERT_NE(body, nullptr);
    const glm::vec3 at = body->transform().position() - glm::vec3(0.0f, 1.0f, 0.0f);
    // Either start is right, so the test does not depend on which one was picked.
    EXPECT_TRUE(flat_distance(at, starts[0]) < 0.1f || flat_distance(at, starts[1]) < 0.1f);

    auto* spawns = loaded.game->find_path("WaveSystem/Arena/SpawnPoints");
    ASSERT_NE(spawns, nullptr);
    ASSERT_EQ(spawns->transform().child_count(), 4);
    for (engine::Transform* spawn : spawns->transform().children()) {
        SCOPED_TRACE(spawn->game_object().path());
        EXPECT_TRUE(loaded.on_mesh(spawn->position()));
        for (const glm::vec3& start : starts)
            EXPECT_TRUE(loaded.reaches(spawn->position(), start));
    }

    // The medic pick-ups show with the arena, on its floor within a walk of both starts.
    auto* medics = loaded.game->find_path("WaveSystem/Arena/Medics");
    ASSERT_NE(medics, nullptr);
    ASSERT_GE(medics->transform().child_count(), 1);
    for (engine::Transform* medic : medics->transform().children()) {
        SCOPED_TRACE(medic->game_object().path());
        EXPECT_TRUE(medic->game_object().active_in_hierarchy());
        // Puts the box's place at height 0: (3, 0.8, 5) becomes (3, 0, 5). The arena's floor
        // therefore has to lie within 0.6 of 0.
        const glm::vec3 floor = medic->position() - glm::vec3(0.0f, medic->position().y, 0.0f);
        for (const glm::vec3& start : starts)
            EXPECT_TRUE(loaded.reaches(start, floor));
    }

    auto* templates = loaded.game->find_path("WaveSystem/Templates");
    ASSERT_NE(templates, nullptr);
    for (engine::Transform* hunter : templates->transform().children())
        expect_kill_camera_and_health_bar(hunter->game_object());

    auto* waves = loaded.game->find_object_of_type<mission::WaveSystem>();
    ASSERT_NE(waves, nullptr);
    // Half a second after the load the first wave must be under way: the counter stands at 4 and
    // the first soldier exists and hunts the player.
    for (int i = 0; i < 30; ++i)
        loaded.game->frame(kStep);
    EXPECT_EQ(waves->counter_loop_Enemy, 4);
    ASSERT_NE(waves->Sol1.get(), nullptr);
    EXPECT_TRUE(waves->Sol1.get()->get_component<soldiers::AI>()->huntPlayer);
}

}  // namespace
}  // namespace kw::app
