/*
 * Loads mission scenes for chosen levels and checks how the set-up leaves them: city, sky, light,
 * panels, objective group, player start, audio and weapons. start_level puts the level and its
 * kill target in the shared flags, loads the scene and runs one frame, after which the results can
 * be read. Whatever the store must hold is therefore written before that call. Tests that run
 * several cases call make_engine for each one, which replaces the engine and starts with an empty
 * store, so no reference into the old engine may be kept.
 */
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>

#include "mission_scene.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::mission::testing {
namespace {

using state::flags;

// The five values repeat by (level - 1) % 5 for levels 1 to 20: level 18 gives 17 % 5 = 2, the
// third value, 5. Zero, negative levels and those above 20 give 7, which includes the wave level
// 22, whose count the set-up then replaces.
TEST(KillTarget, RepeatsFourFiveFiveSevenSevenOverTheMissionsAndGivesSevenElsewhere) {
    struct Case {
        int level;
        int kills;
    };
    const Case cases[] = {{1, 4},  {2, 5},  {3, 5},  {4, 7},  {5, 7},  {6, 4},  {7, 5},
                          {10, 7}, {11, 4}, {15, 7}, {16, 4}, {17, 5}, {18, 5}, {19, 7},
                          {20, 7}, {21, 7}, {22, 7}, {0, 7},  {-3, 7}, {100, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(KillTarget(c.level), c.kills) << "level " << c.level;
}

bool near(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b) < 1e-3f;
}
// The dot product is the cosine of half the angle between the two turns, so 0.9999 allows about
// 1.6 degrees. Neighbouring objective groups are 9 degrees apart, which gives 0.9969 and fails.
// The absolute value accepts a quaternion and its negative as the same turn.
bool same_turn(glm::quat a, glm::quat b) {
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

struct SetupCase {
    int level;
    bool guide;
    // Whether the stick appears once a touch screen is in use; with mouse and keyboard it is
    // hidden for every level.
    bool joystick;
    bool city1;
    bool city2;
    const char* sky;
    bool white_light;
    const char* briefing;  // IntsPanel's line; the scene's "briefing" when not written
    int group;             // active objective group (level number), 0 for none
    bool wave;             // wave arena, wavebrief and a wave start point
    int deathcount;
    const char* log;  // a line the set-up must write, or nullptr
};

class MissionSetup : public MissionScene, public ::testing::WithParamInterface<SetupCase> {};

// Checks the state after the first frame, then switches the input device to touch and back, so the
// checks on the stick depend on the order of the steps at the end.
TEST_P(MissionSetup, PreparesTheSceneForTheLevel) {
    const SetupCase& c = GetParam();
    engine::LogCapture log;
    start_level(c.level);
    const std::string at = "level " + std::to_string(c.level);

    EXPECT_EQ(shown("Canvas/Controls/Guide"), false) << at << ": Guide sits in the overlay";
    // Asks for the object's own switch, because the inactive overlay above it hides Guide at every
    // level and would mask the difference.
    EXPECT_EQ(object("Canvas/Controls/Guide").active_self(), c.guide) << at;
    EXPECT_FALSE(shown("Canvas/JoyStick")) << at << ": no thumb stick for mouse and keyboard";
    EXPECT_EQ(shown("City1"), c.city1) << at;
    EXPECT_EQ(shown("City2"), c.city2) << at;
    // An assertion that ends the test, since the next line reads through the pointer.
    ASSERT_NE(render->sky_material(), nullptr);
    EXPECT_EQ(render->sky_material()->name, c.sky) << at;
    // The level changes the sky and equator colours only; the ground stays grey in every case.
    const glm::vec4 light = c.white_light ? kWhite : kGrey;
    EXPECT_EQ(render->environment().ambient_sky, light) << at;
    EXPECT_EQ(render->environment().ambient_equator, light) << at;
    EXPECT_EQ(render->environment().ambient_ground, kGrey) << at;

    EXPECT_EQ(shown("Canvas/IntsPanel"), !c.wave) << at;
    EXPECT_EQ(shown("Canvas/WaveBrief"), c.wave) << at;
    EXPECT_EQ(text("Canvas/IntsPanel/Solnum"), c.briefing) << at;
    // Goes through all 20 groups, so a second group left active fails as well as a missing one.
    // With group 0 none may be active.
    for (int n = 1; n <= 20; ++n) {
        const std::string group = "Missions/Mission" + std::to_string(n);
        EXPECT_EQ(object(group.c_str()).active_self(), n == c.group) << at << ", " << group;
    }
    EXPECT_EQ(flags.deathcount, c.deathcount) << at;
    for (const char* item : {"Canvas/Text1", "Canvas/Text2", "Canvas/Text3", "WaveSystem"})
        EXPECT_EQ(shown(item), c.wave) << at << ", " << item;
    EXPECT_EQ(shown("Roadblock"), !c.wave) << at;
    EXPECT_EQ(shown("MedicBox"), c.wave) << at;

    const glm::vec3 body = object("FPS Player").transform().position();
    const glm::quat view = object("Main Camera").transform().rotation();
    // The marker of group n is at (n, 0, 2n) and turned 9n degrees, so level 6 puts the body at
    // (6, 0, 12) and turns the view by 54 degrees. A wrong group shows in both.
    if (c.group > 0) {
        const float n = static_cast<float>(c.group);
        EXPECT_TRUE(near(body, {n, 0, 2 * n})) << at;
        EXPECT_TRUE(same_turn(view, glm::quat(glm::radians(glm::vec3(0, 9 * n, 0))))) << at;
    } else if (c.wave) {
        // The start point is drawn at random, so either one is right here; that both can occur is
        // tested separately below.
        EXPECT_TRUE(near(body, {100, 0, 0}) || near(body, {-100, 0, 0})) << at;
        EXPECT_TRUE(same_turn(view, glm::quat(1, 0, 0, 0))) << at;
    } else {
        EXPECT_TRUE(near(body, {0, 0, -50})) << at << ": the player stays where the scene put it";
    }
    if (c.log != nullptr) {
        EXPECT_TRUE(log.contains(c.log)) << at;
    }

    // The look waits for the camera to be turned, then follows the player.
    auto* look = object("Main Camera").get_component<framework::MouseLook>();
    EXPECT_FALSE(look->enabled()) << at;
    game->input().set_device(engine::InputDevice::Touch);
    // Six frames at 60 a second, enough for the look to be enabled and for the stick to react to
    // the new device.
    run(0.1);
    EXPECT_TRUE(look->enabled()) << at;
    EXPECT_EQ(shown("Canvas/JoyStick"), c.joystick)
        << at << ": the level's choice on a touch screen";
    game->input().set_device(engine::InputDevice::KeysAndMouse);
    run(0.1);
    EXPECT_FALSE(shown("Canvas/JoyStick")) << at << ": gone again once the keys are used";
}

// Levels 1, 6 and 10 cover the first city, 11, 16 and 20 the second, and 21, 22 and 0 lie outside
// the missions. The test name is built from the level, and names must be unique, so a level can
// appear only once in this table.
INSTANTIATE_TEST_SUITE_P(
    Levels, MissionSetup,
    ::testing::Values(SetupCase{1, true, false, true, false, "SkyDay", true, "Kill  4  Enemy", 1,
                                false, 4, nullptr},
                      SetupCase{6, false, true, true, false, "SkyDay", true, "Kill  4  Enemy", 6,
                                false, 4, nullptr},
                      SetupCase{10, false, true, true, false, "SkyDay", true, "Kill  7  Enemy", 10,
                                false, 7, nullptr},
                      SetupCase{11, false, false, false, true, "SkyDusk", false, "Kill  4  Enemy",
                                11, false, 4, nullptr},
                      SetupCase{16, false, true, false, true, "SkyDusk", false, "Kill  4  Enemy",
                                16, false, 4, nullptr},
                      SetupCase{20, false, true, false, true, "SkyDusk", false, "Kill  7  Enemy",
                                20, false, 7, nullptr},
                      // No mission and no wave mode: the briefing stays up with no objective group.
                      SetupCase{21, false, true, false, true, "SkyDusk", false, "Kill  7  Enemy", 0,
                                false, 7, "GameManager: no objective group for level 21"},
                      // Both cities stay as the scene has them; the wave arena sets the dusk sky.
                      SetupCase{22, false, true, true, false, "SkyDusk", false, "briefing", 0, true,
                                100000, nullptr},
                      // Started without the menu: the joystick stays as the scene has it.
                      SetupCase{0, true, true, true, false, "SkyDay", true, "Kill  7  Enemy", 0,
                                false, 7, "GameManager: no objective group for level 0"}),
    [](const auto& test) { return "Level" + std::to_string(test.param.level); });

TEST_F(MissionScene, WaveModeStartsAtEitherStartPointByTheEngineRandom) {
    std::set<float> starts;
    // Stops as soon as both start points have been seen. The seeds are fixed, so the outcome is
    // the same on each run, and 16 of them leave ample room for a draw between two points.
    for (std::uint64_t seed = 1; seed <= 16 && starts.size() < 2; ++seed) {
        make_engine(seed);
        start_level(22);
        starts.insert(object("FPS Player").transform().position().x);
    }
    EXPECT_EQ(starts, (std::set<float>{-100.0f, 100.0f}));
}

// Level 21 is no mission either, but it keeps its briefing and a count of 7. From 23 on a level is
// treated as the wave mode: start_level stores 7 as the count and the set-up replaces it with
// 100000.
TEST_F(MissionScene, LevelsPastTheWaveModeStartTheWaveModeAndSaySo) {
    engine::LogCapture log;
    start_level(23);
    EXPECT_TRUE(shown("Canvas/WaveBrief"));
    EXPECT_EQ(flags.deathcount, 100000);
    EXPECT_TRUE(log.contains("GameManager: level 23 is no mission, starting the wave mode"));
}

// The kill target depends on the level alone, so the briefing still says 5 for level 3. The group
// that does exist must not be used as a substitute, and the player stays where the scene has it.
TEST_F(MissionScene, ASceneWithFewerObjectiveGroupsThanTheLevelKeepsItsBriefing) {
    engine::LogCapture log;
    start_level(3, "OneMission");
    EXPECT_TRUE(log.contains("GameManager: no objective group for level 3"));
    EXPECT_TRUE(shown("Canvas/IntsPanel"));
    EXPECT_EQ(text("Canvas/IntsPanel/Solnum"), "Kill  5  Enemy");
    EXPECT_FALSE(object("Missions/Mission1").active_self());
    EXPECT_TRUE(near(object("FPS Player").transform().position(), {0, 0, -50}));
    // Nothing is checked afterwards; the 30 frames only have to run through without an objective
    // group.
    run(0.5);
}

// A stored 2 pauses and 3 resumes, whatever the state was before. With 0 or 1 the state is left as
// it was, which is why 0 is tried from both sides.
TEST_F(MissionScene, StoredSoundChoicePausesOrResumesAllAudio) {
    struct Case {
        int sound;
        bool paused_before;
        bool paused_after;
    };
    const Case cases[] = {
        {2, false, true}, {3, true, false}, {0, true, true}, {0, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        make_engine(1);
        store().set_int("sound", c.sound);
        // Set before the level starts, because the set-up in the first frame may overrule it.
        audio->set_paused(c.paused_before);
        start_level(1);
        EXPECT_EQ(audio->paused(), c.paused_after)
            << "sound " << c.sound << ", paused before " << c.paused_before;
    }
}

// Each digit stands for one name in weapons, in that order. The pair {0, 2} shows the two codes
// apart: without an SMG code m4a1 and AK47 stay, while Sniper 2 takes Awm away and gives Ak74,
// hence 01011000. Codes 5 and 7 give the same result.
TEST_F(MissionScene, EquippedWeaponCodesDecideWhichArmouryWeaponsThePlayerHas) {
    struct Case {
        int smg;
        int sniper;
        const char* owned;  // children 1..8; the scene owns m4a1, AK47 and Awm
    };
    const Case cases[] = {{0, 0, "01010100"}, {1, 1, "01010100"}, {2, 2, "10001000"},
                          {5, 5, "00010001"}, {7, 7, "00010001"}, {3, 4, "01000010"},
                          {0, 2, "01011000"}};
    const char* weapons[] = {"MP5A", "m4a1", "ShotGun", "AK47", "Ak74", "Awm", "P88", "Heavy"};
    for (const Case& c : cases) {
        make_engine(1);
        // A 0 in the table means that the key is not written at all, so the set-up meets a store
        // without it and the scene's own weapons stay.
        if (c.smg != 0)
            store().set_int("SMG", c.smg);
        if (c.sniper != 0)
            store().set_int("Sniper", c.sniper);
        start_level(3);
        std::string owned;
        for (const char* name : weapons) {
            const std::string path = std::string("Armoury/") + name;
            owned += object(path.c_str()).get_component<framework::WeaponBehavior>()->have_weapon
                         ? '1'
                         : '0';
        }
        EXPECT_EQ(owned, c.owned) << "SMG " << c.smg << ", Sniper " << c.sniper;
    }
}

}  // namespace
}  // namespace kw::mission::testing
