/*
 * Checks soldier templates from two sides. The parameterised tests spawn each listed template into
 * a small street, look at the components, tags and child objects it arrives with, then run frames
 * to see a leg and the rifle turn. The last test loads scene files through an engine of its own,
 * to see that values given to a placed soldier reach the components its template brought, and that
 * a failed load leaves the running scene alone. The fixture builds and bakes the street before a
 * test spawns its soldier.
 */
#include <gmock/gmock.h>
#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/ui/slider.hpp"

#include "platform/engine/core/scene_error.hpp"
#include "soldier_scene.hpp"

namespace kw::soldiers::testing {
namespace {

struct Template {
    const char* name;
    const char* tag;
    // Picks the branch to check: true expects an Animator that can cross-fade to "Attack", false
    // an Animation holding the four clips by name.
    bool animator;
};

class Templates : public SoldierScene, public ::testing::WithParamInterface<Template> {
protected:
    void SetUp() override {
        street();
        player({0, 0, -50});
        bake();
        frames(1);
    }
};

TEST_P(Templates, EachTemplateCarriesWhatTheGameReliesOn) {
    AI& ai = soldier(GetParam().name, {0, 0, 0}, 0.0f, [](AI&) {});
    engine::GameObject& o = ai.game_object();
    EXPECT_EQ(o.tag(), GetParam().tag);
    EXPECT_EQ(o.layer(), 13);
    ASSERT_NE(ai.capsule.get(), nullptr);
    EXPECT_NE(ai.agent.get(), nullptr);
    EXPECT_NE(ai.NPCAttackComponent.get(), nullptr);
    ASSERT_NE(ai.NPCAttackComponent->muzzle_flash.get(), nullptr);
    EXPECT_NE(o.get_component<framework::CharacterDamage>(), nullptr);
    EXPECT_TRUE(o.get_component<framework::CharacterDamage>()->ragdoll);
    EXPECT_EQ(o.get_component<framework::CharacterDamage>()->pain_sound, "soldier_pain");
    EXPECT_EQ(ai.useStateAnimator, GetParam().animator);
    if (GetParam().animator) {
        ASSERT_NE(ai.AnimatorComponent.get(), nullptr);
        EXPECT_TRUE(ai.AnimatorComponent->cross_fade("Attack", 0.1f));
    } else {
        ASSERT_NE(ai.AnimationComponent.get(), nullptr);
        for (const char* clip : {"idle", "walk", "run", "shoot"})
            EXPECT_NE(ai.AnimationComponent->state(clip), nullptr) << clip;
    }
    // A head tagged "Head" with its collider under the body, off the sight layers (a soldier's
    // eye sits inside its own head).
    engine::GameObject* head = nullptr;
    // The tag search covers the whole scene, so only a head below this soldier's transform counts.
    for (engine::GameObject* h : engine.find_all_with_tag("Head")) {
        if (h->transform().is_child_of(o.transform()))
            head = h;
    }
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->get_component<engine::Collider>(), nullptr);
    // Layer n is bit n of the mask. For a head on layer 13 the shift brings bit 13 down to bit 0,
    // which must be clear.
    EXPECT_EQ((AI::kSearchMask >> head->layer()) & 1u, 0u);
    EXPECT_NE(o.get_component_in_children<engine::Slider>(), nullptr);
    // Index 1 is the second child, so reordering the template's children can break this.
    EXPECT_NE(o.transform().child(1), nullptr) << "the kill camera's marker";
}

TEST_P(Templates, WalkingMovesTheLegsAndShootingRaisesTheRifle) {
    AI& ai = soldier(GetParam().name, {0, 0, 0}, 0.0f, [](AI& a) { a.spawned = true; });
    frames(2);
    engine::Transform* leg = ai.transform().find("Body/LegL");
    engine::Transform* rifle = ai.transform().find("Body/Torso/Rifle");
    ASSERT_NE(leg, nullptr);
    ASSERT_NE(rifle, nullptr);
    // Taken before Shoot starts, so the last check measures the turn away from the carried pose,
    // whatever angle that pose has.
    const glm::quat rest = rifle->local_rotation();
    ai.SetSpeed(ai.walkSpeed);
    float swing = 0.0f;
    // A single frame could catch the leg near its rest pose, so the widest angle over 50 frames is
    // kept. The quaternion {1, 0, 0, 0} is the identity, w first.
    for (int i = 0; i < 50; ++i) {
        frames(1);
        swing = std::max(swing, engine::quat_angle(leg->local_rotation(), {1, 0, 0, 0}));
    }
    EXPECT_GT(swing, 10.0f);
    ai.start_routine(ai.Shoot(), "Shoot");
    seconds(0.3);
    EXPECT_GT(engine::quat_angle(rifle->local_rotation(), rest), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, Templates,
                         ::testing::Values(Template{"Guard_Rifleman", "Guard", false},
                                           Template{"Guard_Sentry", "Guard", false},
                                           Template{"Killed_Commando", "Killed", false},
                                           Template{"Killed_Officer", "Killed", false},
                                           Template{"Guard_Animated", "Guard", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kw::soldiers::testing

namespace kw::soldiers::testing {
namespace {

TEST(SoldierPlacement, ASoldierPlacedFromATemplateTakesItsOwnValuesForTheTemplatesComponents) {
    app::register_all_types();
    engine::Engine e{engine::EngineConfig{asset_dir(), 1}};
    app::add_engine_systems(e);
    e.load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/soldiers/FiringRange.json");
    engine::GameObject* patrol = e.find("Patrol");
    ASSERT_NE(patrol, nullptr);
    // One AI, not two: the placement's values must land on the template's component instead of
    // adding another.
    EXPECT_EQ(patrol->get_components<AI>().size(), 1u);
    AI& ai = *patrol->get_component<AI>();
    EXPECT_EQ(ai.waypointGroup.get(), e.find("Lane")->get_component<framework::WaypointGroup>());
    EXPECT_FLOAT_EQ(ai.eyeHeight, 1.55f) << "the template's other values stay";

    // ADD_FAILURE is reached only when the load does not throw. An exception of another type
    // passes this catch and fails the test as well.
    try {
        e.load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/soldiers/bad_set.json");
        ADD_FAILURE() << "a value for a component the template lacks must fail the load";
    } catch (const engine::SceneError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("no component 'WeaponPickup'"));
    }
    EXPECT_NE(e.find("Patrol"), nullptr) << "the old scene keeps running";
}

}  // namespace
}  // namespace kw::soldiers::testing
