/*
 * Follows objects and components from creation to destruction. destroy merely marks an object and
 * what is below it; removal comes at the end of the frame, and until then a Ref still reads as
 * valid. The other tests cover what happens in between: switching a parent off, searching up and
 * down the tree, and spawning a copy of a live object. Probe callbacks go into a shared journal,
 * which shows what ran and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/math.hpp"
#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        journal().clear();
    }
    Engine engine;
};

TEST_F(Lifetime, DestructionWaitsForTheEndOfTheFrameThenReferencesReadNull) {
    GameObject& parent = engine.create_object("parent");
    GameObject& child = engine.create_object("child", &parent);
    Probe& p = child.add_component<Probe>();
    // The child destroys its own parent while being updated, which works because nothing is
    // removed until the frame ends.
    p.on_update = [&](Probe&) { engine.destroy(parent); };
    Ref<GameObject> parent_ref(&parent);
    Ref<GameObject> child_ref(&child);
    Ref<Probe> probe_ref(&p);
    engine.frame(kFrame);
    // Marked in Update; LateUpdate of the same frame no longer runs, the object is gone after.
    EXPECT_THAT(entries_with("probe."),
                ElementsAre("probe.awake", "probe.enable", "probe.start", "probe.update",
                            "probe.disable", "probe.destroy"));
    EXPECT_FALSE(parent_ref);
    EXPECT_FALSE(child_ref);
    EXPECT_FALSE(probe_ref);
    // Destroying the parent took the child with it, so no object is left.
    EXPECT_EQ(engine.object_count(), 0u);
}

TEST_F(Lifetime, MarkedAndRemovedAgreeWhenObjectsAreReparentedInTheFrameOfTheMark) {
    GameObject& body = engine.create_object("body");
    GameObject& camera = engine.create_object("kill camera", &body);
    Probe& on_camera = camera.add_component<Probe>();
    GameObject& bystander = engine.create_object("bystander");
    engine.frame(kFrame);

    engine.destroy(body);
    camera.transform().set_parent(nullptr);  // moved out: still marked, so still removed
    bystander.transform().set_parent(&body.transform());  // moved in: marked with the tree
    // Both read as marked before a frame has run, so the mark must follow a move at once and not
    // wait for the removal pass.
    EXPECT_TRUE(camera.is_destroying());
    EXPECT_TRUE(bystander.is_destroying());
    Ref<GameObject> camera_ref(&camera);
    Ref<GameObject> bystander_ref(&bystander);
    Ref<Probe> probe_ref(&on_camera);
    // Clearing here leaves just the shutdown entries. The camera holds the only probe, so one
    // disable and one destroy are expected.
    journal().clear();
    engine.frame(kFrame);

    EXPECT_FALSE(camera_ref);
    EXPECT_FALSE(bystander_ref);
    EXPECT_FALSE(probe_ref);
    EXPECT_EQ(engine.find("kill camera"), nullptr);
    EXPECT_EQ(engine.object_count(), 0u);
    EXPECT_THAT(journal(), ElementsAre("probe.disable", "probe.destroy"));
}

TEST_F(Lifetime, AReferenceStaysValidUntilTheFrameEnds) {
    GameObject& o = engine.create_object("o");
    Ref<GameObject> ref(&o);
    engine.destroy(o);
    // The reference holds until the frame ends, so code that must avoid doomed objects has to ask
    // is_destroying.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->is_destroying());
    engine.frame(kFrame);
    EXPECT_FALSE(ref);
    // A new object in the freed slot is not mistaken for the old one.
    GameObject& next = engine.create_object("next");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(&next));
}

TEST_F(Lifetime, DeactivatingAParentDisablesTheChildrenAndFindSkipsThem) {
    GameObject& root = engine.create_object("Canvas");
    GameObject& panel = engine.create_object("Pause", &root);
    panel.set_tag("Panel");
    Probe& p = panel.add_component<Probe>();
    EXPECT_EQ(engine.find("Pause"), &panel);
    EXPECT_EQ(engine.find("Canvas/Pause"), &panel);
    EXPECT_EQ(engine.find_with_tag("Panel"), &panel);
    root.set_active(false);
    // The component's own switch was not touched; it reads as inactive because a parent is off.
    EXPECT_FALSE(p.is_active_and_enabled());
    EXPECT_EQ(engine.find("Pause"), nullptr);
    EXPECT_EQ(engine.find_with_tag("Panel"), nullptr);
    // find_path returns inactive objects too, which makes it the way to reach a panel that is to
    // be switched on.
    EXPECT_EQ(engine.find_path("Canvas/Pause"), &panel);
    root.set_active(true);
    EXPECT_TRUE(p.is_active_and_enabled());
    // Switching the parent off and on repeats disable and enable, but Awake runs once. No frame
    // ran, so Start is absent.
    EXPECT_THAT(entries_with("probe."),
                ElementsAre("probe.awake", "probe.enable", "probe.disable", "probe.enable"));
}

TEST_F(Lifetime, ComponentsAreFoundOnTheObjectItsParentsAndItsChildren) {
    GameObject& a = engine.create_object("a");
    GameObject& b = engine.create_object("b", &a);
    GameObject& c = engine.create_object("c", &b);
    Probe& on_a = a.add_component<Probe>();
    Probe& on_c = c.add_component<Probe>();
    EXPECT_EQ(b.get_component<Probe>(), nullptr);
    EXPECT_EQ(b.get_component_in_parent<Probe>(), &on_a);
    // The search upwards begins at the object itself, so c finds its own probe before the one on
    // a.
    EXPECT_EQ(c.get_component_in_parent<Probe>(), &on_c);
    EXPECT_EQ(b.get_component_in_children<Probe>(), &on_c);
    EXPECT_EQ(a.get_components_in_children<Probe>().size(), 2u);
    c.set_active(false);
    // Inactive children are skipped unless true is passed.
    EXPECT_EQ(b.get_component_in_children<Probe>(), nullptr);
    EXPECT_EQ(b.get_component_in_children<Probe>(true), &on_c);
    EXPECT_EQ(a.transform().child(0), &b.transform());
    // An index past the last child gives null.
    EXPECT_EQ(a.transform().child(1), nullptr);
}

TEST_F(Lifetime, SpawnCopiesALiveObjectWithReferencesIntoTheCopy) {
    GameObject& original = engine.create_object("Soldier");
    GameObject& head = engine.create_object("Head", &original);
    Probe& p = original.add_component<Probe>();
    p.count = 7;
    // The reference points at a child of the original, so the copy has to redirect it to its own
    // child.
    p.other = &head;
    // This frame runs the original's Start, so any Start recorded after the clearing below belongs
    // to the copy.
    engine.frame(kFrame);
    journal().clear();

    GameObject& copy = engine.spawn(original, {1, 2, 3}, euler_to_quat({0, 90, 0}));
    Probe* cp = copy.get_component<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->count, 7);
    // The reference must lead to the copy's own head; a plain copy of the value would still point
    // into the original.
    EXPECT_EQ(cp->other.get(), &copy.transform().child(0)->game_object());
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    // A turn of 90 degrees about the y axis brings forward onto +x.
    EXPECT_NEAR(copy.transform().forward().x, 1.0f, 1e-5f);
    // Awake/OnEnable at once, Start before its first Update.
    EXPECT_THAT(journal(), ElementsAre("probe.awake", "probe.enable"));
    engine.frame(kFrame);
    // The original had already started, yet the copy gets a Start of its own: having started is
    // not copied along with the fields.
    EXPECT_EQ(entries_with("probe.start").size(), 1u);
}

}  // namespace
}  // namespace kw::engine::testing
