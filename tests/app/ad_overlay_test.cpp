#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/ad_overlay.hpp"
#include "app/game_setup.hpp"
#include "platform/engine/core/input.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/synthetic_input.hpp"
#include "services/ads_manager.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "text_count.hpp"
#include "window_fixture.hpp"

namespace kw::app {
namespace {

using namespace testing;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr glm::vec2 kWindow{1280, 720};
// The overlay's controls at 1280 x 720: "Close" top right once the ad has played, "skip" bottom
// right while a rewarded video plays.
constexpr glm::vec2 kClose{1181, 48};
constexpr glm::vec2 kSkip{1181, 672};

// Window pixels of the centres of the menu's buttons on screen when it opens, by object path.
std::map<std::string, glm::vec2> menu_buttons(const fs::path& dir) {
    auto engine = make_engine(1, dir / "layout.db");
    engine->load_scene_now("UIScene");
    engine->frame(1.0f / 60.0f);
    std::map<std::string, glm::vec2> out;
    for (const auto& e : engine::ui_elements(*engine, kWindow)) {
        if (e.button != nullptr && e.button->selectable())
            out[e.object->path()] = e.rect.center();
    }
    state::reset_flags();
    return out;
}

std::string click_at(glm::vec2 at, double seconds) {
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
           "@" + std::to_string(seconds);
}

class AdOverlayRun : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        buttons = menu_buttons(dir);
        for (const char* path : {kFreeCash, kPlay, kQuit}) {
            ASSERT_TRUE(buttons.contains(path)) << path << " is not on the menu's first page";
        }
        for (const auto& [path, at] : buttons) {
            if (path.find("/Sound") != std::string::npos)
                sound = path;
        }
        ASSERT_FALSE(sound.empty()) << "no sound switch on the menu's first page";
    }
    std::int64_t stored(std::string_view key) const {
        return engine::ProgressStore(save).get_int(key);
    }

    static constexpr const char* kFreeCash = "Canvas/Panels/TopBar/FreeCash";
    static constexpr const char* kPlay = "Canvas/Panels/MainMenu/Play";
    static constexpr const char* kQuit = "Canvas/Panels/MainMenu/Quit";
    std::map<std::string, glm::vec2> buttons;
    std::string sound;
};

// The second network's video opens 2 s in (its placement is ready 1 s after start) and plays
// 5 s. Clicks on the menu beneath it go nowhere; "Close" appears once it has played, and closing
// it pays the cash choice once.
TEST_F(AdOverlayRun, AVideoTakesEveryClickAndClosingItWhenPlayedPaysOnce) {
    const fs::path shot = dir / "menu.png";
    const int code =
        run({"--ads", "fill", "--frames", "540", "--click", click_at(buttons[kFreeCash], 2.0),
             "--click", click_at(buttons[kPlay], 2.5), "--click", click_at(buttons[sound], 3.0),
             "--click", click_at(kClose, 4.0), "--click", click_at(kSkip, 7.4), "--click",
             click_at(kClose, 7.6), "--screenshot", shot.string()});
    SKIP_WITHOUT_WINDOW(code);
    ASSERT_EQ(code, 0) << log;
    EXPECT_EQ(count_of(log, "Finished\n"), 1u) << log;
    EXPECT_THAT(log, Not(HasSubstr("Skipped")));
    EXPECT_EQ(stored(state::keys::kTotalScore), 500);
    // The sound switch under the video was not pressed.
    EXPECT_EQ(stored(state::keys::kSound), 0);
    // Nor was Play: the main menu is still the page on screen, its texts on Play and Quit.
    const Picture p = read_png(shot);
    ASSERT_EQ(p.width, 1280) << shot;
    for (const char* path : {kPlay, kQuit}) {
        const glm::ivec2 at(buttons[path]);
        EXPECT_GT(p.share(at - glm::ivec2(60, 8), at + glm::ivec2(60, 8), white), 0.02)
            << "no button text where " << path << " was";
    }
}

