/*
 * Checks the player's weapon: what a shot strikes and in which order, how impacts are heard and
 * seen, how the trigger, clip and reserve behave, and how a reload fills the clip. Tests either
 * call fire() and reload() directly or hold the mouse button and step frames, which takes the path
 * through input and timing. Hits are observed through the global weapon hooks, damage through the
 * characters' points, and sounds through the audio sources found in the scene. Spread is zero, so
 * shots go straight along +z and the expected distances are exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat_fixtures.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::framework::testing {
namespace {

// A player holding one weapon with a full default clip of 30, which is why a single shot leaves
// 29. Damage of 25 takes an unhurt character from 100 to 75.
class WeaponTest : public CombatScene {
protected:
    void SetUp() override {
        player();
        weapon = &engine.create_object("Rifle").add_component<WeaponBehavior>();
        weapon->have_weapon = true;
        weapon->spread = 0.0f;
        weapon->damage = 25;
    }

    WeaponBehavior* weapon = nullptr;
};

TEST_F(WeaponTest, ShotPassesThroughCharactersInOrderAndStopsAtTheFirstSolidHit) {
    TestSoldier& near = soldier("Near", {0, 0.5f, 5});
    engine::GameObject& head = engine.create_object("Head", &near.game_object());
    head.set_layer(kSoldierLayer);
    head.set_tag("Head");
    // Local to the soldier, who stands at y 0.5, so the head's centre is at 1.5, the height of the
    // walls' centres and in the line of fire.
    head.transform().set_local_position({0, 1, 0});
    head.add_component<engine::SphereCollider>().radius = 0.3f;
    TestSoldier& far = soldier("Far", {0, 0.5f, 10});
    box("Wall", {0, 1.5f, 20}, {4, 4, 1});
    box("Behind", {0, 1.5f, 25}, {4, 4, 1});
    run(1);

    std::vector<std::string> hits;
    std::vector<float> distances;
    std::vector<std::string> body_hits;
    // Runs for every collider the shot meets, in order, so the names and distances collected here
    // are the shot's path.
    weapon_hooks().hit = [&](WeaponBehavior& w, const engine::RaycastHit& h, glm::vec3 dir) {
        EXPECT_EQ(&w, weapon);
        EXPECT_NEAR(dir.z, 1.0f, 1e-5f);
        hits.push_back(h.game_object->name());
        distances.push_back(h.distance);
        // Before the weapon's own handling: the body has not yet taken this shot's damage.
        if (auto* d = h.game_object->get_component<CharacterDamage>()) {
            EXPECT_EQ(d->hit_points, 100.0f);
        }
    };
    // Told only of hits on an object that carries the character's damage itself, so the head adds
    // a name to `hits` but none here.
    weapon_hooks().soldier_body_hit = [&](WeaponBehavior&, CharacterDamage& d,
                                          const engine::RaycastHit&) {
        body_hits.push_back(d.game_object().name());
    };
    weapon->fire();

    EXPECT_EQ(hits, (std::vector<std::string>{"Near", "Head", "Far", "Wall"}))
        << "the player's own capsule around the camera is skipped";
    EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end()));
    EXPECT_EQ(body_hits, (std::vector<std::string>{"Near", "Far"}));
    // One loss of 25 although both the body and the head were struck: passing through two
    // colliders of one soldier must not hurt him twice. The second soldier loses the same amount,
    // so the shot does not weaken on its way.
    EXPECT_EQ(damage_of(near).hit_points, 75.0f);
    EXPECT_EQ(damage_of(far).hit_points, 75.0f);
    EXPECT_EQ(weapon->bullets_left, 29);
}

TEST_F(WeaponTest, HitRigidBodyTakesAnImpulseAndStopsTheShot) {
    engine::BoxCollider& crate = box("Crate", {0, 1.5f, 6}, {1, 1, 1});
    auto& body = crate.game_object().add_component<engine::Rigidbody>();
    // Without this the crate would start to fall during the frame run before the shot.
    body.use_gravity = false;
    box("Wall", {0, 1.5f, 12}, {4, 4, 1});
    run(1);
    std::vector<std::string> hits;
    weapon_hooks().hit = [&](WeaponBehavior&, const engine::RaycastHit& h, glm::vec3) {
        hits.push_back(h.game_object->name());
    };
    weapon->fire();
    // The wall behind would be listed too if a rigid body let the shot through as characters do.
    EXPECT_EQ(hits, std::vector<std::string>{"Crate"});
    EXPECT_GT(body.velocity().z, 0.0f);
}

// Where shots land is heard, once per shot for each kind of surface however many pellets, and
// seen: dust off the world and a puff off flesh where each pellet strikes.
class ImpactSounds : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        // The plain weapon tests run without these two systems. They are added here because
        // particles are kept by the renderer and clips are looked up by name in the audio system.
        render = &engine.add_system(std::make_unique<engine::RenderSystem>(engine));
        auto& audio = engine.add_system(std::make_unique<engine::AudioSystem>(engine));
        audio.clips().add(engine::AudioClip{"wall", 0.3f, {}});
        audio.clips().add(engine::AudioClip{"flesh", 0.3f, {}});
        weapon->impact_sound = "wall";
        weapon->flesh_sound = "flesh";
    }
    // The clips playing from the impact objects, with where each plays.
    std::vector<std::pair<std::string, glm::vec3>> impacts() {
        std::vector<std::pair<std::string, glm::vec3>> out;
        // The scene may hold other audio sources, so only objects with the impact name count. A
        // source can play several one-shots at once, and each voice gives its own entry.
        for (auto* source : engine.find_objects_of_type<engine::AudioSourceComponent>()) {
            if (source->game_object().name() != "Impact sound")
                continue;
            for (const engine::AudioVoice& voice : source->one_shots())
                out.emplace_back(voice.clip->name, source->transform().position());
        }
        return out;
    }
    // Particles by their colour: dust is grey-brown, flesh red.
    std::pair<std::vector<glm::vec3>, std::vector<glm::vec3>> dust_and_flesh() const {
        std::pair<std::vector<glm::vec3>, std::vector<glm::vec3>> out;
        // Green alone tells the two apart: above 0.2 is taken as dust, anything else as flesh. New
        // particle colours have to stay on their side of that value.
        for (const engine::Particle& p : render->effects().particles())
            (p.color.g > 0.2f ? out.first : out.second).push_back(p.position);
        return out;
    }

    engine::RenderSystem* render = nullptr;
};

TEST_F(ImpactSounds, AShotIsHeardWhereItStrikesACharacterAndWhereItStops) {
    soldier("Soldier", {0, 0.5f, 5});
    box("Wall", {0, 1.5f, 20}, {4, 4, 1});
    // Six pellets strike both the soldier and the wall, twelve impacts in all, yet only two sounds
    // are expected: one for each kind of surface.
    weapon->bullets_per_shot = 6;
    run(1);
    weapon->fire();
    const auto heard = impacts();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "wall");
    // The wall is 1 thick and centred at z 20, so its near face is at 19.5. The sound has to come
    // from the point struck and not from the wall's centre.
    EXPECT_NEAR(heard[0].second.z, 19.5f, 1e-3f);
    EXPECT_EQ(heard[1].first, "flesh");
    EXPECT_NEAR(heard[1].second.z, 5.0f, 0.6f);

    const auto [dust, flesh] = dust_and_flesh();
    // At least five particles are asked of each pellet, 30 in all, so one shared cloud for the
    // whole shot would fall short.
    EXPECT_GE(dust.size(), 6u * 5u) << "a cloud for each of the six pellets";
    EXPECT_FALSE(flesh.empty());
    for (const glm::vec3& p : dust)
        EXPECT_LT(p.z, 19.5f) << "on the shooter's side of the wall";
    for (const glm::vec3& p : flesh)
        EXPECT_NEAR(p.z, 5.0f, 0.6f);
    // The clips last 0.3 s, so 0.4 s is enough for them to end and for their objects to be
    // removed.
    run_for(0.4f);
    EXPECT_TRUE(impacts().empty()) << "the impact objects go once their clips have played";
    run_for(1.0f);
    EXPECT_TRUE(render->effects().particles().empty()) << "the dust settles within its life";
}

// With nothing in the line of fire there is no surface to answer, so neither a sound object nor a
// particle may appear.
TEST_F(ImpactSounds, AShotIntoTheSkyIsNotHeardLanding) {
    run(1);
    weapon->fire();
    EXPECT_TRUE(impacts().empty());
    EXPECT_TRUE(render->effects().particles().empty());
}

TEST_F(WeaponTest, HeldTriggerFiresAtTheFireRateUntilTheClipIsEmptyThenReloads) {
    weapon->fire_rate = 0.1f;
    weapon->bullets_per_clip = 4;
    weapon->bullets_to_reload = 4;
    weapon->bullets_left = 4;
    weapon->ammo = 10;
    weapon->reload_time = 1.0f;
    engine.input().press_mouse(engine::MouseButton::Left);
    // Shots fall on frames, so the real gap is the fire rate rounded up to whole frames: two
    // frames after a shot only 0.08 s have passed, three give 0.12 s, which is past 0.1. Ten
    // frames therefore hold four shots, just enough to empty the clip.
    run(10, 0.04f);  // 0.04 .. 0.40 s: shots at 0.04, 0.16, 0.28 and 0.40
    EXPECT_EQ(weapon->bullets_left, 0);
    EXPECT_NEAR(weapon->shoot_start_time, 0.40f, 1e-4f);
    // The last shot does not start the reload by itself; it takes another frame with the trigger
    // held on the empty clip.
    EXPECT_FALSE(weapon->reloading());
    run(1, 0.04f);  // trigger on an empty clip
    EXPECT_TRUE(weapon->reloading());
    EXPECT_FALSE(weapon->shooting);
    // Released before the reload ends, or the refilled clip would be fired again. The 30 frames
    // make 1.2 s, longer than the 1 s reload, and the four bullets come off the reserve, 10 to 6.
    engine.input().release_mouse(engine::MouseButton::Left);
    run(30, 0.04f);
    EXPECT_EQ(weapon->bullets_left, 4);
    EXPECT_EQ(weapon->ammo, 6);
}

TEST_F(WeaponTest, SemiAutomaticWeaponFiresOncePerPress) {
    weapon->auto_fire = false;
    // No waiting time between shots, so only the need for a fresh press can hold the weapon to one
    // shot over the five frames.
    weapon->fire_rate = 0.0f;
    engine.input().press_mouse(engine::MouseButton::Left);
    run(5);
    EXPECT_EQ(weapon->bullets_left, 29);
    engine.input().release_mouse(engine::MouseButton::Left);
    // A frame has to pass with the button up, so that the weapon sees the release before the next
    // press.
    run(1);
    engine.input().press_mouse(engine::MouseButton::Left);
    run(1);
    EXPECT_EQ(weapon->bullets_left, 28);
}

TEST_F(WeaponTest, AnEmptyClipClicksOncePerPullAndReloadsWhenItCan) {
    auto& audio = engine.add_system(std::make_unique<engine::AudioSystem>(engine));
    audio.clips().add(engine::AudioClip{"click", 0.05f, {}});
    weapon->dry_fire_sound = "click";
    struct Case {
        const char* name;
        bool auto_fire;
        int ammo;
    };
    const Case cases[] = {
        {"automatic, no reserve", true, 0},
        {"semi-automatic, no reserve", false, 0},
        {"automatic with reserve", true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->auto_fire = c.auto_fire;
        weapon->bullets_left = 0;
        weapon->ammo = c.ammo;
        // Voice ids and not a count: a click that goes on playing over several frames is seen
        // again in each of them but must be counted once.
        std::set<std::uint64_t> clicks;
        const auto listen = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                run(1);
                for (const auto* source :
                     engine.find_objects_of_type<engine::AudioSourceComponent>())
                    for (const engine::AudioVoice& voice : source->one_shots())
                        clicks.insert(voice.id);
            }
        };
        for (int pull = 0; pull < 2; ++pull) {
            engine.input().press_mouse(engine::MouseButton::Left);
            listen(20);  // held: no more clicks
            engine.input().release_mouse(engine::MouseButton::Left);
            listen(2);
            // In the case with a reserve the first pull starts a reload. It is stopped and the
            // clip emptied again so that the second pull also meets an empty weapon that is not
            // reloading.
            weapon->stop_routine("Reload");
            weapon->bullets_left = 0;
        }
        EXPECT_EQ(clicks.size(), 2u);
        // The start value, long in the past, is still there because a click must not count as a
        // shot.
        EXPECT_EQ(weapon->shoot_start_time, -10.0f) << "nothing was fired";
    }
    // A loaded weapon fires and does not click.
    weapon->bullets_left = 5;
    engine.input().press_mouse(engine::MouseButton::Left);
    run(1);
    engine.input().release_mouse(engine::MouseButton::Left);
    for (const auto* source : engine.find_objects_of_type<engine::AudioSourceComponent>())
        for (const engine::AudioVoice& voice : source->one_shots())
            EXPECT_NE(voice.clip->name, "click");
    EXPECT_EQ(weapon->bullets_left, 4);
}

// One reload from start to end: the clip's size, how much one cycle loads, and the bullets in clip
// and reserve before and after.
struct ReloadCase {
    const char* name;
    int per_clip, to_reload, left, reserve;
    int left_after, reserve_after;
    int cycles;  // reload_time waits the reload takes
};

class ReloadRefill : public WeaponTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadRefill, ReloadFillsTheClipFromTheReserve) {
    const ReloadCase& c = GetParam();
    weapon->bullets_per_clip = c.per_clip;
    weapon->bullets_to_reload = c.to_reload;
    weapon->bullets_left = c.left;
    weapon->ammo = c.reserve;
    weapon->reload_time = 0.5f;
    const bool started = weapon->reload();
    // A reload is refused when the clip is already full or the reserve is empty, and the return
    // value has to say so.
    EXPECT_EQ(started, c.left < c.per_clip && c.reserve > 0);
    EXPECT_EQ(weapon->reload_progress(), 0.0f);
    if (c.cycles > 0) {
        // Halfway through all its cycles, the bar stands at half (to within a frame).
        run_for(0.25f * static_cast<float>(c.cycles));
        EXPECT_NEAR(weapon->reload_progress(), 0.5f, 0.05f / static_cast<float>(c.cycles));
    }
    // Far longer than the longest case, three cycles or 1.5 s, so a reload that ran on too long
    // would show in the final counts.
    run_for(5.0f);
    EXPECT_EQ(weapon->reload_progress(), 0.0f) << "no reload runs";
    EXPECT_FALSE(weapon->reloading());
    EXPECT_EQ(weapon->bullets_left, c.left_after);
    EXPECT_EQ(weapon->ammo, c.reserve_after);
}

// A magazine takes only what is missing: from 5 to 30 uses 25, and 100 leaves 75. With a reserve
// of 10 the clip ends at 15. Shell by shell, a cycle moves one round, so 5 to 8 takes three
// cycles, and two shells in reserve end the reload after two, at 4 of 8. The cases that cannot
// start have no cycles.
INSTANTIATE_TEST_SUITE_P(Cases, ReloadRefill,
                         ::testing::Values(ReloadCase{"Magazine", 30, 30, 5, 100, 30, 75, 1},
                                           ReloadCase{"ShortReserve", 30, 30, 5, 10, 15, 0, 1},
                                           ReloadCase{"ShellByShell", 8, 1, 5, 10, 8, 7, 3},
                                           ReloadCase{"ShellsOfTheReserve", 8, 1, 2, 2, 4, 0, 2},
                                           ReloadCase{"FullClip", 30, 30, 30, 50, 30, 50, 0},
                                           ReloadCase{"NoReserve", 30, 30, 3, 0, 3, 0, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(WeaponTest, ReloadStoppedFromOutsideByNameKeepsWhatItHadLoaded) {
    weapon->bullets_per_clip = 8;
    weapon->bullets_to_reload = 1;
    weapon->bullets_left = 2;
    weapon->ammo = 20;
    weapon->reload_time = 0.5f;
    ASSERT_TRUE(weapon->reload());
    // Shells go in at 0.5 s and 1.0 s; the third, due at 1.5 s, is cut off. Clip and reserve move
    // together, 2 to 4 and 20 to 18, so stopping between shells loses no ammunition.
    run_for(1.1f);  // two shells in
    weapon->stop_routine("Reload");
    run_for(2.0f);
    EXPECT_FALSE(weapon->reloading());
    EXPECT_EQ(weapon->bullets_left, 4);
    EXPECT_EQ(weapon->ammo, 18);
    EXPECT_EQ(weapon->bullets_reloaded, 2);
}

TEST_F(WeaponTest, ZoomFieldOfViewFollowsTheZoomSlider) {
    weapon->zoom_fov = 10.0f;
    weapon->min_zoom_fov = 4.0f;
    EXPECT_EQ(weapon->current_zoom_fov(), 10.0f);
    auto& slider = engine.create_object("Zoom").add_component<engine::Slider>();
    weapon->zoom_slider = &slider;
    // Halfway along the slider lies halfway between the two limits: 4 + (10 - 4) / 2 = 7. Without
    // a slider the weapon's own zoom value stands.
    slider.set_value(0.5f);
    EXPECT_FLOAT_EQ(weapon->current_zoom_fov(), 7.0f);
}

}  // namespace
}  // namespace kw::framework::testing
