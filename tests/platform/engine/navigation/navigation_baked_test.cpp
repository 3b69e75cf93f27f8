/*
 * Tests how the navigation system picks its mesh when a scene loads: from the baked file beside
 * the scene, or built anew when that file is absent, stale or refused. Each test works on its own
 * copy of the scene, which a separate engine can bake before the fixture's engine loads it. The
 * tests then check the source the system reports, the lines it logs and, in most of them, that an
 * agent can walk on the result. Baking has to come before the load it is meant to serve.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "navigation_scene.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/physics/collider.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::HasSubstr;
using Source = NavigationSystem::MeshSource;

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the first match only. The text must match the scene file to the letter, spaces
// included. A failed ASSERT_NE leaves this function but not the calling test, which goes on with
// the scene unchanged.
void replace_in(const std::filesystem::path& p, const std::string& from, const std::string& to) {
    std::string text = read_text(p);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::trunc) << text;
}

// walled_floor.json copied to a scratch folder, so its baked file can be written beside it.
class BakedNavigationScene : public NavigationScene {
protected:
    BakedNavigationScene() {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) /
            ("kw_nav_baked_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left; an old baked file here would be found by the test that
        // expects none.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        scene = dir / "walled_floor.json";
        std::filesystem::copy_file(navigation_fixture("walled_floor.json"), scene);
    }

    // Loads the scene baking on an engine of its own, and writes what was built beside it.
    void bake() {
        // The baker has its own engine, so the fixture's engine has loaded nothing and kept no
        // mesh when the test begins. It is gone when this function returns, and only the file it
        // wrote remains.
        Engine baker{EngineConfig{KESTREL_FIXTURE_DIR, 1}};
        baker.add_system(std::make_unique<PhysicsSystem>());
        auto& system = baker.add_system(std::make_unique<NavigationSystem>(baker));
        system.set_baking(true);
        baker.load_scene_now(scene.string());
        ASSERT_EQ(system.built_meshes().size(), 1u);
        ASSERT_EQ(write_baked_meshes(system.baked_file(), system.built_meshes()), "");
    }
    void load_scene() { engine.load_scene_now(scene.string()); }
    std::filesystem::path baked() const { return scene.parent_path() / "walled_floor.navmesh"; }
    // The load says why in one line, then builds a mesh the soldier walks on.
    void expect_refused_and_built(const std::string& reason) {
        LogCapture log;
        load_scene();
        EXPECT_EQ(navigation->mesh_source(), Source::Built);
        ASSERT_EQ(log.lines().size(), 1u);
        // The reason is matched right after the opening bracket, so it must be the start of the
        // error text, not just a part of it.
        EXPECT_THAT(log.lines()[0], HasSubstr("Navigation: baked mesh " + baked().string() +
                                              " refused (" + reason));
        EXPECT_THAT(log.lines()[0], ::testing::EndsWith("); building it"));
        expect_soldier_walks_round_the_wall();
    }
    // The soldier walks round the wall on whatever mesh was loaded.
    void expect_soldier_walks_round_the_wall() {
        ASSERT_TRUE(agent("Soldier").set_destination({5, 0, 0}));
        // The way round is about 15.6 m, so the soldier has to average some 2.6 m/s to arrive in
        // these 6 seconds.
        run(6.0f);
        EXPECT_LT(glm::distance(agent("Soldier").transform().position(), glm::vec3(5, 0, 0)), 0.3f);
    }

    std::filesystem::path scene;
};

TEST_F(BakedNavigationScene, ABakedSceneLoadsItsMeshSilentlyAndItsAgentsWalk) {
    bake();
    LogCapture log;
    load_scene();
    EXPECT_EQ(navigation->baked_file(), scene.parent_path() / "walled_floor.navmesh");
    EXPECT_EQ(navigation->mesh_source(), Source::Baked);
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
    expect_soldier_walks_round_the_wall();
}

TEST_F(BakedNavigationScene, AChangedBoxOrSettingIsStaleAndBuiltWithOneLineNamingTheFile) {
    bake();
    struct Case {
        const char* what;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"the wall moved", R"("position": [0, 1.5, 0])", R"("position": [0.5, 1.5, 0])"},
        {"the floor grew", R"("size": [20, 1, 20])", R"("size": [22, 1, 20])"},
        {"a setting changed", R"("cell_size": 0.25)", R"("cell_size": 0.3)"},
    };
    const std::string original = read_text(scene);
    for (const Case& c : cases) {
        // Restoring the scene first keeps the changes from adding up, so each case is stale
        // through its own change alone.
        std::ofstream(scene, std::ios::trunc) << original;
        replace_in(scene, c.from, c.to);
        LogCapture log;
        load_scene();
        EXPECT_EQ(navigation->mesh_source(), Source::Built) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_EQ(log.lines()[0], "Navigation: baked mesh " + navigation->baked_file().string() +
                                      " is stale (no mesh of this scenery and settings); "
                                      "building it")
            << c.what;
    }
    // The stale loads must have left the baked file as it was: with the original scene back, its
    // mesh is found again.
    std::ofstream(scene, std::ios::trunc) << original;
    load_scene();
    EXPECT_EQ(navigation->mesh_source(), Source::Baked) << "back as baked";
}

TEST_F(BakedNavigationScene, ACutBakedFileIsRefusedWithOneLineAndTheMeshIsBuilt) {
    bake();
    // The header survives the cut, so the file is still recognised and gets refused for its
    // length.
    std::filesystem::resize_file(baked(), std::filesystem::file_size(baked()) / 2);
    expect_refused_and_built("cut short");
}

TEST_F(BakedNavigationScene, AFolderInPlaceOfTheBakedFileIsRefusedWithOneLineAndTheMeshIsBuilt) {
    // No bake here: the folder takes the very path where the baked file would be written.
    std::filesystem::create_directory(baked());
    expect_refused_and_built("a folder, not a file");
}

TEST_F(BakedNavigationScene, RebuildKeepsTheMeshWhileNothingChangedAndBuildsWhenItDid) {
    load_scene();
    EXPECT_EQ(navigation->mesh_source(), Source::Built) << "no baked file: built as before";
    navigation->rebuild();
    // Nothing was baked, so the mesh kept is the one the load built. The walk below shows that the
    // agent still works on it after the rebuild.
    EXPECT_EQ(navigation->mesh_source(), Source::Kept);
    expect_soldier_walks_round_the_wall();

    engine.find("Wall")->set_active(false);
    navigation->rebuild();
    EXPECT_EQ(navigation->mesh_source(), Source::Built);
    // Two points are just the start and the end; with the wall still in the mesh there would be at
    // least one corner between them.
    const auto straight = navigation->find_path({-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(straight.size(), 2u) << "the wall is gone from the mesh";
}

}  // namespace
}  // namespace kw::engine::testing