// "skip" ends the video unrewarded; a second press of the free-cash button shows the next one,
// with its countdown and "skip" on a dark screen.
TEST_F(AdOverlayRun, SkipPaysNothingAndTheNextVideoShowsItsCountdownAndSkip) {
    const fs::path shot = dir / "video.png";
    const int code =
        run({"--ads", "fill", "--frames", "360", "--click", click_at(buttons[kFreeCash], 2.0),
             "--click", click_at(kSkip, 3.0), "--click", click_at(buttons[kFreeCash], 4.5),
             "--screenshot", shot.string()});
    SKIP_WITHOUT_WINDOW(code);
    ASSERT_EQ(code, 0) << log;
    EXPECT_THAT(log, HasSubstr("No award given. Result was :: Skipped\n"));
    EXPECT_THAT(log, Not(HasSubstr("Finished")));
    EXPECT_EQ(stored(state::keys::kTotalScore), 0);

    const Picture p = read_png(shot);
    ASSERT_EQ(p.width, 1280) << shot;
    const auto dark = [](glm::ivec3 c) { return c.r < 40 && c.g < 40 && c.b < 40; };
    // The menu is hidden: dark from edge to edge but for the texts and the control.
    EXPECT_GT(p.share({0, 0}, {1280, 300}, dark), 0.97);
    EXPECT_GT(p.share({0, 420}, {1000, 720}, dark), 0.97);
    // The countdown and the title in the middle, "skip" on its plate bottom right.
    EXPECT_GT(p.share({440, 300}, {840, 420}, white), 0.01);
    const glm::ivec2 skip(kSkip);
    EXPECT_GT(p.share(skip - glm::ivec2(70, 20), skip + glm::ivec2(70, 20),
                      [](glm::ivec3 c) { return c.r > 60 && c.r < 120 && c.b > c.r; }),
              0.5);
    EXPECT_GT(p.share(skip - glm::ivec2(40, 12), skip + glm::ivec2(40, 12), white), 0.03);
}

// The program's own loop, one frame at a time, on a scene whose one button fills the window and
// asks for the interstitial.
class AdCover : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        try {
            window::FrontEndConfig config;
            config.settings_file = dir / "settings.json";
            config.size = glm::ivec2(kWindow);
            front = std::make_unique<window::FrontEnd>(config);
        } catch (const window::WindowUnavailable& e) {
            GTEST_SKIP() << "no OpenGL 3.3 context here (" << e.what() << ")";
        }
        engine = make_engine(1, save);
        let_the_viewer_close_ads(*engine);
        front->set_overlay(ad_overlay(*engine));
        engine->load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/services/scenes/AdCover.json");
        // Every load answered: banners, interstitial, videos.
        steps(90);
        ads = services::AdsManager::Instance(*engine);
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->interstitial->is_loaded());
    }
    void TearDown() override {
        engine.reset();
        front.reset();
        state::reset_flags();
    }
    // `playing`: the player is in control, so the mouse would look around.
    window::WindowEvents step(bool playing = false) {
        window::FrameView view;
        view.playing = playing;
        const window::WindowEvents events = front->poll(*engine, view);
        engine->frame(1.0f / 60.0f);
        front->present(*engine, {}, 1.0f / 60.0f);
        return events;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            step();
    }
    bool interstitial_up() const {
        const auto& up = sdk::primary_ads(*engine).showing();
        return up && up->kind == sdk::FullScreenAd::Kind::interstitial;
    }

    std::unique_ptr<window::FrontEnd> front;
    std::unique_ptr<engine::Engine> engine;
    services::AdsManager* ads = nullptr;
};

TEST_F(AdCover, ABannerStripTakesTheClicksOnIt) {
    ads->showBannerbottomcentre();
    step();
    front->window().push_click({640, 700});
    steps(2);
    EXPECT_FALSE(interstitial_up()) << "the click on the banner pressed the button beneath";
    // Beside the strip the button is pressed.
    front->window().push_click({200, 700});
    steps(2);
    EXPECT_TRUE(interstitial_up());
}

TEST_F(AdCover, WhileAFullScreenAdIsUpOnlyItsCloseControlAnswers) {
    ASSERT_TRUE(window::push_hold("A"));
    step();
    ASSERT_TRUE(engine->input().key(engine::Key::A));
    ads->ShowInterstitail();
    ASSERT_TRUE(interstitial_up());
    // Held keys are let go; keys, Escape, clicks and the mouse's motion go nowhere.
    ASSERT_TRUE(window::push_hold("W"));
    ASSERT_TRUE(window::push_hold("Escape"));
    front->window().push_click({640, 360});
    const window::WindowEvents events = step(true);
    EXPECT_FALSE(events.escape);
    EXPECT_FALSE(front->window().mouse_captured()) << "the mouse would look around under the ad";
    EXPECT_FALSE(engine->input().key(engine::Key::A));
    EXPECT_FALSE(engine->input().key(engine::Key::W));
    EXPECT_FALSE(ads->showPrimaryInsterstitial) << "the click pressed the button beneath";
    // "Close" only once the interstitial has played (3 s).
    front->window().push_click(kClose);
    steps(2);
    EXPECT_TRUE(interstitial_up());
    steps(180);
    front->window().push_click(kClose);
    steps(2);
    EXPECT_FALSE(interstitial_up());
    EXPECT_FALSE(ads->showPrimaryInsterstitial);
    // The game hears the keyboard again.
    ASSERT_TRUE(window::push_hold("W"));
    step(true);
    EXPECT_TRUE(engine->input().key(engine::Key::W));
    EXPECT_TRUE(front->window().mouse_captured());
}

}  // namespace
}  // namespace kw::app
