/*
 * Fires one simulated head shot in a fixture mission and checks what follows: the kill, the
 * slow-motion kill camera, the completion panel and the saved rewards. The fixture builds an
 * engine over a fresh progress file, and the test moves it forward in fixed steps. Mission
 * progress passes through the global flags, which the test sets before loading the scene and the
 * fixture resets before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/framework/mouse_look.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::app {
namespace {

using state::flags;

// The real rig and a real soldier template in a small scene: the player aims at the soldier's
// head and fires through the input snapshot, as a person would.
class RealShot : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    RealShot() {
        const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_real_shot";
        // A progress file left by an earlier run would carry its score and gold into the exact
        // totals checked at the end.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game = make_engine(11, dir / "progress.db");
        state::reset_flags();
    }
    ~RealShot() override { state::reset_flags(); }

    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of truncating: 2.5 s gives 150.5,
        // so 150 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            game->frame(kStep);
    }
    engine::GameObject& object(const char* path) {
        engine::GameObject* o = game->find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Turns the view onto `target` the way the mouse would, through the look component.
    void aim_at(glm::vec3 target) {
        engine::GameObject* camera = game->find_with_tag("MainCamera");
        const glm::vec3 d = glm::normalize(target - camera->transform().position());
        auto* look = game->find("FPS Player")->get_component<framework::MouseLook>();
        // Yaw is measured from +z towards +x, so a target level with the camera and equally far
        // along both gives 45 degrees of yaw and 0 of pitch. The clamp keeps a rounding error in
        // d.y from making asin return NaN.
        look->set_view(glm::degrees(std::atan2(d.x, d.z)),
                       glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))));
    }

    bool playing(const std::string& clip) const {
        for (const engine::ActiveVoice& voice :
             game->system<engine::AudioSystem>()->mixer().active_voices()) {
            if (voice.clip != nullptr && voice.clip->name == clip)
                return true;
        }
        return false;
    }

    std::unique_ptr<engine::Engine> game;
};

TEST_F(RealShot, AHeadShotCompletesTheMissionThroughTheKillCameraAndPays) {
    flags.levelnum = 1;
    // One kill is left, so a single hit must bring this to 0 and complete the mission.
    flags.deathcount = 1;
    game->load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/mission/real_shot.json");
    game->frame(kStep);
    ASSERT_TRUE(engine::press_button(*game, "Canvas/IntsPanel/Close"));
    run(2.5);  // past the rig's settling window and its first weapon switch
    engine::GameObject* head = game->find("Missions/Mission1/Sentry/Body/Torso/Head");
    ASSERT_NE(head, nullptr);

    engine::LogCapture log;
    aim_at(head->transform().position());
    game->frame(kStep);
    // Aims again because the frame just run may have moved the camera or the head.
    aim_at(head->transform().position());
    game->input().press_mouse(engine::MouseButton::Left);
    game->frame(kStep);
    game->input().release_mouse(engine::MouseButton::Left);
    game->frame(kStep);

    EXPECT_EQ(log.count("HeadShot"), 1);
    EXPECT_TRUE(playing("headshot_confirm")) << "the head shot is confirmed by ear";
    EXPECT_EQ(flags.deathcount, 0);
    EXPECT_EQ(game->find("Missions/Mission1/Sentry"), nullptr) << "the body is gone";
    EXPECT_TRUE(object("KillCamera").active_self());
    EXPECT_EQ(&engine::view_camera(*game)->game_object(), &object("KillCamera"));
    EXPECT_LT(game->time().time_scale, 0.01f) << "slow motion";

    // The slow motion eases back over about 2 s; the panel comes 3 s of game time after.
    for (int frame = 0; frame < 8 * 60 && !object("Canvas/CompletePanel").active_self(); ++frame)
        game->frame(kStep);
    // The loop also ends after 480 frames without the panel, so this check tells the two outcomes
    // apart.
    EXPECT_TRUE(object("Canvas/CompletePanel").active_self());
    EXPECT_TRUE(playing("mission_win")) << "with its sting";
    EXPECT_EQ(game->time().time_scale, 0.0f);
    EXPECT_TRUE(flags.lvlcom);
    engine::ProgressStore& store = engine::progress_store(*game);
    // The fallback of 0 makes a value that was never saved fail these checks.
    EXPECT_EQ(store.get_int(state::keys::kLevels, 0), 1);
    EXPECT_EQ(store.get_int(state::keys::kTotalScore, 0), 100);
    EXPECT_EQ(store.get_int(state::keys::kTotalGold, 0), 1);
}

}  // namespace
}  // namespace kw::app
