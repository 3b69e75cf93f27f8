#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>

#include "platform/engine/core/scene_error.hpp"
#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        journal().clear();
    }
    Engine engine{EngineConfig{KESTREL_FIXTURE_DIR, 1}};
};

TEST_F(SceneFiles, LoadBuildsObjectsFieldsAndReferencesBeforeAwake) {
    engine.load_scene_now("Basic");
    EXPECT_EQ(engine.scene_name(), "Basic");
    EXPECT_EQ(engine.scene_index(), 0);
    GameObject* manager = engine.find("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->transform().position(), glm::vec3(1, 2, 3));
    Probe* p = manager->get_component<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->offset, glm::vec3(0, 1, 0));
    EXPECT_THAT(p->numbers, ElementsAre(1, 2, 3));
    GameObject* pause = engine.find_path("Canvas/Panels/Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(p->other.get(), pause);
    EXPECT_EQ(p->peer.get(), pause->get_component<Probe>());
    EXPECT_FALSE(pause->active_self());
    EXPECT_EQ(pause->layer(), 5);
    EXPECT_FALSE(pause->get_component<Probe>()->enabled());
    // The inactive panel's probe has not woken; the others have.
    EXPECT_THAT(entries_with("pause."), ElementsAre());
    EXPECT_THAT(entries_with("manager."), ElementsAre("manager.awake", "manager.enable"));
}

TEST_F(SceneFiles, ReloadRebuildsTheSceneRunsTheLifecycleAgainAndKeepsSurvivors) {
    engine.load_scene_now("Basic");
    engine.frame(1.0f / 60);
    Ref<GameObject> old_manager(engine.find("Manager"));
    Ref<GameObject> keeper(engine.find("Keeper"));
    engine.find("Manager")->get_component<Probe>()->count = 99;
    journal().clear();

    engine.reload_scene();
    EXPECT_TRUE(old_manager);  // at the end of the frame, not before
    engine.frame(1.0f / 60);
    EXPECT_FALSE(old_manager);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(engine.find("Manager")->get_component<Probe>()->count, 3);
    EXPECT_THAT(entries_with("manager."),
                ElementsAre("manager.update", "manager.late", "manager.disable", "manager.destroy",
                            "manager.awake", "manager.enable"));
    EXPECT_EQ(entries_with("keeper.destroy").size(), 0u);
    EXPECT_NEAR(engine.time().time_since_level_load(), 0.0, 1e-9);
    engine.frame(1.0f / 60);
    EXPECT_EQ(entries_with("manager.start").size(), 1u);

    engine.load_scene(1);
    engine.frame(1.0f / 60);
    EXPECT_EQ(engine.scene_name(), "Second");
    EXPECT_EQ(engine.find("Manager"), nullptr);
    EXPECT_NE(engine.find("Other"), nullptr);
    EXPECT_TRUE(keeper);
}

TEST_F(SceneFiles, PrefabsSpawnWithReferencesIntoThemselves) {
    GameObject& a = engine.spawn(engine.prefabs().get("Crate"), {5, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject& b = engine.spawn(engine.prefabs().get("Crate"), {-5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(a.tag(), "Crate");
    EXPECT_EQ(a.get_component<Probe>()->other.get(), &a.transform().child(0)->game_object());
    EXPECT_EQ(b.get_component<Probe>()->other.get(), &b.transform().child(0)->game_object());
    EXPECT_EQ(b.transform().child(0)->position(), glm::vec3(-5, 1, 0));
    EXPECT_EQ(engine.find_all_with_tag("Crate").size(), 2u);
}

TEST_F(SceneFiles, PrefabInstancesInASceneTakeOverridesAndPointIntoThemselves) {
    engine.load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/scenes/WithPrefabs.json");
    GameObject* crate1 = engine.find_path("Yard/Crate1");
    GameObject* crate2 = engine.find_path("Yard/Crate2");
    ASSERT_NE(crate1, nullptr);
    ASSERT_NE(crate2, nullptr);
    EXPECT_EQ(crate1->tag(), "Crate");
    EXPECT_EQ(crate1->transform().position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(crate1->get_component<Probe>()->other.get(), engine.find_path("Yard/Crate1/Lid"));
    const auto probes = crate2->get_components<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1]->label, "extra");
    EXPECT_EQ(probes[1]->other.get(), engine.find_path("Yard/Crate2/Lid"));
    EXPECT_EQ(engine.find("Watcher")->get_component<Probe>()->other.get(),
              engine.find_path("Yard/Crate2/Lid"));
}

struct BadScene {
    const char* file;
    const char* object_and_field;
    const char* message;
};

class BadScenes : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, FailWithOneLineNamingFileObjectAndFieldAndLeaveNothingBehind) {
    engine.load_scene_now("Second");
    const std::size_t before = engine.object_count();
    const std::string file = std::string(KESTREL_FIXTURE_DIR) + "/scenes/" + GetParam().file;
    try {
        engine.load_scene_now(file);
        FAIL() << "loaded a bad scene";
    } catch (const SceneError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.find('\n'), std::string::npos);
        EXPECT_THAT(what, HasSubstr(file));
        EXPECT_THAT(what, HasSubstr(GetParam().object_and_field));
        EXPECT_THAT(what, HasSubstr(GetParam().message));
    }
    EXPECT_EQ(engine.object_count(), before);
    EXPECT_EQ(engine.scene_name(), "Second");
    EXPECT_NE(engine.find("Other"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    ::testing::Values(
        BadScene{"bad_syntax.json", "", "syntax error at line 1"},
        BadScene{"bad_type.json", ": A/B: Nope:", "unknown component type"},
        BadScene{"bad_field.json", ": A: Probe.colour:", "unknown field"},
        BadScene{"bad_value.json", ": A: Probe.count:", "expected an integer"},
        BadScene{"bad_reference.json", ": A: Probe.other:", "no object at 'Canvas/Missing'"},
        BadScene{"bad_component_reference.json",
                 ": A: Probe.peer:", "no component of the field's type"},
        BadScene{"bad_object_key.json", ": A: postion:", "unknown key"},
        BadScene{"bad_prefab.json", ": Yard/(prefab): prefab:", "no prefab 'Barrel'"}));

TEST(DataFolder, RelativePathsLandInTheDataFolderAndAbsoluteOnesStay) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_data_folder";
    std::filesystem::remove_all(dir);
    Engine engine;
    engine.set_data_dir(dir);
    EXPECT_EQ(engine.data_path("Assets/Screenshots"), dir / "Assets/Screenshots");
    EXPECT_EQ(engine.data_path("/tmp/x"), std::filesystem::path("/tmp/x"));
    EXPECT_FALSE(engine.folder_exists("Assets/Screenshots"));
    EXPECT_TRUE(engine.create_folder("Assets/Screenshots"));
    EXPECT_TRUE(engine.folder_exists("Assets/Screenshots"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Assets/Screenshots"));
    EXPECT_FALSE(engine.file_exists("Assets/Screenshots"));
}

TEST_F(SceneFiles, AnUnknownSceneNameIsAnError) {
    EXPECT_THROW(engine.load_scene_now("Nowhere"), SceneError);
    EXPECT_THROW(engine.load_scene("Nowhere"), SceneError);
}

}  // namespace
}  // namespace kw::engine::testing
