/*
 * Checks the synthesised sounds from recipe to file. The names used by scenes and prefabs are
 * gathered by walking their JSON and matched with the recipes; the sounds are then made, encoded
 * as WAV and decoded again, and their level, ending and decay are measured on the decoded samples.
 * decoded_bank() does that work once, and the tests of level and decay share the result. The last
 * tests compare fresh encodings with the installed files and check that the writer leaves an
 * unchanged file alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/window/pcm_clip.hpp"
#include "sound_synth/sound_bank.hpp"
#include "sound_synth/wav_writer.hpp"

namespace kw::sound_synth {
namespace {

const std::filesystem::path kAssets = KESTREL_ASSET_DIR;

// Ignores case and accepts three whole names or one of three endings: "fireSnd" counts, "clips"
// does not. A new sound field whose key fits none of these would not be searched.
bool names_a_sound(std::string key) {
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key == "clip" || key == "footsteps" || key == "btn_click" || key.ends_with("sound") ||
           key.ends_with("sounds") || key.ends_with("snd");
}

// Every string a scene or prefab gives to a sound field, at any depth.
void collect_sound_names(const nlohmann::json& j, std::set<std::string>& names) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (names_a_sound(key) && value.is_string())
                names.insert(value.get<std::string>());
            else if (names_a_sound(key) && value.is_array()) {
                for (const auto& item : value)
                    if (item.is_string())
                        names.insert(item.get<std::string>());
            }
            // Runs whether or not the key names a sound, so objects nested inside a sound array
            // are searched too; a bare string ends the walk.
            collect_sound_names(value, names);
        }
    } else if (j.is_array()) {
        for (const auto& item : j)
            collect_sound_names(item, names);
    }
}

TEST(SoundBank, HasASoundForEveryNameTheShippedScenesAndPrefabsUse) {
    std::set<std::string> used;
    for (const char* folder : {"scenes", "prefabs"}) {
        // Visits the folder's own entries and does not go into subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(kAssets / folder)) {
            if (entry.path().extension() == ".json")
                collect_sound_names(nlohmann::json::parse(std::ifstream(entry.path())), used);
        }
    }
    ASSERT_TRUE(used.contains("AK47_fire"));  // the walk finds the rig's sounds
    std::set<std::string> made;
    // insert() gives false in `second` for a name already present, which catches two recipes with
    // one name. A sound that nothing uses is allowed.
    for (const Recipe& recipe : recipes())
        EXPECT_TRUE(made.insert(std::string(recipe.name)).second) << "twice: " << recipe.name;
    for (const std::string& name : used)
        EXPECT_TRUE(made.contains(name)) << "no sound made for '" << name << "'";
}

// Each sound as the game will decode it.
struct Decoded {
    std::string name;
    window::PcmClip clip;
};

const std::vector<Decoded>& decoded_bank() {
    // A function-local static, built on the first call and kept for the process. A sound that
    // fails to decode throws with its name instead of leaving a gap in the bank.
    static const std::vector<Decoded> bank = [] {
        std::vector<Decoded> list;
        for (const Recipe& recipe : recipes()) {
            const Sound sound = make_sound(recipe);
            window::PcmResult result =
                window::decode_wav(encode_wav(sound.samples, sound.channels));
            if (!result.clip)
                throw std::runtime_error(sound.name + ": " + result.error);
            list.push_back({sound.name, std::move(*result.clip)});
        }
        return list;
    }();
    return bank;
}

// Works on interleaved samples in the half-open range from `from` to `to`, which must not pass the
// end. An empty range gives 0 instead of dividing by zero.
float rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.0f;
}

TEST(SoundBank,
     EverySoundIsAudiblePeaksBelowMinusOneDecibelAndEndsWithoutAStepOrLoopsWithoutASeam) {
    for (const Decoded& d : decoded_bank()) {
        SCOPED_TRACE(d.name);
        const auto& s = d.clip.samples;
        EXPECT_EQ(d.clip.sample_rate, kSampleRate);
        ASSERT_GT(d.clip.frames(), static_cast<std::size_t>(kSampleRate / 20));
        float peak = 0.0f;
        for (float x : s) {
            // Must come before the maximum: std::max(peak, NaN) keeps peak, so a NaN would pass
            // unseen.
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, std::abs(x));
        }
        EXPECT_GT(peak, 0.3f);
        // The limiter's ceiling holds in the file: no sound reaches -1 dBFS.
        EXPECT_LT(peak, std::pow(10.0f, -1.0f / 20.0f));
        const std::size_t ch = static_cast<std::size_t>(d.clip.channels);
        if (d.name.starts_with("ambient")) {
            // The jump from the last frame back to the first is like any step inside the loop.
            double steps = 0.0;
            // Samples are interleaved, so the one `ch` places back belongs to the same channel, a
            // frame earlier.
            for (std::size_t i = ch; i < s.size(); ++i)
                steps += std::abs(s[i] - s[i - ch]);
            const double typical = steps / static_cast<double>(s.size() - ch);
            // With a mean step of 0.01 the seam may jump by up to 8 * 0.01 + 0.001 = 0.081; the
            // constant leaves some room when the loop is nearly silent.
            for (std::size_t c = 0; c < ch; ++c)
                EXPECT_LT(std::abs(s[c] - s[s.size() - ch + c]), 8.0 * typical + 1e-3);
        } else {
            // A sound that isn't looped must finish close to zero in each channel, as stopping at
            // a higher level would click.
            for (std::size_t c = 0; c < ch; ++c)
                EXPECT_LT(std::abs(s[s.size() - ch + c]), 1e-3f);
        }
    }
}

TEST(SoundBank, ShotsHitAtOnceAndDieAwayInTheirTail) {
    for (const Decoded& d : decoded_bank()) {
        if (!d.name.ends_with("_fire"))
            continue;
        SCOPED_TRACE(d.name);
        const auto& s = d.clip.samples;
        // An index into the interleaved samples, chosen by magnitude so that a negative peak
        // counts. A stereo frame takes two samples, so the limit below comes to 20 ms for a stereo
        // clip.
        const auto peak_at = static_cast<std::size_t>(
            std::max_element(s.begin(), s.end(),
                             [](float a, float b) { return std::abs(a) < std::abs(b); }) -
            s.begin());
        EXPECT_LT(peak_at, static_cast<std::size_t>(kSampleRate / 25));  // within 40 ms
        const float onset = rms(s, 0, kSampleRate / 20);
        // The last tenth of the clip must lie more than 20 dB below its opening, which is a factor
        // of 0.1 in amplitude.
        const float tail = rms(s, s.size() * 9 / 10, s.size());
        EXPECT_LT(tail, onset * 0.1f);
        EXPECT_GT(rms(s, s.size() / 4, s.size() / 2), 0.0f);  // a tail, not a click
    }
}

TEST(SoundBank, TheSameRecipeMakesTheSameBytesAndTheBuildInstalledThem) {
    for (const Recipe& recipe : recipes()) {
        SCOPED_TRACE(recipe.name);
        const Sound first = make_sound(recipe);
        // Making the sound twice in one process shows up state carried over from the first call,
        // such as a noise generator that runs on.
        const Sound second = make_sound(recipe);
        const std::vector<unsigned char> bytes = encode_wav(first.samples, first.channels);
        EXPECT_EQ(bytes, encode_wav(second.samples, second.channels));
        // A missing file reads as no bytes and fails the comparison below.
        std::ifstream in(kAssets / "sounds" / (std::string(recipe.name) + ".wav"),
                         std::ios::binary);
        const std::vector<unsigned char> installed((std::istreambuf_iterator<char>(in)),
                                                   std::istreambuf_iterator<char>());
        EXPECT_TRUE(installed == bytes) << "assets/sounds holds another version";
    }
}

TEST(WavWriter, RewritesAFileOnlyWhenItsBytesChange) {
    const std::filesystem::path path =
        std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "sound_synth_rewrite.wav";
    // A file left by an earlier run could already hold these bytes, and the first write would then
    // report no change.
    std::filesystem::remove(path);
    const std::vector<unsigned char> a = encode_wav({0.0f, 0.5f}, 1);
    const std::vector<unsigned char> b = encode_wav({0.0f, -0.5f}, 1);
    EXPECT_TRUE(write_if_changed(path, a));
    EXPECT_FALSE(write_if_changed(path, a));
    EXPECT_TRUE(write_if_changed(path, b));
    const window::PcmResult back = window::load_wav(path);
    ASSERT_TRUE(back.clip);
    EXPECT_NEAR(back.clip->samples[1], -0.5f, 1e-4f);
    // Nothing with the .part suffix may remain beside the file after the writes.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
}

}  // namespace
}  // namespace kw::sound_synth
