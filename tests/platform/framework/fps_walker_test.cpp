/*
 * Drives the player's walker with simulated keys and checks where the body goes, how its stance
 * and lean change, and what it sounds like. Frames are run at 60 to the second, so a distance
 * covered in 60 frames can be compared directly with a speed. Tests first lay the floor and make
 * the player, then run a few frames so that it stands on the ground before anything is measured.
 * The sound tests extend the same scene with an audio system and note in which frame each clip
 * began.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <vector>

#include "framework_fixtures.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"

namespace kw::framework::test {
namespace {

using engine::Key;

// A positive angle turns right: 90 degrees takes forward from +Z to +X and right from +X to -Z.
glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

struct MoveCase {
    const char* name;
    std::vector<Key> keys;  // held for one second
    float yaw;              // body facing, degrees
    // Must be of unit length, because the test projects the movement onto it.
    glm::vec3 direction;    // expected world direction of travel
    // Names the walker's field rather than a number, so the expectation follows the tuned value.
    float FPSWalker::*speed;
    bool sprint;
};

class Moves : public PlayerScene, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, OnTheGroundAtTheSpeedOfTheStanceAlongTheBodysFacing) {
    const MoveCase& c = GetParam();
    floor();
    make_player();
    body->transform().set_rotation(yaw(c.yaw));
    run(10);
    ASSERT_TRUE(walker->grounded);
    // The field the case points to tells which stance it needs. Crouching is done before the start
    // is noted, so that it is not part of the measured movement.
    if (c.speed == &FPSWalker::crouch_speed) {
        tap(Key::C);
        ASSERT_TRUE(walker->crouched);
    }
    const glm::vec3 start = position();
    for (Key k : c.keys)
        engine.input().press(k);
    // One second, so the metres covered equal the speed.
    run(60);
    const glm::vec3 moved = position() - start;
    const float expected = walker->*c.speed;
    // The projection gives the distance in the wanted direction. What is left after taking it away
    // is drift to the side or up and down: a movement of (0.01, 0, 4) along +Z leaves 0.01, within
    // the 2 cm allowed.
    EXPECT_NEAR(glm::dot(moved, c.direction), expected, expected * 0.05f);
    EXPECT_NEAR(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0.0f, 0.02f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_EQ(walker->sprint_active, c.sprint);
    EXPECT_EQ(walker->can_run, c.sprint);
    // Walking on the flat must not count as falling.
    EXPECT_FLOAT_EQ(walker->falling_distance, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Stances, Moves,
    ::testing::Values(
        MoveCase{"Forward", {Key::W}, 0, {0, 0, 1}, &FPSWalker::run_speed, false},
        MoveCase{"ForwardTurnedRight", {Key::W}, 90, {1, 0, 0}, &FPSWalker::run_speed, false},
        MoveCase{"StrafeLeft", {Key::A}, 0, {-1, 0, 0}, &FPSWalker::run_speed, false},
        MoveCase{"Sprint", {Key::W, Key::LeftShift}, 0, {0, 0, 1}, &FPSWalker::sprint_speed, true},
        MoveCase{"NoSprintBackwards",
                 {Key::S, Key::LeftShift},
                 0,
                 {0, 0, -1},
                 &FPSWalker::run_speed,
                 false},
        MoveCase{
            "Crouched", {Key::W, Key::LeftShift}, 0, {0, 0, 1}, &FPSWalker::crouch_speed, false}),
    [](const ::testing::TestParamInfo<MoveCase>& c) { return std::string(c.param.name); });

TEST_F(PlayerScene, WalkingOffALedgeCountsTheFallUntilLanding) {
    floor();
    box("Ledge", {0, 1.5f, 0}, {4, 3, 4});  // top at y = 3, edge at z = 2
    make_player({0, 3, 0});
    run(10);
    ASSERT_TRUE(walker->grounded);
    engine.input().press(Key::W);
    float deepest = 0.0f;
    // Stays set once the body has left the ground; without it the loop would end at the first
    // frame, with the player still standing on the ledge. The limit of 120 frames stops it if
    // there is no landing.
    bool airborne = false;
    for (int i = 0; i < 120 && !(airborne && walker->grounded); ++i) {
        run(1);
        airborne = airborne || !walker->grounded;
        // The largest value is kept here because the walker sets its own back to 0 on landing.
        deepest = std::max(deepest, walker->falling_distance);
    }
    ASSERT_TRUE(airborne);
    EXPECT_TRUE(walker->grounded);
    // Less than the whole 3 m by the last frame's fall and the roll off the edge's corner.
    EXPECT_GT(deepest, 2.7f);
    EXPECT_LE(deepest, 3.0f);
    EXPECT_FLOAT_EQ(walker->falling_distance, 0.0f) << "reset on landing";
}

TEST_F(PlayerScene, AJumpRisesFallsBackAndEndsOnLanding) {
    floor();
    make_player();
    run(10);
    // Taken after settling, so the rise is measured from where the body really rests.
    const float ground = position().y;
    tap(Key::Space);
    EXPECT_TRUE(walker->jumping);
    float top = ground;
    float deepest = 0.0f;
    for (int i = 0; i < 120 && walker->jumping; ++i) {
        run(1);
        top = std::max(top, position().y);
        deepest = std::max(deepest, walker->falling_distance);
    }
    // The height at which the speed is used up, v * v / (2 * g): a jump at 4 m/s under a gravity
    // of 10 would reach 16 / 20 = 0.8 m. The tolerances leave room for movement in whole frames.
    const float apex = walker->jump_speed * walker->jump_speed / (2.0f * walker->gravity);
    EXPECT_NEAR(top - ground, apex, 0.1f);
    EXPECT_NEAR(deepest, apex, 0.15f) << "the fall is counted from the top of the jump";
    EXPECT_FALSE(walker->jumping);
    EXPECT_TRUE(walker->grounded);
    EXPECT_NEAR(position().y, ground, 0.03f);
}

TEST_F(PlayerScene, CrouchLowersTheCapsuleAndStandsOnlyWithHeadroom) {
    floor();
    make_player();
    run(10);
    const float standing_eye = walker->eye_height;
    tap(Key::C);
    EXPECT_TRUE(walker->crouched);
    // The capsule has its new height straight after the key, while the eye is given a second
    // before it is compared.
    EXPECT_FLOAT_EQ(walker->capsule_height(), walker->crouch_height);
    run(60);
    // The eye drops by as much as the top of the capsule, so the view stays at the same distance
    // below the head.
    EXPECT_NEAR(standing_eye - walker->eye_height, walker->standing_height - walker->crouch_height,
                1e-4f);
    // Shots over the crouched head pass.
    EXPECT_FALSE(physics->raycast({0, 1.6f, -5}, {0, 0, 1}, 10.0f).has_value());

    engine::BoxCollider& ceiling = box("Ceiling", {0, 1.75f, 0}, {4, 0.3f, 4});  // bottom 1.6
    run(1);
    tap(Key::C);
    EXPECT_TRUE(walker->crouched) << "no room to stand under the ceiling";
    tap(Key::Space);
    EXPECT_TRUE(walker->crouched) << "jump stands up only with room";
    // The same key goes down and gets up again. Under the ceiling getting up ends in a crouch,
    // with the capsule at crouching height, not standing inside the box.
    tap(Key::Z);
    EXPECT_TRUE(walker->prone);
    tap(Key::Z);
    EXPECT_TRUE(walker->crouched) << "from prone, crouch when standing does not fit";
    EXPECT_FLOAT_EQ(walker->capsule_height(), walker->crouch_height);

    // The same key that was refused now works, so it was the ceiling that held the player down. A
    // frame runs in between to let the object go.
    engine.destroy(ceiling.game_object());
    run(1);
    tap(Key::C);
    EXPECT_FALSE(walker->crouched);
    EXPECT_FLOAT_EQ(walker->capsule_height(), walker->standing_height);
}

TEST_F(PlayerScene, ProneCrawlsAndFlagsTheCrawl) {
    floor();
    make_player();
    run(10);
    tap(Key::Z);
    ASSERT_TRUE(walker->prone);
    // Lying still is not crawling; the flag needs movement.
    EXPECT_FALSE(walker->prone_move);
    const float z = position().z;
    hold(Key::W, 60);
    EXPECT_TRUE(walker->prone_move);
    EXPECT_NEAR(position().z - z, walker->prone_speed, walker->prone_speed * 0.05f);
}

class Lean : public PlayerScene {
protected:
    // Rest positions are left to the tests, since the body may still be turned and has yet to
    // settle.
    void SetUp() override {
        floor();
        make_player();
        pivot = &engine.create_object("Lean Pivot", body);
        pivot->transform().set_local_position({0, 0.7f, 0});
        // The lean collider sits on its own object beside the body, not under the pivot.
        engine::GameObject& shoulder = engine.create_object("Lean Collider");
        // Placed once from the body's position. With no parent to carry it along, any later
        // movement has to come from the walker.
        shoulder.transform().set_position(body->transform().position() + glm::vec3(0, 0.6f, 0));
        lean_collider = &shoulder.add_component<engine::SphereCollider>();
        lean_collider->radius = 0.2f;
        // A trigger reports overlaps without pushing, so it does not get in the body's way.
        lean_collider->is_trigger = true;
        walker->lean_pivot = pivot;
        walker->lean_collider = lean_collider;
    }

    engine::GameObject* pivot = nullptr;
    engine::SphereCollider* lean_collider = nullptr;
};

TEST_F(Lean, MovesThePivotAndItsColliderSidewaysAndBack) {
    // Turned so that a lean along the world's x axis, and not the body's right, would be noticed.
    body->transform().set_rotation(yaw(90));  // right is world -z
    run(10);
    const glm::vec3 pivot_rest = pivot->transform().position();
    const glm::vec3 collider_rest = lean_collider->transform().position();
    const glm::vec3 right = body->transform().right();

    engine.input().press(Key::E);
    run(30);
    EXPECT_FLOAT_EQ(walker->lean_amount, 1.0f);
    EXPECT_FLOAT_EQ(walker->lean_pos, walker->lean_distance);
    // Both objects must shift by this same vector, although one hangs below the body and the other
    // stands alone.
    const glm::vec3 d = walker->lean_distance * right;
    EXPECT_NEAR(glm::distance(pivot->transform().position(), pivot_rest + d), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(lean_collider->transform().position(), collider_rest + d), 0.0f,
                1e-4f);

    engine.input().release(Key::E);
    // The keys change over within one frame, from full right to full left. Five frames later the
    // lean is still on the right but less than full, so it moves gradually through 0.
    engine.input().press(Key::Q);
    run(5);
    EXPECT_GT(walker->lean_amount, 0.0f) << "eases through upright, no jump";
    EXPECT_LT(walker->lean_amount, 1.0f);
    run(30);
    EXPECT_FLOAT_EQ(walker->lean_amount, -1.0f);
    EXPECT_NEAR(glm::distance(pivot->transform().position(), pivot_rest - d), 0.0f, 1e-4f);

    // With neither key held both objects return to where they rested, with no offset left over.
    engine.input().release(Key::Q);
    run(30);
    EXPECT_FLOAT_EQ(walker->lean_amount, 0.0f);
    EXPECT_NEAR(glm::distance(pivot->transform().position(), pivot_rest), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(lean_collider->transform().position(), collider_rest), 0.0f, 1e-4f);
}

TEST_F(Lean, IsHeldUprightWhileSprinting) {
    run(10);
    engine.input().press(Key::W);
    engine.input().press(Key::LeftShift);
    // The lean key is held for the whole sprint, so an amount of 0 means it is being overruled.
    engine.input().press(Key::E);
    run(30);
    EXPECT_TRUE(walker->sprint_active);
    EXPECT_FLOAT_EQ(walker->lean_amount, 0.0f);
}

// The body's own sounds: each play of a clip on its audio source, as the frame it started in.
class BodySounds : public PlayerScene {
protected:
    struct Played {
        std::string clip;
        float volume;
        int frame;
    };

    // Prepares the sounds but not the player: a test lays its floor and calls make_player itself.
    void SetUp() override {
        audio = &engine.add_system(std::make_unique<engine::AudioSystem>(engine));
        for (const char* name : {"step_a", "step_b", "step_c", "jump", "land"})
            audio->clips().add(engine::AudioClip{name, 0.1f, {}});
    }
    // The base version comes first because it creates the body and walker that the next lines fill
    // in.
    void make_player(glm::vec3 feet = {0, 0, 0}) {
        PlayerScene::make_player(feet);
        body->add_component<engine::AudioSourceComponent>().spatial_blend = 1.0f;
        walker->footstep_sounds = {"step_a", "step_b", "step_c"};
        walker->jump_sound = "jump";
        walker->land_sound = "land";
    }
    // Runs `frames` frames and notes every sound that began meanwhile.
    void listen(int frames) {
        auto* source = body->get_component<engine::AudioSourceComponent>();
        for (int i = 0; i < frames; ++i) {
            run(1);
            // Only frames run through here are counted. A sound begun in a plain run or tap and
            // still playing is noted in the first frame of the next call.
            ++frame_;
            for (const engine::AudioVoice& voice : source->one_shots()) {
                // A voice stays in the list while it plays; insert reports true only the first
                // time its id is seen, so each play is noted once.
                if (seen_.insert(voice.id).second)
                    played.push_back({voice.clip->name, voice.volume_scale, frame_});
            }
        }
    }
    // Picks out the footsteps by the start of their clip names, in the order they were played.
    std::vector<Played> steps() const {
        std::vector<Played> out;
        for (const Played& p : played) {
            if (p.clip.starts_with("step"))
                out.push_back(p);
        }
        return out;
    }

    engine::AudioSystem* audio = nullptr;
    std::vector<Played> played;

private:
    // Kept when a test clears played, so a sound that is still running is not noted a second time.
    std::set<std::uint64_t> seen_;
    int frame_ = 0;
};

struct StepCase {
    const char* gait;
    std::vector<Key> keys;  // Key::C tapped, the others held
    // Seconds between steps. Sprinting covers ground faster, so its interval is shortened by the
    // ratio of the speeds: 0.36 x 4.5 / 7 is about 0.23 s.
    float seconds_apart;
    float volume;
};

class Steps : public BodySounds, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, KeepThePaceOfTheGaitNeverRepeatAClipTwiceRunningAndStopWithTheFeet) {
    const StepCase& c = GetParam();
    floor();
    make_player();
    run(10);
    for (Key k : c.keys) {
        // Crouch is switched by a tap and lasts, while sprint works as long as its key is down.
        if (k == Key::C)
            tap(k);
        else
            engine.input().press(k);
    }
    listen(60);
    EXPECT_TRUE(steps().empty()) << "standing still is silent";
    engine.input().press(Key::W);
    // Four seconds give even the slowest gait, at 0.55 s a step, about seven steps, more than the
    // five required below.
    listen(240);
    engine.input().release_all();
    // A copy, so that it can be compared with the list after the feet have stopped.
    const std::vector<Played> heard = steps();
    ASSERT_GE(heard.size(), 5u);
    for (std::size_t i = 1; i < heard.size(); ++i) {
        EXPECT_NE(heard[i].clip, heard[i - 1].clip);
        // A step can begin only on a whole frame: 0.36 s is 21.6 frames and comes out as 21 or 22.
        // The tolerance of one and a half frames covers that.
        EXPECT_NEAR(static_cast<float>(heard[i].frame - heard[i - 1].frame) / 60.0f,
                    c.seconds_apart, 1.5f / 60.0f);
        EXPECT_FLOAT_EQ(heard[i].volume, c.volume);
    }
    listen(60);
    EXPECT_EQ(steps().size(), heard.size()) << "stopping stops the steps";
}

// Crouching moves at crouch_speed, slower than walking: the walking pace, and quieter.
INSTANTIATE_TEST_SUITE_P(
    Gaits, Steps,
    ::testing::Values(StepCase{"Crouched", {Key::C}, 0.55f, 0.5f},
                      StepCase{"Running", {}, 0.36f, 1.0f},
                      StepCase{"Sprinting", {Key::LeftShift}, 0.36f * 4.5f / 7.0f, 1.0f}),
    [](const ::testing::TestParamInfo<StepCase>& c) { return std::string(c.param.gait); });

TEST_F(BodySounds, ALandingIsLouderTheLongerTheFallAndAKerbMakesNone) {
    struct Case {
        const char* drop;
        // The drops are 20 m apart and each box is 4 m wide, so a body that walks off one does not
        // reach the next.
        float x;      // where it is
        float ledge;  // metres above the floor; 0: a jump on the flat
        bool lands;
    };
    // Ordered from the lowest fall to the highest, because each landing is compared with the one
    // before it.
    const Case cases[] = {
        {"a kerb", -20.0f, 0.2f, false},
        {"a jump", 0.0f, 0.0f, true},
        {"a wall", 20.0f, 1.5f, true},
        {"a roof", 40.0f, 4.0f, true},
    };
    floor();
    for (const Case& c : cases) {
        if (c.ledge > 0.0f)
            box(c.drop, {c.x, c.ledge / 2.0f, 0}, {4, c.ledge, 4});  // edge at z = 2
    }
    make_player();
    float last_volume = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        // Puts the body just above the surface to settle. Whatever sounds that makes are then
        // thrown away, so they are not taken for the landing under test.
        controller->teleport({c.x, c.ledge + 1.02f, 0});
        listen(30);
        played.clear();
        if (c.ledge > 0.0f)
            engine.input().press(Key::W);
        else
            tap(Key::Space);
        listen(120);
        // Otherwise a held W would carry on into the next case.
        engine.input().release_all();
        std::vector<float> landings;
        for (const Played& p : played) {
            if (p.clip == "land")
                landings.push_back(p.volume);
        }
        // The jump clip begins during the tap and is still playing when listening starts, so it is
        // found here.
        const bool jumped = std::any_of(played.begin(), played.end(),
                                        [](const Played& p) { return p.clip == "jump"; });
        EXPECT_EQ(jumped, c.ledge == 0.0f);
        if (!c.lands) {
            EXPECT_TRUE(landings.empty());
            // Leaves last_volume as it is, since a silent case has nothing to compare.
            continue;
        }
        ASSERT_EQ(landings.size(), 1u);
        // Strictly louder than the previous landing, so volumes that reach the upper limit too
        // early fail here.
        EXPECT_GT(landings[0], last_volume);
        EXPECT_LE(landings[0], 1.0f);
        last_volume = landings[0];
    }
    EXPECT_FLOAT_EQ(last_volume, 1.0f) << "a fall from a roof lands at full volume";
}

}  // namespace
}  // namespace kw::framework::test
