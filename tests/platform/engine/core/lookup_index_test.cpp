/*
 * Puts an Engine through renames, retags, activation changes, removal, reparenting and a scene
 * load, and checks after each step what the lookup calls return. Where several objects match, find
 * and find_with_tag give the earliest created active one, while find_path starts at the root
 * objects and reaches inactive ones too. Removal completes inside engine.frame, so the tests call
 * destroy, then frame, then look again. The fixture gives each test a new Engine, so equal names
 * in different tests don't meet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

class LookupIndex : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(LookupIndex, FollowsRenameRetagDeactivationAndRemovalAndKeepsCreationOrder) {
    GameObject& first = engine.create_object("Soldier");
    GameObject& second = engine.create_object("Soldier");
    GameObject& third = engine.create_object("Soldier");
    for (GameObject* o : {&first, &second, &third})
        o->set_tag("Enemy");
    EXPECT_EQ(engine.find("Soldier"), &first);
    EXPECT_EQ(engine.find_all_with_tag("Enemy"),
              (std::vector<GameObject*>{&first, &second, &third}));

    first.set_name("Officer");
    EXPECT_EQ(engine.find("Soldier"), &second);
    EXPECT_EQ(engine.find("Officer"), &first);
    first.set_name("Soldier");  // back among the others in its creation place
    EXPECT_EQ(engine.find("Soldier"), &first);

    second.set_tag("Finish");
    EXPECT_EQ(engine.find_all_with_tag("Enemy"), (std::vector<GameObject*>{&first, &third}));
    EXPECT_EQ(engine.find_with_tag("Finish"), &second);

    // With first inactive, the name lookup moves on to second, but the tag lookup has to skip to
    // third because second now carries Finish.
    first.set_active(false);
    EXPECT_EQ(engine.find("Soldier"), &second);
    EXPECT_EQ(engine.find_with_tag("Enemy"), &third);
    first.set_active(true);

    engine.destroy(first);
    EXPECT_EQ(engine.find("Soldier"), &first);  // marked objects are found until the frame ends
    engine.frame(kFrame);
    EXPECT_EQ(engine.find("Soldier"), &second);
    EXPECT_EQ(engine.find_all_with_tag("Enemy"), (std::vector<GameObject*>{&third}));
    EXPECT_EQ(engine.find("Nobody"), nullptr);
    EXPECT_EQ(engine.find_with_tag("Nobody"), nullptr);
}

// Objects leave the indexes in one sweep after the removal pass; until then the callbacks of
// what is still going must not find what has gone, renamed or not.
TEST_F(LookupIndex, ObjectsGoneEarlierInARemovalPassAreNotFoundByTheRest) {
    GameObject& kept = engine.create_object("Soldier");
    kept.set_tag("Enemy");
    std::vector<GameObject*> going;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = engine.create_object("Soldier");
        o.set_tag("Enemy");
        going.push_back(&o);
    }
    auto& renamed = going[0]->add_component<Probe>();
    // This rename changes the name index in the middle of the removal pass, so the object could
    // slip back in under its new name.
    renamed.on_destroyed = [](Probe& p) { p.game_object().set_name("Deserter"); };
    std::vector<GameObject*> seen;
    GameObject* path_seen = nullptr;
    auto& last = going[2]->add_component<Probe>();
    // Runs inside engine.frame below, while the locals it captures by reference are still in
    // scope.
    last.on_destroyed = [&](Probe&) {
        seen = engine.find_all_with_tag("Enemy");
        path_seen = engine.find_path("Deserter");
    };
    for (GameObject* o : going)
        engine.destroy(*o);
    engine.frame(kFrame);

    EXPECT_EQ(seen, (std::vector<GameObject*>{&kept, going[2]}));  // the last is still going
    EXPECT_EQ(path_seen, nullptr);
    EXPECT_EQ(engine.find_all_with_tag("Enemy"), (std::vector<GameObject*>{&kept}));
    EXPECT_EQ(engine.find("Deserter"), nullptr);
    // A new object under the same name must be found, so the earlier rename may leave no stale
    // entry in front of it.
    GameObject& later = engine.create_object("Deserter");
    EXPECT_EQ(engine.find("Deserter"), &later);
    EXPECT_EQ(engine.find("Soldier"), &kept);
}

TEST_F(LookupIndex, PathsFollowReparentingAndInactiveObjectsStayReachableByPath) {
    GameObject& canvas = engine.create_object("Canvas");
    GameObject& panel = engine.create_object("Pause");
    // Both objects are still roots, so the path has no parent link to follow.
    EXPECT_EQ(engine.find("Canvas/Pause"), nullptr);
    EXPECT_EQ(engine.find_path("Pause"), &panel);
    panel.transform().set_parent(&canvas.transform());
    EXPECT_EQ(engine.find("Canvas/Pause"), &panel);
    EXPECT_EQ(engine.find_path("Pause"), nullptr);  // no longer a root
    EXPECT_EQ(engine.find("Pause"), &panel);
    panel.set_active(false);
    EXPECT_EQ(engine.find("Canvas/Pause"), nullptr);
    EXPECT_EQ(engine.find_path("Canvas/Pause"), &panel);
}

TEST_F(LookupIndex, ObjectsOfASceneBeingBuiltAreNotFoundUntilItIsLive) {
    const auto dir = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "lookup_index";
    std::filesystem::create_directories(dir);
    const auto file = dir / "Two.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load_scene_now reads it.
    std::ofstream(file) << R"({"objects": [{"name": "Old", "tag": "Keep"}]})";
    // Shares its name with the object in the file but gets no tag, so the tag check at the end
    // tells the two apart.
    engine.create_object("Old");
    engine.load_scene_now(file.string());
    EXPECT_EQ(engine.find_all_with_tag("Keep").size(), 1u);
    EXPECT_EQ(engine.find("Old")->tag(), "Keep");
}

}  // namespace
}  // namespace kw::engine::testing
