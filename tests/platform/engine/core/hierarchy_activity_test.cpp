/*
 * Compares the engine's answer on whether an object is active in its tree with a slow walk up the
 * parents. One test applies a long random series of activations and moves, the other loads a
 * nested scene whose root is inactive. Both rest on one rule: an object is active in the hierarchy
 * when it and all its parents are active themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

// What active_in_hierarchy must say: the object and every parent active.
bool walked(const GameObject& o) {
    // The walk reads active_self alone, never active_in_hierarchy, so it stays independent of the
    // answer it checks.
    for (const Transform* t = &o.transform(); t != nullptr; t = t->parent()) {
        if (!t->game_object().active_self())
            return false;
    }
    return true;
}

// Objects switched on and off and moved between parents in every order: the kept answer
// always matches the walk up the parents.
TEST(HierarchyActivity, FollowsActivationAndReparentingAnywhereInTheTree) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        // Parent index (i - 1) / 2 builds a binary tree: O1 and O2 sit under O0, and O7 under O3.
        GameObject* parent = i == 0 ? nullptr : objects[static_cast<std::size_t>((i - 1) / 2)];
        objects.push_back(&engine.create_object("O" + std::to_string(i), parent));
    }
    // The fixed seed repeats the same steps in each run, so a failure can be reproduced from its
    // step number.
    std::mt19937 pick(7);
    const auto any = [&] { return objects[pick() % objects.size()]; };
    for (int step = 0; step < 400; ++step) {
        GameObject& o = *any();
        switch (pick() % 3) {
            case 0:
                o.set_active(!o.active_self());
                break;
            case 1:
                o.transform().set_parent(&any()->transform());  // a cycle is refused
                break;
            default:
                o.transform().set_parent(nullptr);
                break;
        }
        // All objects are compared after each step, because one change can reach a whole subtree.
        for (const GameObject* each : objects)
            ASSERT_EQ(each->active_in_hierarchy(), walked(*each)) << each->name() << " at " << step;
    }
}

TEST(HierarchyActivity, ObjectsReadFromAFileUnderAnInactiveParentAreInactive) {
    const auto dir = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "hierarchy_activity";
    std::filesystem::create_directories(dir);
    const auto file = dir / "Nested.json";
    std::ofstream(file) << R"({"objects": [{"name": "Off", "active": false, "children": [
        {"name": "Mid", "children": [{"name": "Leaf"}]}]}]})";
    Engine engine;
    engine.load_scene_now(file.string());
    GameObject* leaf = engine.find_path("Off/Mid/Leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->active_in_hierarchy());
    // find skips inactive objects, while find_path above reaches them.
    EXPECT_EQ(engine.find("Leaf"), nullptr);
    // Switching on the root alone is enough, since Mid and Leaf were active themselves.
    engine.find_path("Off")->set_active(true);
    EXPECT_TRUE(leaf->active_in_hierarchy());
    EXPECT_EQ(engine.find("Off/Mid/Leaf"), leaf);
}

}  // namespace
}  // namespace kw::engine::testing
