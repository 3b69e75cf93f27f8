/*
 * Checks how audio sources start, layer one-shots, pause, stop and go away with their object, and
 * how scene files fill in their settings. Tests make sources through the fixture, step frames of
 * 1/8 s and compare play times with the mixer's active voices. The fixture's clips last 2 s and
 * 0.5 s, so 16 frames end the music and 4 end a shot. The last two tests write their own scene
 * files into the asset folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio_fixtures.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using AudioSourceFrames = AudioScene;

TEST_F(AudioSourceFrames, PlayOnAwakeStartsAtEnableAndSoundRunsOnUnscaledTime) {
    // The sound file is listed under its name without folder or extension, even though its content
    // is no real audio.
    EXPECT_NE(audio->clips().find("beep"), nullptr);
    auto& music = source("Music", "music");
    auto& quiet = source("Quiet", "music", [](auto& s) { s.play_on_awake = false; });
    EXPECT_TRUE(music.is_playing());
    EXPECT_FALSE(quiet.is_playing());

    // With game time stopped, 4 frames still move the music by 4 x 0.125 = 0.5 s.
    engine->set_time_scale(0.0f);
    frames(4);
    EXPECT_FLOAT_EQ(music.time(), 0.5f);
    quiet.play();
    // The music goes from 0.5 s to 2.0 s and ends, while the source started 4 frames later stands
    // at 1.5 s.
    frames(12);  // music reaches its 2 s end
    EXPECT_FALSE(music.is_playing());
    EXPECT_TRUE(quiet.is_playing());
    EXPECT_FLOAT_EQ(quiet.time(), 1.5f);
}

TEST_F(AudioSourceFrames, OneShotsLayerOverTheMainClipWithoutRestartingIt) {
    auto& gun = source("Gun", "music", [](auto& s) { s.volume = 0.8f; });
    // Moves the music to 0.125 s first; were it restarted by a one-shot, the time read further
    // down would be 0.
    frames(1);
    LogCapture log;
    gun.play_one_shot("shot", 0.5f);
    gun.play_one_shot("shot");
    gun.play_one_shot("boom");
    gun.play_one_shot("boom");
    EXPECT_THAT(log.lines(), ElementsAre("AudioSource on Gun: no sound clip 'boom'"));

    std::vector<float> volumes;
    for (const ActiveVoice& v : audio->mixer().active_voices())
        volumes.push_back(v.volume);
    // The main clip comes first, then the shots in the order played. A shot's volume is the
    // source's times its own: 0.8 x 0.5 = 0.4, and 0.8 x 1 when none is given.
    EXPECT_THAT(volumes, ElementsAre(0.8f, 0.4f, 0.8f));
    EXPECT_FLOAT_EQ(gun.time(), 0.125f);

    frames(4);  // the 0.5 s shots end, the music goes on
    EXPECT_EQ(audio->mixer().active_voices().size(), 1u);
    EXPECT_FLOAT_EQ(gun.time(), 0.625f);
}

TEST_F(AudioSourceFrames, GlobalPauseHoldsEverySourceButThoseIgnoringIt) {
    auto& music = source("Music", "music");
    auto& menu = source("MenuClick", "music", [](auto& s) { s.ignore_listener_pause = true; });
    audio->set_paused(true);
    EXPECT_TRUE(audio->paused());
    frames(2);
    EXPECT_FLOAT_EQ(music.time(), 0.0f);
    // A source held by the global pause still counts as playing; only its time stands still.
    EXPECT_TRUE(music.is_playing());
    EXPECT_FLOAT_EQ(menu.time(), 0.25f);

    audio->set_paused(false);
    frames(1);
    EXPECT_FLOAT_EQ(music.time(), 0.125f);
}

TEST_F(AudioSourceFrames, DisablingStopsTheSourceAndDestroyingStopsTracking) {
    auto& music = source("Music", "music");
    EXPECT_EQ(audio->mixer().source_count(), 1u);
    music.set_enabled(false);
    EXPECT_FALSE(music.is_playing());
    // A disabled source leaves the mixer, and enabling it again starts it anew because
    // play_on_awake is set.
    EXPECT_EQ(audio->mixer().source_count(), 0u);
    music.set_enabled(true);
    EXPECT_TRUE(music.is_playing());

    engine->destroy(music.game_object());
    // Destruction takes effect in the frame, not at the call, so the count is read only after
    // stepping.
    frames(2);
    EXPECT_EQ(audio->mixer().source_count(), 0u);
}

TEST_F(AudioSourceFrames, AnInterfaceSourceThatGoesLetsItsOneShotsPlayOutAndAWorldSourceDoesNot) {
    struct Case {
        const char* name;
        bool interface_channel;
        bool paused;
        bool heard_after;
    };
    const Case cases[] = {
        {"interface", true, false, true},
        {"world", false, false, false},
        {"interface under the global pause", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& menu = source("Menu", "music", [&c](auto& s) {
            // Without the main clip playing, the shot is the only voice that can turn up in the
            // counts below.
            s.play_on_awake = false;
            s.interface_channel = c.interface_channel;
        });
        frames(1);
        menu.play_one_shot("shot");
        // The id is taken now because the source is gone once its object is destroyed.
        const std::uint64_t click = menu.one_shots().front().id;
        // The pause has to be set before the object goes: a held one-shot is then dropped, not
        // kept to sound after the pause ends.
        audio->set_paused(c.paused);
        engine->destroy(menu.game_object());  // as a scene load does
        frames(1);
        const auto voices = audio->mixer().active_voices();
        ASSERT_EQ(voices.size(), c.heard_after ? 1u : 0u);
        if (c.heard_after) {
            EXPECT_EQ(voices.front().id, click) << "the same voice plays on";
            EXPECT_FLOAT_EQ(voices.front().time, 0.125f);
            EXPECT_FALSE(voices.front().source->world_position()) << "heard flat";
        }
        frames(4);  // past the 0.5 s clip
        EXPECT_TRUE(audio->mixer().active_voices().empty());
        // Sources kept for their last shots must be let go when the shots end, here after 5 frames
        // or 0.625 s, or they would pile up with each scene load.
        EXPECT_EQ(audio->kept_sources(), 0u);
        // The pause belongs to the audio system that all the cases share, so it is lifted before
        // the next one.
        audio->set_paused(false);
    }
}

TEST_F(AudioSourceFrames, SceneFileGivesTheSettingsAndUnknownClipsLogOncePerName) {
    const auto file = assets / "speakers.json";
    write_scene(file, R"(
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": "music", "volume": 0.5,
          "pitch": 2.0, "spatial_blend": 1.0, "doppler_level": 0.0, "bypass_effects": true,
          "bypass_listener_effects": true, "bypass_reverb_zones": true, "min_distance": 2.0,
          "max_distance": 50.0, "rolloff": "Linear", "loop": true, "mute": true,
          "ignore_listener_pause": true}]},
        {"name": "Alarm", "components": [{"type": "AudioSource", "clip": "siren"}]},
        {"name": "Alarm2", "components": [{"type": "AudioSource", "clip": "siren",
          "play_on_awake": false}]},
        {"name": "Silent", "components": [{"type": "AudioSource", "clip": null}]})");
    // Capturing starts before the load, since the missing clip is reported while the scene is
    // being built.
    LogCapture log;
    engine->load_scene_now(file.string());
    // Two sources ask for 'siren', but only the first is reported, and a null clip is no error at
    // all.
    EXPECT_THAT(log.lines(), ElementsAre("AudioSource on Alarm: no sound clip 'siren'"));

    auto* radio = engine->find("Radio")->get_component<AudioSourceComponent>();
    EXPECT_EQ(radio->clip, audio->clips().find("music"));
    EXPECT_FLOAT_EQ(radio->volume, 0.5f);
    EXPECT_FLOAT_EQ(radio->pitch, 2.0f);
    EXPECT_FLOAT_EQ(radio->spatial_blend, 1.0f);
    EXPECT_FLOAT_EQ(radio->doppler_level, 0.0f);
    EXPECT_TRUE(radio->bypass_effects && radio->bypass_listener_effects &&
                radio->bypass_reverb_zones && radio->mute && radio->ignore_listener_pause);
    EXPECT_FLOAT_EQ(radio->min_distance, 2.0f);
    EXPECT_FLOAT_EQ(radio->max_distance, 50.0f);
    EXPECT_EQ(radio->rolloff, AudioRolloff::Linear);
    frames(12);  // 3 s of a 2 s clip at pitch 2: looping
    EXPECT_TRUE(radio->is_playing());

    // An unknown clip keeps its name (copies carry it) and ends at once.
    auto* alarm = engine->find("Alarm")->get_component<AudioSourceComponent>();
    ASSERT_NE(alarm->clip, nullptr);
    EXPECT_EQ(alarm->clip->name, "siren");
    EXPECT_FALSE(alarm->is_playing());
    // A spawned copy shares the clip of its original, so the two pointers are equal.
    GameObject& copy = engine->spawn(*engine->find("Radio"), {}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.get_component<AudioSourceComponent>()->clip, radio->clip);
    EXPECT_EQ(engine->find("Silent")->get_component<AudioSourceComponent>()->clip, nullptr);
}

TEST_F(AudioSourceFrames, WrongSettingValuesFailTheLoad) {
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"("rolloff": "Cubic")", "AudioSource.rolloff: 'Cubic' is not Logarithmic"},
        {R"("rolloff": 1)", "AudioSource.rolloff: expected \"Logarithmic\""},
        {R"("clip": 5)", "AudioSource.clip: expected a sound clip name or null"},
        {R"("volume": "loud")", "AudioSource.volume: expected a number"},
    };
    const auto file = assets / "bad_speaker.json";
    // The same file is rewritten for each case, so a load must take the new text and not an
    // earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        write_scene(file,
                    std::string(R"({"name": "Radio", "components": [{"type": "AudioSource", )") +
                        c.fields + "}]}");
        try {
            engine->load_scene_now(file.string());
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneError& e) {
            // The message has to name the file and the object as well as the field, so that the
            // author of a scene can find the mistake.
            EXPECT_THAT(e.what(), HasSubstr("bad_speaker.json: Radio: "));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    // None of the failed loads may leave a source behind in the mixer.
    EXPECT_EQ(audio->mixer().source_count(), 0u);
}

}  // namespace
}  // namespace kw::engine::testing
