/*
 * Plays the shipped "Mission1" scene through two whole runs: a marker mission from briefing to
 * free play, and the wave mode from its briefing through a failure to a restart. The fixture
 * registers component types and adds the systems, then start_level writes the stored weapon codes
 * and the global flags before the scene loads, so they are in place when its components start.
 * After that the tests advance fixed frames and read the outcome from scene objects, systems and
 * flags. The flags are global, so they are reset on both sides of a test.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "mission/kill_target.hpp"
#include "mission/mission_types.hpp"
#include "mission_scene.hpp"
#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/animation/animation_types.hpp"
#include "platform/engine/navigation/navigation_registration.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/physics_registration.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "player/player_types.hpp"
#include "state/keys.hpp"

namespace kw::mission::testing {
namespace {

using state::flags;

// The shipped mission scene on an engine with every system the program gives it.
class Mission1Scene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    // The types are registered here so that they are known before start_level loads a scene that
    // is built from them.
    Mission1Scene() {
        state::reset_flags();
        engine::register_physics_types();
        engine::register_navigation_types();
        engine::register_animation_types();
        engine::register_audio_types();
        engine::register_ui_types();
        engine::register_render_types();
        framework::register_framework_types();
        player::register_player_types();
        services::register_services_types();
        register_mission_types();
        // The assets lie two folders above the fixture folder. The second value is the random
        // seed, fixed so that runs repeat.
        game = std::make_unique<engine::Engine>(
            engine::EngineConfig{std::string(KESTREL_FIXTURE_DIR) + "/../../assets", 7});
        game->add_system(std::make_unique<engine::PhysicsSystem>());
        // The engine owns its systems. The plain pointers kept here and below are good only while
        // game lives.
        navigation = &game->add_system(std::make_unique<engine::NavigationSystem>(*game));
        game->add_system(std::make_unique<engine::AnimationSystem>());
        game->add_system(std::make_unique<engine::AudioSystem>(*game));
        game->add_system(std::make_unique<engine::UiSystem>(*game));
        render = &game->add_system(std::make_unique<engine::RenderSystem>(*game));
        // scratch_file removes an earlier run's database together with its -wal and -shm
        // companions, so the store starts empty.
        store =
            &game->add_system(std::make_unique<engine::StoreSystem>(scratch_file("progress.db")))
                 .store();
        game->add_system(std::make_unique<sdk::GamesService>(scratch_file("games.json")));
    }
    ~Mission1Scene() override { state::reset_flags(); }

    // SMG code 2 and Sniper code 3 are the choices that the first test later finds in the rig as
    // MP5A and Awm. They must be stored before the load, because the following frame starts the
    // components.
    void start_level(int level) {
        store->set_int(state::keys::kSMG, 2);
        store->set_int(state::keys::kSniper, 3);
        flags.levelnum = level;
        flags.deathcount = KillTarget(level);
        game->load_scene_now("Mission1");
        game->frame(kStep);
    }
    // The product is cut to a whole number of frames: 0.5 gives 30 and 2.5 gives 150. Frames are
    // counted rather than game time, so the loop also ends when the time scale is 0.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
            game->frame(kStep);
    }
    // The lookup has to find inactive objects too, since the tests ask hidden ones for
    // active_self.
    engine::GameObject& object(const char* path) {
        engine::GameObject* o = game->find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Tries two paths, because the same weapon sits under "Player" at first and at the top level
    // afterwards. A weapon found at neither fails the test and counts as not owned.
    bool owns(const char* weapon) {
        const std::string path = std::string("Player/FPS Player/Camera Pivot/Weapons/") + weapon;
        engine::GameObject* o = game->find_path(path);
        if (o == nullptr)  // the body leaves the rig's root when it starts
            o = game->find_path(std::string("FPS Player/Camera Pivot/Weapons/") + weapon);
        EXPECT_NE(o, nullptr) << weapon;
        return o != nullptr && o->get_component<framework::WeaponBehavior>()->have_weapon;
    }

    std::unique_ptr<engine::Engine> game;
    engine::NavigationSystem* navigation = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::ProgressStore* store = nullptr;
};

TEST_F(Mission1Scene, AMissionStartsAtItsMarkerAndPlaysAfterTheBriefing) {
    engine::LogCapture log;
    start_level(12);
    // KillTarget(12) is 5, and the briefing shows that number.
    EXPECT_EQ(game->find_path("Canvas/IntsPanel/Solnum")->get_component<engine::Text>()->text,
              "Kill  5  Enemy");
    EXPECT_TRUE(object("Canvas/IntsPanel").active_self());
    EXPECT_TRUE(object("Missions/Mission12").active_self());
    EXPECT_FALSE(object("City1").active_self());
    EXPECT_TRUE(object("City2").active_self());
    EXPECT_EQ(render->sky_material()->name, "SkyCity2");
    EXPECT_FALSE(navigation->mesh().empty());
    EXPECT_TRUE(owns("MP5A"));
    EXPECT_FALSE(owns("m4a1"));
    EXPECT_FALSE(owns("Ak74"));
    EXPECT_TRUE(owns("Awm"));

    run(0.5);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(3.0);
    const glm::vec3 marker = object("Missions/Mission12/Start").transform().position();
    engine::GameObject* body = game->find("FPS Player");
    ASSERT_NE(body, nullptr);
    // The tolerance of half a unit leaves room for the body to settle on the ground under physics.
    EXPECT_LT(glm::length(body->transform().position() - marker), 0.5f)
        << "the player stands on the ground at the start marker";
    EXPECT_TRUE(body->get_component<framework::MouseLook>()->enabled());
    const glm::quat facing = object("Missions/Mission12/Start").transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.9999 means the two differ by less than about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(body->transform().rotation(), facing)), 0.9999f)
        << "the look took up the marker's facing";
    EXPECT_TRUE(object("Canvas/Controls").active_self());
    EXPECT_EQ(game->time().time_scale, 1.0f);
    // rfind with position 0 matches just the start of a line. A line from GameManager fails the
    // test, and the capture was opened before the load so that set-up lines count too.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.rfind("GameManager:", 0), std::string::npos) << line;
}

TEST_F(Mission1Scene, TheWaveModeOpensItsArenaAndEndsInTheFailurePanelWhenThePlayerDies) {
    start_level(22);
    EXPECT_TRUE(object("WaveSystem").active_self());
    EXPECT_FALSE(object("Roadblock").active_self());
    EXPECT_TRUE(object("Canvas/WaveBrief").active_self());
    ASSERT_TRUE(engine::press_button(*game, "Canvas/WaveBrief/Close"));
    run(1.0);
    // The flag is set directly, with no soldier involved. The failure panel must be up and game
    // time stopped within the next 150 frames.
    flags.PD = true;
    run(2.5);
    EXPECT_TRUE(object("Canvas/FailPanel").active_self());
    EXPECT_EQ(game->time().time_scale, 0.0f);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/FailPanel/Restart"));
    // The restart gets 30 frames to bring the scene back to its wave briefing, although the time
    // scale was 0 when the button was pressed.
    run(0.5);
    EXPECT_TRUE(object("Canvas/WaveBrief").active_self());
    // start_level wrote KillTarget(22), which is 7, so this count comes from the scene's set-up
    // and not from the test.
    EXPECT_EQ(flags.deathcount, 100000);
}

}  // namespace
}  // namespace kw::mission::testing
