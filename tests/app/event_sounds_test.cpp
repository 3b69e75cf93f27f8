/*
 * Checks that the game's events are heard, and that menu buttons are wired to click. The
 * EventSounds fixture runs the engine frame by frame and notes each clip it finds playing together
 * with its channel; a table of cases then brings about one event at a time and looks for its
 * sounds in those notes. A case has to clear the notes after its setup, as play_mission does, or
 * sounds from loading and closing panels would count for the event. The second test needs no
 * engine: it reads the scene files and checks the list of calls behind each button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "sound_synth/sound_bank.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::app {
namespace {

using state::flags;

// The shipped scenes on the program's own engine, with an ear on its audio: every clip that
// starts is noted with its channel: the interface (flat, wherever the view is) or the effects
// (from its place in the world).
class EventSounds : public ::testing::Test {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    EventSounds() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto dir = std::filesystem::path(::testing::TempDir()) /
                         ("kw_event_sounds_" + std::string(info->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The flags outlive a test, so they are reset before the engine is made and again in the
        // destructor.
        state::reset_flags();
        game = make_engine(5, dir / "progress.db");
        audio = game->system<engine::AudioSystem>();
    }
    ~EventSounds() override { state::reset_flags(); }

    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            game->frame(kStep);
            // The voices are looked at after every frame, since a short clip could start and end
            // between two looks further apart. A clip that does not last to the end of a frame is
            // not noted.
            for (const engine::ActiveVoice& voice : audio->mixer().active_voices()) {
                if (voice.clip != nullptr)
                    heard.emplace(voice.clip->name, channel_of(*voice.source));
            }
        }
    }
    void press(const char* path) { ASSERT_TRUE(engine::press_button(*game, path)) << path; }
    // A level of the mission (1 or the wave mode), briefing closed, past the rig's first
    // weapon switch.
    void play_mission(int level = 1) {
        engine::ProgressStore& store = engine::progress_store(*game);
        // Both entries have to be in the store before the scene loads.
        store.set_int(state::keys::kSMG, 2);
        store.set_int(state::keys::kSniper, 2);
        flags.levelnum = level;
        flags.deathcount = mission::KillTarget(level);
        game->load_scene_now("Mission1");
        game->frame(kStep);
        // Any level but 1 is taken for the wave mode here, so another mission number would look
        // for the wrong briefing.
        press(level == 1 ? "Canvas/IntsPanel/Close" : "Canvas/WaveBrief/Close");
        run(2.5);
        // Drops the click that closed the briefing and the sounds of the weapon switch, so what is
        // noted from here on belongs to the event.
        heard.clear();
    }
    // Looked up on each call, because every play_mission loads the scene anew.
    framework::FPSPlayer& body() {
        return *game->find("FPS Player")->get_component<framework::FPSPlayer>();
    }
    void hold_key(engine::Key key, double seconds) {
        // The key is released after the last frame of the run, so the game sees the release only
        // when the caller runs on.
        game->input().press(key);
        run(seconds);
        game->input().release(key);
    }

    std::unique_ptr<engine::Engine> game;
    engine::AudioSystem* audio = nullptr;
    enum class Channel { Effects, Interface, Neither };
    // The flag and the blend must agree: an interface source has to be flat, with blend 0, and any
    // other source has to have a blend above 0. A mixture gives Neither, which no case expects, so
    // it fails the comparison.
    static Channel channel_of(const engine::AudioSource& source) {
        if (source.interface_channel)
            return source.spatial_blend == 0.0f ? Channel::Interface : Channel::Neither;
        return source.spatial_blend > 0.0f ? Channel::Effects : Channel::Neither;
    }

    std::map<std::string, Channel> heard;  // clip name: where it was heard
};

// One row of the table: all its sounds must be heard, on the one channel, after `act` has run.
struct EventCase {
    const char* event;
    std::vector<const char*> sounds;
    EventSounds::Channel channel;
    std::function<void(EventSounds&)> act;
};

TEST_F(EventSounds, EveryEventAPlayerMeetsIsHeardOnItsChannel) {
    const EventCase cases[] = {
        {"a menu button",
         {"Click"},
         EventSounds::Channel::Interface,
         [](EventSounds& t) {
             t.game->load_scene_now("UIScene");
             t.run(0.1);
             // Forgets whatever the menu played while loading, so that the Click can only come
             // from the button.
             t.heard.clear();
             t.press("Canvas/Panels/MainMenu/Play");
             t.run(0.1);
         }},
        {"a button of the mission's panels",
         {"Click"},
         EventSounds::Channel::Interface,
         [](EventSounds& t) {
             t.play_mission();
             t.press("Canvas/Controls/Pause");
             t.run(0.1);
         }},
        {"a button that leaves the mission",
         {"Click"},
         EventSounds::Channel::Interface,
         [](EventSounds& t) {
             t.play_mission();
             t.press("Canvas/Controls/Pause");
             t.run(0.3);
             // The Pause button clicks too; without this its click would be taken for the Home
             // button's.
             t.heard.clear();
             t.press("Canvas/PausePanel/Home");
             // Three frames are enough for the menu to replace the mission. The click has to be
             // playing still or again after that change to be noted.
             t.run(0.05);
             EXPECT_NE(t.game->find("Canvas/Panels"), nullptr) << "the menu is up";
         }},
        {"running",
         {"player_step1", "player_step2", "player_step3", "player_step4"},
         EventSounds::Channel::Effects,
         [](EventSounds& t) {
             t.play_mission();
             // Back and forth over the free part of the roof the mission starts on.
             for (int lap = 0; lap < 4; ++lap)
                 t.hold_key(lap % 2 == 0 ? engine::Key::S : engine::Key::W, 1.4);
         }},
        {"a jump and its landing",
         {"player_jump", "player_land"},
         EventSounds::Channel::Effects,
         [](EventSounds& t) {
             t.play_mission();
             // A tap of three frames starts the jump; the 1.5 seconds after it leave time to come
             // down, as the landing is expected too.
             t.hold_key(engine::Key::Space, 0.05);
             t.run(1.5);
         }},
        {"fire pressed on an empty magazine",
         {"dry_fire"},
         EventSounds::Channel::Effects,
         [](EventSounds& t) {
             t.play_mission();
             framework::WeaponBehavior* gun = t.body().current_weapon.get();
             // Leaves only this lambda. The loop below still looks for the sound and reports it as
             // not heard.
             ASSERT_NE(gun, nullptr);
             gun->bullets_left = 0;
             gun->ammo = 0;
             t.game->input().press_mouse(engine::MouseButton::Left);
             t.run(0.2);
             t.game->input().release_mouse(engine::MouseButton::Left);
         }},
        {"zooming in and out",
         {"zoom_in", "zoom_out"},
         EventSounds::Channel::Effects,
         [](EventSounds& t) {
             t.play_mission();
             // The button is held for half a second and let go for another half, since zooming out
             // is heard only after the release.
             t.game->input().press_mouse(engine::MouseButton::Right);
             t.run(0.5);
             t.game->input().release_mouse(engine::MouseButton::Right);
             t.run(0.5);
         }},
        {"a medic kit used",
         {"medic_use"},
         EventSounds::Channel::Effects,
         [](EventSounds& t) {
             // Stored before the mission loads, so that the player has a kit to use.
             engine::progress_store(*t.game).set_int(state::keys::kMedic, 1);
             t.play_mission();
             // Takes some health first, so that the kit has something to heal, then forgets the
             // sounds of being hurt.
             t.body().apply_damage(30.0f);
             t.heard.clear();
             t.press("Canvas/Vitals/Medic");
             t.run(0.2);
             // The kit must also be used up, from 1 to 0: a sound without the effect would not do.
             EXPECT_EQ(engine::progress_store(*t.game).get_int(state::keys::kMedic, 0), 0);
         }},
        {"a medic box picked up in the wave mode",
         {"medic_use"},
         EventSounds::Channel::Effects,
         [](EventSounds& t) {
             t.play_mission(22);
             const std::vector<engine::GameObject*> boxes = t.game->find_all_with_tag("MedicBox");
             ASSERT_FALSE(boxes.empty());
             // Moves the player onto the first box through the controller; the pick-up itself is
             // left to the frames that follow.
             t.game->find("FPS Player")
                 ->get_component<engine::CharacterController>()
                 ->teleport(boxes.front()->transform().position());
             t.run(0.3);
             // Only the size of the old list is used after the pick-up, since the object it points
             // to may be gone by then.
             EXPECT_LT(t.game->find_all_with_tag("MedicBox").size(), boxes.size()) << "taken";
         }},
        {"a head shot (the flag the hit hook raises)",
         {"headshot_confirm"},
         EventSounds::Channel::Interface,
         [](EventSounds& t) {
             t.play_mission();
             flags.HeadShot = true;
             t.run(0.2);
         }},
        {"the mission completed (the last kill's flag)",
         {"mission_win"},
         EventSounds::Channel::Interface,
         [](EventSounds& t) {
             t.play_mission();
             // Raised directly, without killing the soldiers. The jingle may come late, so the run
             // is longer than in the other cases.
             flags.LC = true;
             t.run(3.5);
         }},
        {"the player killed",
         {"mission_lose"},
         EventSounds::Channel::Interface,
         [](EventSounds& t) {
             t.play_mission();
             // Far more damage than the 30 of the medic case, enough to kill in one blow.
             t.body().apply_damage(1000.0f);
             t.run(2.5);
         }},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.event);
        // Flags and notes start afresh for each case; the engine and its store do not, so a case
        // that needs a stored value sets it itself.
        state::reset_flags();
        heard.clear();
        c.act(*this);
        for (const char* sound : c.sounds) {
            SCOPED_TRACE(sound);
            // The checks go from cause to effect: the sound tool has a recipe, the clip was
            // installed, and only then whether it was heard. The first that fails tells where the
            // sound got lost.
            const auto made = sound_synth::recipes();
            EXPECT_TRUE(
                std::any_of(made.begin(), made.end(),
                            [sound](const sound_synth::Recipe& r) { return r.name == sound; }))
                << "the sound tool makes no such sound";
            const engine::AudioClipRef clip = audio->clips().find(sound);
            ASSERT_NE(clip, nullptr) << "the build installed no such file";
            EXPECT_GT(clip->length, 0.0f);
            // Stops the whole test, so the cases after a silent one are not tried. It also guards
            // the at() below, which throws on a missing name.
            ASSERT_TRUE(heard.contains(sound)) << "not heard";
            EXPECT_EQ(heard.at(sound), c.channel);
        }
    }
}

// The buttons of a scene file with what each press runs, by object path.
void collect_buttons(const nlohmann::json& object, const std::string& parent,
                     std::map<std::string, nlohmann::json>& buttons) {
    // Builds the same kind of path that the tests press: an object at the root gives "Canvas", its
    // child "Canvas/Panels". An object without a name counts as an empty one.
    const std::string path =
        parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
        if (component.value("type", "") == "Button")
            buttons[path] = component.value("on_click", nlohmann::json());
    }
    for (const nlohmann::json& child : object.value("children", nlohmann::json::array()))
        collect_buttons(child, path, buttons);
}

TEST(ButtonClicks, EveryButtonOfTheMenusClicksFirstButTheMuteSwitchAndTheMedicKit) {
    struct Case {
        // Also the name of the scene's file, without its ending.
        const char* scene;
        const char* clicker;              // the object whose btnclick plays the click
        std::vector<std::string> silent;  // with sounds of their own, or none wanted
    };
    const Case cases[] = {
        // Turning the sound off is answered by the silence; a click there would wait under the
        // pause and play when the sound comes back.
        {"UIScene", "Menu", {"Canvas/Panels/TopBar/SoundOn"}},
        // Using a kit is heard as the kit.
        {"Mission1", "GameManager", {"Canvas/Vitals/Medic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::ifstream file(asset_dir() / "scenes" / (std::string(c.scene) + ".json"));
        // A missing or broken file makes the parser throw, which fails the test instead of leaving
        // an empty list of buttons.
        const nlohmann::json scene = nlohmann::json::parse(file);
        std::map<std::string, nlohmann::json> buttons;
        for (const nlohmann::json& object : scene.at("objects"))
            collect_buttons(object, "", buttons);
        // There must be more buttons than silent ones, so at least one is left that has to click.
        ASSERT_GT(buttons.size(), c.silent.size());
        for (const auto& [path, on_click] : buttons) {
            SCOPED_TRACE(path);
            const bool silent = std::find(c.silent.begin(), c.silent.end(), path) != c.silent.end();
            // The click must be the first call and another must follow it, so a button that only
            // clicks and does nothing fails. The first entry has to equal the pair exactly: the
            // right object, the right method and no further keys.
            const bool clicks =
                on_click.is_array() && on_click.size() >= 2 &&
                on_click[0] == nlohmann::json{{"target", c.clicker}, {"method", "btnclick"}};
            // Works in both directions: a button off the list must click and one on it must not.
            // For the medic kit `silent` is true, so a click put first in its list would fail.
            EXPECT_NE(clicks, silent);
        }
    }
}

}  // namespace
}  // namespace kw::app
