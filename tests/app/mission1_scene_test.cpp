/*
 * Plays the mission scene without a window: the engine is stepped by hand and results are read
 * from scene objects, HUD text, the store and the shared flags. A test starts a level, usually
 * closes the briefing by pressing its button, runs some seconds of frames and checks what changed.
 * Where playing up to an event would take long, the test raises its flag, such as PD or LC, and
 * checks what the scene makes of it. The flags are global, so the fixture resets them before and
 * after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_view_source.hpp"
#include "app/game_setup.hpp"
#include "kill_one_soldier.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::app {
namespace {

using mission::KillTarget;
using state::flags;
using testing::kill_one_soldier;

// A fresh folder for this test's save.
std::filesystem::path scratch_save() {
    // This runs from the fixture's constructor, where GoogleTest already knows the current test.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("kw_mission1_" + std::string(info->name()));
    // Without this, kits and weapons stored by an earlier run would carry over into the new store.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir / "progress.db";
}

// The shipped mission scene on the program's own engine.
class Mission1Scene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    // Members are initialised in the order they are declared, so the engine exists before the
    // three pointers are fetched from it. Keep game declared first.
    Mission1Scene()
        : game(make_engine(7, scratch_save())),
          navigation(game->system<engine::NavigationSystem>()),
          render(game->system<engine::RenderSystem>()),
          store(&engine::progress_store(*game)) {
        state::reset_flags();
    }
    ~Mission1Scene() override { state::reset_flags(); }

    // The weapons, the level number and the kill target are put in place before the scene loads,
    // so its start-up code finds them. The single frame afterwards lets that code run before a
    // test looks at the scene.
    void start_level(int level) {
        store->set_int(state::keys::kSMG, 2);
        store->set_int(state::keys::kSniper, 3);
        flags.levelnum = level;
        flags.deathcount = KillTarget(level);
        game->load_scene_now("Mission1");
        game->frame(kStep);
    }
    // Turns seconds into whole frames, dropping a fraction: 2.5 gives 150. These are unscaled
    // seconds, so in slow motion less game time passes, and none while the time scale is zero.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
            game->frame(kStep);
    }
    // The path must name an existing object, as the caller gets a reference with no null to test.
    // Use find_path where absence is a valid answer.
    engine::GameObject& object(const char* path) {
        engine::GameObject* o = game->find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The weapon's object must exist whether or not the player has it; ownership is read from
    // have_weapon.
    bool owns(const char* weapon) {
        const std::string path = std::string("Player/FPS Player/Camera Pivot/Weapons/") + weapon;
        engine::GameObject* o = game->find_path(path);
        if (o == nullptr)  // the body leaves the rig's root when it starts
            o = game->find_path(std::string("FPS Player/Camera Pivot/Weapons/") + weapon);
        EXPECT_NE(o, nullptr) << weapon;
        return o != nullptr && o->get_component<framework::WeaponBehavior>()->have_weapon;
    }

    std::unique_ptr<engine::Engine> game;
    // These three point into systems held by the engine and are not owned here.
    engine::NavigationSystem* navigation = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::ProgressStore* store = nullptr;
};

TEST_F(Mission1Scene, AMissionStartsAtItsMarkerAndPlaysAfterTheBriefing) {
    engine::LogCapture log;
    start_level(12);
    EXPECT_EQ(game->find_path("Canvas/IntsPanel/Solnum")->get_component<engine::Text>()->text,
              "Kill  5  Enemy");
    EXPECT_TRUE(object("Canvas/IntsPanel").active_self());
    EXPECT_TRUE(object("Missions/Mission12").active_self());
    EXPECT_FALSE(object("City1").active_self());
    EXPECT_TRUE(object("City2").active_self());
    EXPECT_EQ(render->sky_material()->name, "SkyCity2");
    EXPECT_FALSE(navigation->mesh().empty());
    // The stored values from start_level decide this: with kSMG at 2, MP5A is owned while m4a1 and
    // Ak74 are not, and with kSniper at 3, Awm is owned.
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
    // Half a unit of slack leaves room for the body to settle on the ground.
    EXPECT_LT(glm::length(body->transform().position() - marker), 0.5f)
        << "the player stands at the start marker";
    EXPECT_TRUE(body->get_component<framework::MouseLook>()->enabled());
    // The body turns to the marker's heading and the camera looks down with it, at the
    // soldiers below; the running look has kept that view.
    const glm::vec3 facing =
        object("Missions/Mission12/Start").transform().rotation() * glm::vec3(0, 0, 1);
    // A level marker would let the later view check pass without proving that the downward tilt
    // was taken over, so the tilt is made certain first.
    ASSERT_LT(facing.y, -0.1f) << "the start marker looks down";
    const glm::vec3 heading = body->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(heading.y, 0.0f, 1e-4f) << "the body stays upright";
    // Both directions are flattened to the ground plane and scaled to length one, because the body
    // carries the heading without the tilt. A dot product above 0.9999 allows about 0.8 degrees
    // between them.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(heading.x, 0, heading.z)),
                       glm::normalize(glm::vec3(facing.x, 0, facing.z))),
              0.9999f);
    engine::GameObject* pivot = game->find("Camera Pivot");
    ASSERT_NE(pivot, nullptr);
    const glm::vec3 view = pivot->transform().rotation() * glm::vec3(0, 0, 1);
    // Here the full directions are compared, tilt included, since the camera pivot adds the pitch
    // that the body leaves out.
    EXPECT_GT(glm::dot(view, facing), 0.9999f) << "the look took up the marker's view";
    EXPECT_TRUE(object("Canvas/Controls").active_self());
    EXPECT_EQ(game->time().time_scale, 1.0f);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix; the same words later in a line do not count.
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
    EXPECT_FALSE(object("Canvas/Controls/Kills").active_self()) << "the waves count their own";
    // Raising the flag stands in for the player's death, so the test need not wait for an enemy to
    // cause it.
    flags.PD = true;
    run(2.5);
    EXPECT_TRUE(object("Canvas/FailPanel").active_self());
    EXPECT_EQ(game->time().time_scale, 0.0f);
    // The button answers although the time scale is zero, and the frames that follow bring the
    // wave briefing back.
    ASSERT_TRUE(engine::press_button(*game, "Canvas/FailPanel/Restart"));
    run(0.5);
    EXPECT_TRUE(object("Canvas/WaveBrief").active_self());
    EXPECT_EQ(flags.deathcount, 100000);
}

TEST_F(Mission1Scene, TheHudCountsKillsAgainstTheTargetAndStartsAgainOnRestart) {
    start_level(4);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(0.2);
    const char* kills = "Canvas/Controls/Kills";
    ASSERT_TRUE(object(kills).active_in_hierarchy());
    EXPECT_EQ(object(kills).get_component<engine::Text>()->text, "Kills 0 / 7");
    kill_one_soldier(*game);
    kill_one_soldier(*game);
    run(0.5);
    // The flag counts the kills still needed, downwards from the target: 7 less two kills leaves
    // 5. The HUD shows the difference, 7 - 5 = 2.
    EXPECT_EQ(flags.deathcount, 5);
    EXPECT_EQ(object(kills).get_component<engine::Text>()->text, "Kills 2 / 7");
    // Kills during the last one's kill camera count on beside the target, not past it.
    flags.deathcount = -2;
    // At -2 the difference is 7 - (-2) = 9 kills. The HUD holds the first number at the target and
    // puts the other two beside it as +2.
    run(0.1);
    EXPECT_EQ(object(kills).get_component<engine::Text>()->text, "Kills 7 / 7 +2");

    ASSERT_TRUE(engine::press_button(*game, "Canvas/Controls/Pause"));
    ASSERT_TRUE(engine::press_button(*game, "Canvas/PausePanel/Restart"));
    run(0.2);
    EXPECT_EQ(object(kills).get_component<engine::Text>()->text, "Kills 0 / 7");
}

// A mission soldier's bar follows its hit points; the last required kill turns the view over to
// the kill camera at that soldier's marker, in slow motion, with none of the player's gun,
// scope or crosshair, and no shot hurts the player any more; the slow motion eases off and the
// completion panel follows.
TEST_F(Mission1Scene, TheLastKillShowsTheKillCameraAtThatSoldierInSlowMotion) {
    engine::LogCapture log;
    start_level(1);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(0.5);
    EXPECT_FALSE(frame_view_of(*game).cutaway);
    EXPECT_TRUE(frame_view_of(*game).weapon.visible);

    engine::GameObject& soldier = object("Missions/Mission1/Soldiers/Soldier1");
    auto* damage = soldier.get_component<framework::CharacterDamage>();
    const auto* bar =
        object("Missions/Mission1/Soldiers/Soldier1/HealthBar").get_component<engine::Slider>();
    // Taken before the damage, so the bar is checked against this soldier's own full health. A
    // quarter off 100, for example, must leave 75 on the bar.
    const float full = damage->hit_points;
    EXPECT_FLOAT_EQ(bar->max_value, full);
    damage->apply_damage(full / 4.0f, {0, 0, 1}, {}, nullptr, true);
    run(0.1);
    EXPECT_FLOAT_EQ(bar->value, full * 0.75f);

    // Counting from 1 stops one short of the target, which leaves the deciding kill to the soldier
    // whose marker is checked.
    for (int i = 1; i < KillTarget(1); ++i)
        kill_one_soldier(*game);
    run(0.1);
    EXPECT_FALSE(object("KillCamera").active_self()) << "only the last kill shows it";
    // The marker's position is copied before the kill, so nothing that happens to the soldier
    // afterwards can shift the value compared. The marker is the child at index 1, so the order of
    // the soldier's children matters.
    const glm::vec3 marker = soldier.transform().child(1)->position();
    damage->apply_damage(1000.0f, {0, 0, 1}, {}, nullptr, true);
    // One frame is enough: the camera, the slow motion and the hidden weapon must all be there on
    // the next frame.
    game->frame(kStep);

    engine::GameObject& camera = object("KillCamera");
    EXPECT_TRUE(camera.active_self());
    // Comparing addresses shows that the view is drawn from this very object and not merely that
    // it is active.
    EXPECT_EQ(&engine::view_camera(*game)->game_object(), &camera);
    EXPECT_LT(glm::distance(camera.transform().position(), marker), 0.01f);
    EXPECT_LT(game->time().time_scale, 0.01f);
    const window::FrameView view = frame_view_of(*game);
    EXPECT_TRUE(view.cutaway);
    EXPECT_FALSE(view.weapon.visible);
    EXPECT_FALSE(view.scope);
    // The survivors still fire at a player who cannot answer: the win stands.
    auto* body = game->find("FPS Player")->get_component<framework::FPSPlayer>();
    const float health = body->hit_points;
    // Damage far above a player's health makes the check plain: had it been let through, the
    // player would be dead.
    body->apply_damage(1000.0f);
    EXPECT_FALSE(body->dead);
    EXPECT_EQ(body->hit_points, health);

    // Some 2 s of real time to ease back, then the panel 3 s of game time after the kill.
    run(6.0);
    // The ease takes about 2 s and the panel waits 3 s of game time, so it is due within about 5 s
    // of frames even if the slow part added nothing. Six leaves a margin.
    EXPECT_EQ(game->time().time_scale, 0.0f);
    EXPECT_TRUE(object("Canvas/CompletePanel").active_self());
    EXPECT_FALSE(object("Canvas/FailPanel").active_self());
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("has no kill camera"), std::string::npos) << line;
}

// Everything a city stands with on the soldiers' sight layer, so a building hides a player
// behind it; the ground between is one street network on the navigation mesh.
int scenery_boxes(const engine::Transform& t) {
    // The object itself is counted as well as its descendants, so a parent on layer 10 with two
    // children on it gives 3.
    int count = t.game_object().layer() == 10 ? 1 : 0;
    for (const engine::Transform* child : t.children())
        count += scenery_boxes(*child);
    return count;
}

TEST_F(Mission1Scene, EachCityIsSceneryOnTheSightLayerWithStreetsOnTheNavigationMesh) {
    struct Case {
        int level;
        const char* city;
        const char* soldiers;
    };
    for (const Case& c : {Case{1, "City1", "Missions/Mission1/Soldiers"},
                          Case{12, "City2", "Missions/Mission12/Soldiers"}}) {
        // Names the city in a failure message, since both cases run through the same checks.
        SCOPED_TRACE(c.city);
        // The second pass loads the scene again on the same engine, so objects are looked up anew
        // and no reference is kept from the first pass.
        start_level(c.level);
        EXPECT_TRUE(object(c.city).active_self());
        EXPECT_GT(scenery_boxes(object(c.city).transform()), 300);
        // From the middle of the city to a soldier's post in the street, through the streets.
        const glm::vec3 from(0.0f, 0.0f, -60.0f);
        std::optional<glm::vec3> to;
        for (const engine::Transform* soldier : object(c.soldiers).transform().children()) {
            // Keeps the first soldier standing below half a unit of height; those posted higher up
            // are passed over, as the route is to run along the street.
            if (!to && soldier->position().y < 0.5f)
                to = soldier->position();
        }
        ASSERT_TRUE(to.has_value());
        const std::vector<glm::vec3> path = navigation->mesh().find_path(from, *to);
        // This has to stop the test on failure, because the next check reads the last point of the
        // path.
        ASSERT_FALSE(path.empty());
        EXPECT_LT(glm::length(path.back() - *to), 1.0f);
        // Two points would be one straight leg, so a third proves at least one turn.
        EXPECT_GT(path.size(), 2u) << "the way bends round buildings";
    }
}

TEST_F(Mission1Scene, TheMedicButtonHealsThePlayerWithAKitAndTheHudShowsHealthAndKits) {
    store->set_int(state::keys::kMedic, 2);
    start_level(3);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(0.5);
    auto* body = game->find("FPS Player")->get_component<framework::FPSPlayer>();
    // Low enough for the heal to show: one kit brings 30 to 100 and the store from 2 kits to 1.
    body->hit_points = 30.0f;
    ASSERT_TRUE(engine::press_button(*game, "Canvas/Vitals/Medic"));
    run(0.1);
    EXPECT_FLOAT_EQ(body->hit_points, 100.0f);
    EXPECT_EQ(store->get_int(state::keys::kMedic, 0), 1);
    EXPECT_EQ(object("Canvas/Vitals/Medic/Count").get_component<engine::Text>()->text, "1");
    EXPECT_FLOAT_EQ(object("Canvas/Vitals/Health").get_component<engine::Slider>()->value, 100.0f);
    // The shared flag has to follow the player's hit points, as the slider does.
    EXPECT_FLOAT_EQ(flags.heelth, 100.0f);

    // Paused, the pointer is free: the health bar and the kits stay up to be clicked.
    body->hit_points = 40.0f;
    ASSERT_TRUE(engine::press_button(*game, "Canvas/Controls/Pause"));
    run(0.1);
    EXPECT_TRUE(object("Canvas/Vitals/Medic").active_in_hierarchy());
    ASSERT_TRUE(engine::press_button(*game, "Canvas/Vitals/Medic"));
    run(0.1);
    // The kit works with the game paused: 40 goes to 100, the last kit is spent, and the bar
    // follows without waiting for play to resume.
    EXPECT_FLOAT_EQ(body->hit_points, 100.0f);
    EXPECT_EQ(store->get_int(state::keys::kMedic, 0), 0);
    EXPECT_FLOAT_EQ(object("Canvas/Vitals/Health").get_component<engine::Slider>()->value, 100.0f);
}

TEST_F(Mission1Scene, NextAndHomeFromTheCompletionPanelOpenTheShippedMenu) {
    struct Case {
        const char* button;
        bool mission_choice;  // the menu opens on the mission choice, not the main menu
    };
    for (const Case& c :
         {Case{"Canvas/CompletePanel/Next", true}, Case{"Canvas/CompletePanel/Home", false}}) {
        SCOPED_TRACE(c.button);
        // Both cases share one fixture, so flags raised in the first, LC among them, must not
        // reach the second.
        state::reset_flags();
        start_level(2);
        ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
        flags.LC = true;
        // LC stands for a finished level; 3.2 s runs just past the panel's 3 s delay.
        run(3.2);
        ASSERT_TRUE(object("Canvas/CompletePanel").active_self());
        ASSERT_TRUE(engine::press_button(*game, c.button));
        run(0.1);
        EXPECT_EQ(game->scene_name(), "UIScene");
        EXPECT_EQ(game->scene_index(), 0);
        // The two checks are opposites, so exactly one of these panels may be open: Next leads to
        // the mission choice, Home to the main menu.
        EXPECT_EQ(object("Canvas/Panels/MissionChoice").active_self(), c.mission_choice);
        EXPECT_EQ(object("Canvas/Panels/MainMenu").active_self(), !c.mission_choice);
        EXPECT_FALSE(flags.lvlcom) << "the menu took it";
        // The completion panel stops time, so leaving it must set the scale back or the menu would
        // stand still.
        EXPECT_EQ(game->time().time_scale, 1.0f);
    }
}

TEST_F(Mission1Scene, HuntersOfTheFirstBatchFindAnIdlePlayerAndTheFailurePanelFollows) {
    start_level(22);
    EXPECT_TRUE(object("WaveSystem/Arena").active_self());
    // A soldier may carry either tag, so the two counts are added, as kill_one_soldier searches
    // both.
    EXPECT_EQ(game->find_all_with_tag("Guard").size() + game->find_all_with_tag("Killed").size(),
              4u);
    run(0.1);
    EXPECT_EQ(object("Canvas/Text1").get_component<engine::Text>()->text, "Wave 1");
    EXPECT_EQ(object("Canvas/Text2").get_component<engine::Text>()->text, "8");
    EXPECT_TRUE(object("Canvas/Popups/WaveBanner").active_self());
    // 3600 frames without input. The test presses no button either, so the hunters come and the
    // failure panel follows with the wave briefing never closed by hand.
    run(60.0);
    EXPECT_TRUE(object("Canvas/FailPanel").active_self());
    EXPECT_EQ(game->time().time_scale, 0.0f);
    EXPECT_FALSE(object("Canvas/Popups/WaveBanner").active_self());
}

// Where the UI object at `path` is drawn, or an empty rectangle when it is not drawn.
engine::ScreenRect drawn_at(const engine::Engine& game, const std::string& path) {
    // The layout is worked out for a 1280 by 720 screen, and the first element with the path is
    // taken. Callers should check the size before using the rectangle.
    for (const engine::UiElement& e : engine::ui_elements(game, {1280.0f, 720.0f})) {
        if (e.object->path() == path)
            return e.rect;
    }
    return {};
}

TEST_F(Mission1Scene, PopupsKeepTheirOwnPlacesAndWaitUnderEveryPanel) {
    start_level(2);
    const char* head = "Canvas/Popups/Headshot";
    const char* body = "Canvas/Popups/BodyShot";
    // The popup is switched on under the briefing but held back by a parent, hence the pair of
    // checks: active in itself, not active in the hierarchy. Closing the briefing then lets it
    // show.
    flags.HeadShot = true;
    run(0.1);
    EXPECT_TRUE(object(head).active_self());
    EXPECT_FALSE(object(head).active_in_hierarchy()) << "not over the briefing";
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    flags.BodyShot = true;
    flags.killed = true;
    run(0.1);
    ASSERT_TRUE(object(head).active_in_hierarchy());
    ASSERT_TRUE(object(body).active_in_hierarchy());
    const engine::ScreenRect a = drawn_at(*game, std::string(head) + "/Label");
    const engine::ScreenRect b = drawn_at(*game, std::string(body) + "/Label");
    // A label that is not drawn gives an empty rectangle, which could pass the overlap check for
    // nothing, so both heights are tested first.
    ASSERT_GT(a.size().y, 0.0f);
    ASSERT_GT(b.size().y, 0.0f);
    // The labels may touch but not overlap: heights 100 to 140 and 140 to 180 pass, 100 to 140 and
    // 130 to 170 do not.
    EXPECT_TRUE(a.max.y <= b.min.y || b.max.y <= a.min.y) << "one popup prints over the other";

    ASSERT_TRUE(engine::press_button(*game, "Canvas/Controls/Pause"));
    run(0.1);
    EXPECT_FALSE(object(body).active_in_hierarchy()) << "not over the pause panel";
    ASSERT_TRUE(engine::press_button(*game, "Canvas/PausePanel/Resume"));
    run(0.1);
    EXPECT_TRUE(object(body).active_in_hierarchy()) << "back with the rest of its time";

    // A head shot late in the last kill's slow motion: its close waits once time stops.
    flags.LC = true;
    run(0.1);
    // Full speed is set by hand so that the next 2.8 s count as game time and end just short of
    // the panel's 3 s. The head shot raised there is still up when the panel arrives and stops
    // time.
    game->set_time_scale(1.0f);
    run(2.8);
    flags.HeadShot = true;
    run(0.5);
    ASSERT_TRUE(object("Canvas/CompletePanel").active_self());
    EXPECT_TRUE(object(head).active_self());
    EXPECT_FALSE(object(head).active_in_hierarchy()) << "not over the completion panel";
}

TEST_F(Mission1Scene, ControlHintsHideInTheScopeAndFadeOnceTheirControlsAreUsed) {
    start_level(1);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(2.5);  // past the rig's settling time, when weapon keys work
    const std::string guide = "Canvas/Controls/Guide/";
    // Reads the line's own state and not its parents', so a hint counts as shown by its own
    // switch.
    auto shown = [&](const char* line) { return object((guide + line).c_str()).active_self(); };
    auto text = [&](const char* line) {
        return object((guide + line).c_str()).get_component<engine::Text>();
    };
    ASSERT_TRUE(shown("Move") && shown("Aim") && shown("Switch"));
    EXPECT_EQ(text("Move")->text, "Move with W A S D") << "no joystick on a desktop";

    game->input().press(engine::Key::W);
    run(0.5);
    game->input().release(engine::Key::W);
    EXPECT_TRUE(flags.learned_controls.contains("move"));
    // Half a second after the key went down the hint is partly faded; after 0.6 s more it must be
    // switched off.
    EXPECT_GT(text("Move")->color.a, 0.0f);
    EXPECT_LT(text("Move")->color.a, 1.0f) << "fading";
    run(0.6);
    EXPECT_FALSE(shown("Move"));
    EXPECT_TRUE(shown("Aim") && shown("Switch"));

    // The sniper rifle, zoomed: nothing shows through the scope.
    game->input().press(engine::Key::Num6);
    // The key is held while the rifle comes up, and the aim button is pressed after the switch has
    // had its time.
    run(1.5);
    game->input().release(engine::Key::Num6);
    game->input().press_mouse(engine::MouseButton::Right);
    run(1.0);
    // Without a raised scope the next check would say nothing about it, so the test stops here if
    // the zoom failed.
    ASSERT_TRUE(game->find("FPS Player")->get_component<framework::FPSPlayer>()->zoomed);
    EXPECT_FALSE(shown("Aim") || shown("Switch"));
    game->input().release_mouse(engine::MouseButton::Right);
    run(1.0);
    // The two hints part ways after the scope: Aim was merely hidden and returns, while Switch was
    // learned by pressing the weapon key and stays away.
    EXPECT_TRUE(shown("Aim")) << "aimed but never fired";
    EXPECT_FALSE(shown("Switch"));

    game->input().set_device(engine::InputDevice::Touch);
    run(0.1);
    // The wording follows the input device even while this hint is switched off.
    EXPECT_EQ(text("Move")->text, "Move with W A S D or the joystick");

    // What was learned stays learned: the next start shows only the hint still to learn.
    ASSERT_TRUE(engine::press_button(*game, "Canvas/Controls/Pause"));
    // The restart loads the mission anew but keeps the learned controls in the shared flags, so of
    // the three hints Aim alone comes back.
    ASSERT_TRUE(engine::press_button(*game, "Canvas/PausePanel/Restart"));
    run(0.2);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(0.1);
    EXPECT_FALSE(shown("Move"));
    EXPECT_TRUE(shown("Aim"));
    EXPECT_FALSE(shown("Switch"));
}

}  // namespace
}  // namespace kw::app
