/*
 * Checks what the player sees in a fight: the hit marker, the ammunition counter with its reload
 * bar, and the red edge and arrow after a hurt. The fixture wires a CombatFeedback by hand to
 * plain UI objects; tests then change the gun, the soldiers or the player's health, step frames
 * and read the resulting texts, colours and rotations. Since the display follows the game state as
 * frames run, a change must be followed by at least one frame before it is checked. The bearing
 * behind the arrow is also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat_scene.hpp"
#include "mission/combat_feedback.hpp"
#include "mission/hurt_bearing.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/rect_transform.hpp"

namespace kw::mission::testing {
namespace {

// The heads-up feedback on the combat scene: a player whose current gun is the scene's gun,
// and the feedback's objects as Mission1 has them.
class Feedback : public CombatScene {
protected:
    // No frame runs in here, so CombatFeedback has its references before the first frame it takes
    // part in.
    void SetUp() override {
        body = &player();
        engine::GameObject& hud = game.create_object("Feedback");
        feedback = &hud.add_component<CombatFeedback>();
        engine::GameObject& ammo = game.create_object("Ammo", &hud);
        feedback->ammo_label = &ammo.add_component<engine::Text>();
        engine::GameObject& bar = game.create_object("Reload", &ammo);
        feedback->reload_bar = &bar;
        feedback->reload_fill = &game.create_object("Fill", &bar).add_component<engine::Image>();
        feedback->hit_marker = &image("HitMarker", hud);
        feedback->hurt_edge = &image("HurtEdge", hud);
        feedback->hurt_arrow = &image("HurtArrow", hud);
        // The arrow is moved around the crosshair as well as turned, and its position is kept in
        // this component.
        feedback->hurt_arrow->game_object().add_component<engine::RectTransform>();
    }
    engine::Image& image(const char* name, engine::GameObject& parent) {
        return game.create_object(name, &parent).add_component<engine::Image>();
    }
    framework::WeaponBehavior& held_gun(float height) {
        framework::WeaponBehavior& weapon = gun(height);
        body->current_weapon = &weapon;
        return weapon;
    }
    // An image can be hidden by switching its object off or by fading its alpha to zero, so both
    // are looked at.
    static bool shown(const engine::Image& image) {
        return image.game_object().active_self() && image.color.a > 0.0f;
    }

    framework::FPSPlayer* body = nullptr;
    CombatFeedback* feedback = nullptr;
};

TEST_F(Feedback, EveryHitOnASoldierShowsAMarkerBrieflyAndAHeadInTheShotMakesItTheHeadOne) {
    struct Case {
        const char* name;
        float shot_height;
        std::optional<float> second_soldier_feet;  // a second soldier 3 m behind the first
        std::optional<HitKind> marker;
    };
    // At head height the first soldier's head is struck; a second soldier raised by 0.8 m
    // takes the same shot in its body, and one lowered by 0.8 m in its head.
    const Case cases[] = {
        {"a body hit", kBodyHeight, std::nullopt, HitKind::Body},
        {"a head hit", kHeadHeight, std::nullopt, HitKind::Head},
        {"a head, then a body in one shot", kHeadHeight, 0.8f, HitKind::Head},
        {"a body, then a head in one shot", kBodyHeight, -0.8f, HitKind::Head},
        {"a miss over the heads", 3.0f, std::nullopt, std::nullopt},
    };
    // The heights follow from a soldier's shape, body up to 1.6 m and head from 1.6 to 2.0 m above
    // its feet. With feet at 0.8 the body spans 0.8 to 2.4 and takes the shot at 1.8; with feet at
    // -0.8 the head spans 0.8 to 1.2 and takes the shot at 1.0. A shot at 3.0 passes over the only
    // soldier.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::GameObject*> made;
        for (const std::optional<float> feet : {std::optional(0.0f), c.second_soldier_feet}) {
            if (!feet)
                continue;
            // made.size() is 0 for the first soldier and 1 for the second, which puts them at z =
            // 0 and z = 3 on the gun's line of fire. This holds only while nothing else is added
            // to the list before the soldiers.
            framework::CharacterDamage& s =
                soldier("S", {0, *feet, 3.0f * static_cast<float>(made.size())});
            // Far more than the gun's damage of 20, so the case is about a hit and not about a
            // kill.
            s.hit_points = 1000.0f;
            made.push_back(&s.game_object());
        }
        framework::WeaponBehavior& weapon = held_gun(c.shot_height);
        made.push_back(&weapon.game_object());
        made.push_back(weapon.camera.get());
        frames(1);
        weapon.fire();
        frames(1);
        engine::Image& marker = *feedback->hit_marker;
        EXPECT_EQ(feedback->marker(), c.marker);
        EXPECT_EQ(shown(marker), c.marker.has_value());
        if (c.marker) {
            const bool head = *c.marker == HitKind::Head;
            EXPECT_EQ(marker.sprite, head ? "hitmarker_head" : "hitmarker");
            // Green tells the two colours apart: it is high in white and low in red.
            EXPECT_EQ(marker.color.g > 0.5f, !head) << "white on the body, red on the head";
        }
        seconds(feedback->marker_time + 0.05f);
        EXPECT_FALSE(feedback->marker().has_value()) << "gone within a fraction of a second";
        EXPECT_FALSE(marker.game_object().active_self());
        // Every case builds its own soldiers, gun and main camera. Soldiers left over would stand
        // in the next case's line of fire and change its marker.
        for (engine::GameObject* o : made)
            game.destroy(*o);
        frames(1);
    }
}

TEST_F(Feedback, TheCounterShowsTheMagazineAndSpareRoundsAndTheBarFillsWhileReloading) {
    framework::WeaponBehavior& weapon = held_gun(kBodyHeight);
    // One round left of five, so a single shot empties the magazine. The reload then moves five
    // rounds over from the spare ones: 25 - 5 = 20.
    weapon.bullets_per_clip = 5;
    weapon.bullets_to_reload = 5;
    weapon.bullets_left = 1;
    weapon.ammo = 25;
    weapon.reload_time = 2.0f;
    frames(1);
    engine::Text& label = *feedback->ammo_label;
    EXPECT_EQ(label.text, "1 / 25");
    weapon.fire();
    frames(1);
    EXPECT_EQ(label.text, "0 / 25");
    EXPECT_LT(label.color.g, 0.5f) << "an empty magazine reads red";
    EXPECT_FALSE(feedback->reload_bar->active_self());

    ASSERT_TRUE(weapon.reload());
    // Half of the two-second reload. One frame fills 1/120 of the bar, about 0.008, so the
    // tolerance of 0.02 allows for a frame or two of offset.
    seconds(1.0);
    EXPECT_TRUE(feedback->reload_bar->active_self());
    EXPECT_NEAR(feedback->reload_fill->fill_amount, 0.5f, 0.02f);
    // Brings the total to 2.1 seconds, just past the end of the reload.
    seconds(1.1);
    EXPECT_EQ(label.text, "5 / 20");
    EXPECT_GT(label.color.g, 0.5f);
    EXPECT_FALSE(feedback->reload_bar->active_self());

    weapon.have_weapon = false;  // empty hands
    frames(1);
    EXPECT_FALSE(label.game_object().active_self());
}

// Bearings run clockwise in degrees from the view's forward direction, with height left out: the
// offset (10, 10) on the ground gives 45 however far below the shooter is. Pitch and roll leave
// the result alone, while a yaw of 90 turns a shooter at +Z from 0 to 270. Straight above there is
// no direction on the ground, hence no bearing.
TEST(HurtBearing, PointsAtTheShooterOnTheGroundPlaneOfTheView) {
    struct Case {
        const char* name;
        glm::vec3 view_degrees;  // pitch, yaw, roll
        glm::vec3 shooter;       // the eye is at (0, 1.6, 0)
        std::optional<float> bearing;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, {0, 1.6f, 20}, 0.0f},
        {"to the right", {0, 0, 0}, {20, 1.6f, 0}, 90.0f},
        {"behind", {0, 0, 0}, {0, 1.6f, -20}, 180.0f},
        {"to the left", {0, 0, 0}, {-20, 1.6f, 0}, 270.0f},
        {"ahead and to the right, far below", {0, 0, 0}, {10, -30, 10}, 45.0f},
        {"looking down at the street", {60, 0, 0}, {0, 1.6f, 20}, 0.0f},
        {"leaning", {0, 0, 15}, {20, 1.6f, 0}, 90.0f},
        {"turned right, so ahead is now left", {0, 90, 0}, {0, 1.6f, 20}, 270.0f},
        {"straight above", {0, 0, 0}, {0, 30, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> got =
            hurt_bearing({0, 1.6f, 0}, engine::euler_to_quat(c.view_degrees), c.shooter);
        // Must stop the case on a mismatch, since the comparison below dereferences the expected
        // bearing.
        ASSERT_EQ(got.has_value(), c.bearing.has_value());
        if (got) {
            // The comparison does not wrap around, so a shooter dead ahead has to give a value
            // near 0 and not one just under 360.
            EXPECT_NEAR(*got, *c.bearing, 1e-3f);
        }
    }
}

TEST_F(Feedback, AHurtShowsTheRedEdgeAndAnArrowThatTurnsWithTheViewThenFades) {
    engine::GameObject& eye = *gun(kBodyHeight).camera;  // the rig camera at (0, 1, -10)
    frames(1);
    engine::Image& edge = *feedback->hurt_edge;
    engine::Image& arrow = *feedback->hurt_arrow;
    EXPECT_FALSE(shown(edge));
    EXPECT_FALSE(shown(arrow));

    // The offset from the eye at (0, 1, -10) is (20, 0, 0), straight along +X, so the bearing is
    // 90.
    body->apply_damage(10.0f, glm::vec3(20.0f, 1.0f, -10.0f));  // to the right of the view
    frames(1);
    EXPECT_TRUE(shown(edge));
    ASSERT_TRUE(shown(arrow));
    EXPECT_NEAR(arrow.rotation, 90.0f, 1e-3f);
    const glm::vec2 at = arrow.get_component<engine::RectTransform>()->position;
    EXPECT_NEAR(at.x, feedback->hurt_arrow_radius, 1e-3f) << "beside the crosshair, on its right";
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    game.set_time_scale(0.0f);  // paused: the panel lies over the edge, the arrow hides
    frames(1);
    EXPECT_TRUE(shown(edge));
    EXPECT_FALSE(shown(arrow));
    game.set_time_scale(1.0f);
    // The gun's camera object has the tag but no Camera component, so the kill camera becomes the
    // one that renders. It is switched off again afterwards, or the arrow would stay hidden for
    // the rest of the test.
    kill_camera->set_tag("MainCamera");
    kill_camera->add_component<engine::Camera>();
    kill_camera->set_active(true);  // the only camera of the scene: the view is not the player's
    frames(1);
    EXPECT_FALSE(shown(arrow));
    kill_camera->set_active(false);

    // A yaw of 90 makes the view face +X, where the shooter was. The arrow goes from 90 to 0
    // without a new hurt, so its bearing has to be worked out again from the shooter's position as
    // the view turns.
    eye.transform().set_rotation(engine::euler_to_quat({0, 90, 0}));
    seconds(0.5);
    EXPECT_NEAR(arrow.rotation, 0.0f, 1e-3f) << "the player turned to face the shooter";
    // A little over half a second into a fade of about one second; the wide bounds leave the exact
    // curve open.
    const float half_faded = arrow.color.a;
    EXPECT_GT(half_faded, 0.2f);
    EXPECT_LT(half_faded, 0.8f);

    seconds(0.6);
    EXPECT_FALSE(shown(edge)) << "faded after about a second";
    EXPECT_FALSE(shown(arrow));

    // Without a source position there is nothing to point at, so only the edge lights up.
    body->apply_damage(5.0f);  // from nowhere the player can see
    frames(1);
    EXPECT_TRUE(shown(edge));
    EXPECT_FALSE(shown(arrow));

    body->hit_points = 12.0f;
    // Long enough for the last hurt to fade out, so the edge that remains comes from the low
    // health alone.
    seconds(1.2);
    EXPECT_TRUE(shown(edge)) << "a faint edge stays while health is low";
    EXPECT_LT(edge.color.a, 0.3f);
}

}  // namespace
}  // namespace kw::mission::testing
