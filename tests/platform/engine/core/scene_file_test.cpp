/*
 * Loads scenes and prefabs from JSON and checks the objects built, the order of their lifecycle
 * calls and the one-line errors for files that cannot be used. load_scene_now works at once and
 * throws SceneError on failure; load_scene and reload_scene take effect at the end of a frame,
 * where a failed load only logs a line. Probe components note their lifecycle calls in a shared
 * journal, which the tests read back by prefix. Some tests use ready fixture files, others write
 * their own below the test build folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/engine/core/log.hpp"
#include "platform/engine/core/scene_reader.hpp"

#include "platform/engine/core/scene_error.hpp"
#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        // The journal outlives a single test, so entries from an earlier one would otherwise be
        // read as this one's.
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
    // One field holds the object itself and the other the Probe on it; both are given by the path
    // of an object that is inactive.
    EXPECT_EQ(p->other.get(), pause);
    EXPECT_EQ(p->peer.get(), pause->get_component<Probe>());
    EXPECT_FALSE(pause->active_self());
    EXPECT_EQ(pause->layer(), 5);
    EXPECT_FALSE(pause->get_component<Probe>()->enabled());
    // The inactive panel's probe has not woken; the others have.
    EXPECT_THAT(entries_with("pause."), ElementsAre());
    // No start entry yet: start is called in a frame, and none has run since the load.
    EXPECT_THAT(entries_with("manager."), ElementsAre("manager.awake", "manager.enable"));
}

TEST_F(SceneFiles, ReloadRebuildsTheSceneRunsTheLifecycleAgainAndKeepsSurvivors) {
    engine.load_scene_now("Basic");
    engine.frame(1.0f / 60);
    // A Ref turns false once its object is destroyed, so the old manager can be watched across the
    // reload without touching a dead pointer.
    Ref<GameObject> old_manager(engine.find("Manager"));
    Ref<GameObject> keeper(engine.find("Keeper"));
    // Changes only the live component; after the reload the count must be 3 again, as the file
    // says.
    engine.find("Manager")->get_component<Probe>()->count = 99;
    journal().clear();

    engine.reload_scene();
    EXPECT_TRUE(old_manager);  // at the end of the frame, not before
    engine.frame(1.0f / 60);
    EXPECT_FALSE(old_manager);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(engine.find("Manager")->get_component<Probe>()->count, 3);
    // The old manager still gets the whole frame, update and late update, before it is disabled
    // and destroyed. Only then does the new one wake, and its start follows in the next frame.
    EXPECT_THAT(entries_with("manager."),
                ElementsAre("manager.update", "manager.late", "manager.disable", "manager.destroy",
                            "manager.awake", "manager.enable"));
    EXPECT_EQ(entries_with("keeper.destroy").size(), 0u);
    // The clock for the level restarts with the reload, although the same frame had begun in the
    // old scene.
    EXPECT_NEAR(engine.time().time_since_level_load(), 0.0, 1e-9);
    engine.frame(1.0f / 60);
    EXPECT_EQ(entries_with("manager.start").size(), 1u);

    // A number picks the scene by its place in the build list; place 1 holds "Second", as place 0
    // holds "Basic".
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
    // The template's reference to its child must be turned into one to the copy's own child.
    // Comparing both crates shows that neither points into the other or into the template.
    EXPECT_EQ(a.get_component<Probe>()->other.get(), &a.transform().child(0)->game_object());
    EXPECT_EQ(b.get_component<Probe>()->other.get(), &b.transform().child(0)->game_object());
    // The child's position is given in the world: the crate's (-5, 0, 0) plus its own offset of
    // (0, 1, 0).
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
    // The prefab's own probe comes first and the one added by the instance second, and the added
    // one can still refer to an object inside the prefab.
    const auto probes = crate2->get_components<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[1]->label, "extra");
    EXPECT_EQ(probes[1]->other.get(), engine.find_path("Yard/Crate2/Lid"));
    // An object outside the instance can reach into it by path as well, so references are resolved
    // only after prefabs have been expanded.
    EXPECT_EQ(engine.find("Watcher")->get_component<Probe>()->other.get(),
              engine.find_path("Yard/Crate2/Lid"));
}

// The library's prefab entries are read in place: what one instance sets or adds must not
// reach the next instance or the next load.
TEST_F(SceneFiles, PrefabInstancesAndPrefabsOfPrefabsKeepTheirOwnSetsAndAdditions) {
    const std::string file = std::string(KESTREL_FIXTURE_DIR) + "/scenes/NestedPrefabs.json";
    const auto names_below = [&](const char* path) {
        std::vector<std::string> names;
        for (const Transform* child : engine.find_path(path)->transform().children())
            names.push_back(child->game_object().name());
        return names;
    };
    // The second pass gives the same results only if the first left the library's entries as they
    // were.
    for (int load = 0; load < 2; ++load) {
        engine.load_scene_now(file);
        const Probe* a = engine.find_path("A")->get_component<Probe>();
        EXPECT_EQ(a->label, "a");
        EXPECT_EQ(a->count, 1);
        EXPECT_EQ(a->other.get(), engine.find_path("A/Lid"));
        // Handle is A's own addition; B, made from the same prefab, must still have Lid alone.
        EXPECT_THAT(names_below("A"), ElementsAre("Lid", "Handle"));
        const Probe* b = engine.find_path("B")->get_component<Probe>();
        // B keeps the prefab's own label, although A set another one before it.
        EXPECT_EQ(b->label, "box");
        EXPECT_EQ(b->other.get(), engine.find_path("B/Lid"));
        EXPECT_THAT(names_below("B"), ElementsAre("Lid"));
        GameObject* c = engine.find_path("C");
        EXPECT_EQ(c->tag(), "Box");
        const auto probes = c->get_components<Probe>();
        // One probe comes from the prefab's root and one is an addition, and each refers to an
        // object within C, not to one of the same name in A or B.
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_EQ(probes[0]->count, 5);
        EXPECT_EQ(probes[0]->other.get(), engine.find_path("C/Lid"));
        EXPECT_EQ(probes[1]->label, "flag");
        EXPECT_EQ(probes[1]->other.get(), engine.find_path("C/Flag"));
        EXPECT_THAT(names_below("C"), ElementsAre("Lid", "Top", "Flag"));
        EXPECT_EQ(engine.find_all_with_tag("Box").size(), 3u);
    }
}

// "without" leaves a component type out of an instance's whole tree (its prefab's objects, a
// prefab inside it, what the instance adds) and from nothing else.
TEST_F(SceneFiles, APrefabInstanceLeavesTheTypesItNamesOutOfItsWholeTree) {
    engine.load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/scenes/WithoutProbes.json");
    for (const char* path : {"Bare", "Bare/Lid", "Bare/Top", "Bare/Extra"}) {
        const GameObject* o = engine.find_path(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(o->get_component<Probe>(), nullptr) << path;
    }
    // The control case: an instance without the exclusion keeps its probe along with the values
    // set for it.
    const GameObject* whole = engine.find_path("Whole");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(whole->get_component<Probe>(), nullptr);
    EXPECT_EQ(whole->get_component<Probe>()->count, 5);
}

// Scenes are kept parsed between loads; a file edited in between, even to the same size
// within the same clock tick, loads as it now is.
TEST_F(SceneFiles, ASceneFileChangedBetweenLoadsLoadsAsItNowIs) {
    const auto dir = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "changed_scene";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "Yard.json").string();
    // The stream is a temporary, so the file is closed and complete when the call returns and the
    // load that follows reads all of it.
    const auto write = [&](const char* text) { std::ofstream(file) << text; };
    write(R"({"objects": [{"name": "Aaaa"}]})");
    engine.load_scene_now(file);
    EXPECT_NE(engine.find("Aaaa"), nullptr);
    // Only the four letters differ, so neither the file's size nor, on a coarse clock, its time
    // would give the change away.
    write(R"({"objects": [{"name": "Bbbb"}]})");
    engine.load_scene_now(file);
    EXPECT_EQ(engine.find("Aaaa"), nullptr);
    EXPECT_NE(engine.find("Bbbb"), nullptr);
    // The closing brackets are missing. The load must throw and leave the scene built from the
    // previous text in place.
    write(R"({"objects": [{"name": "Bbbb"})");
    EXPECT_THROW(engine.load_scene_now(file), SceneError);
    EXPECT_NE(engine.find("Bbbb"), nullptr);
    // The first text again, after a failure: the broken version must not be remembered as the
    // content of this file.
    write(R"({"objects": [{"name": "Aaaa"}]})");
    engine.load_scene_now(file);
    EXPECT_NE(engine.find("Aaaa"), nullptr);
}

// One broken fixture file with two pieces of text that its error must contain. The colons count:
// ": A/B: Nope:" stands for the path of the object followed by the type or field at fault.
struct BadScene {
    const char* file;
    const char* object_and_field;
    const char* message;
};

class BadScenes : public SceneFiles, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadScenes, FailWithOneLineNamingFileObjectAndFieldAndLeaveNothingBehind) {
    // A good scene is running first, so the test can see that a failed load leaves it alone.
    engine.load_scene_now("Second");
    const std::size_t before = engine.object_count();
    const std::string file = std::string(KESTREL_FIXTURE_DIR) + "/scenes/" + GetParam().file;
    try {
        engine.load_scene_now(file);
        FAIL() << "loaded a bad scene";
    } catch (const SceneError& e) {
        const std::string what = e.what();
        // The error is shown as a single log line, so it must not contain a line break.
        EXPECT_EQ(what.find('\n'), std::string::npos);
        EXPECT_THAT(what, HasSubstr(file));
        EXPECT_THAT(what, HasSubstr(GetParam().object_and_field));
        EXPECT_THAT(what, HasSubstr(GetParam().message));
    }
    // Comparing the count also catches objects that were half built before the mistake was found,
    // which a search by name would miss.
    EXPECT_EQ(engine.object_count(), before);
    EXPECT_EQ(engine.scene_name(), "Second");
    EXPECT_NE(engine.find("Other"), nullptr);
}

// The numbers lie just outside what their fields can hold: 1e309 is above the largest double,
// about 1.8e308, and 4294967296 is 2 to the power of 32. The [1] in a field path is the second
// element of a vector, counted from 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenes,
    ::testing::Values(
        BadScene{"bad_syntax.json", "", "syntax error at line 1"},
        BadScene{"bad_without.json",
                 ": Yard/(prefab): without:", "expected an array of component types"},
        BadScene{"bad_without_type.json",
                 ": Yard/(prefab): without:", "unknown component type 'Nope'"},
        BadScene{"bad_type.json", ": A/B: Nope:", "unknown component type"},
        BadScene{"bad_field.json", ": A: Probe.colour:", "unknown field"},
        BadScene{"bad_value.json", ": A: Probe.count:", "expected an integer"},
        BadScene{"bad_reference.json", ": A: Probe.other:", "no object at 'Canvas/Missing'"},
        BadScene{"bad_component_reference.json",
                 ": A: Probe.peer:", "no component of the field's type"},
        BadScene{"bad_object_key.json", ": A: postion:", "unknown key"},
        BadScene{"bad_prefab.json", ": Yard/(prefab): prefab:", "no prefab 'Barrel'"},
        BadScene{"bad_number.json", ": A/B: Probe.offset[1]:", "number out of range '1e309'"},
        BadScene{"bad_integer.json", ": A: Probe.count:", "number out of range '4294967296'"},
        // A template only a field names is built at load, not first when it is spawned.
        BadScene{"bad_drop_prefab.json",
                 ": A: Probe.drop:", "BrokenDrop.json: BrokenDrop: Probe.colour: unknown field"},
        BadScene{"bad_prefab_path.json", ": A: Probe.drop:", "is no prefab name"}));

// Files made on the spot: too deep, too long, or not files at all.
class GeneratedBadScenes : public SceneFiles {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        // One folder per test: the tests of this fixture run at once.
        dir = std::filesystem::path(KESTREL_TEST_BINARY_DIR) /
              ("generated_bad_scenes_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left, so that only files written by this test are found.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        // A folder named like a prefab file, for the case in which the name exists but cannot be
        // read as a file.
        std::filesystem::create_directories(dir / "prefabs" / "Folder.json");
    }
    // Writes a scene file into this test's folder and returns its full path, ready to be passed to
    // a load.
    std::string write(const std::string& name, const std::string& text) {
        const auto file = dir / "scenes" / name;
        std::ofstream(file) << text;
        return file.string();
    }
    // Loads the file in a fresh engine rooted in this test's folder and returns the error text,
    // after checking that no object was left behind. A load that succeeds is recorded as a failure
    // and gives an empty text, so the caller can go on with its other cases.
    std::string load_error(const std::string& file) {
        Engine local{EngineConfig{dir, 1}};
        try {
            local.load_scene_now(file);
        } catch (const SceneError& e) {
            EXPECT_EQ(local.object_count(), 0u);
            return e.what();
        }
        ADD_FAILURE() << "loaded " << file;
        return {};
    }
    std::filesystem::path dir;
};

TEST_F(GeneratedBadScenes, FailWithOneShortLineAndNoCrash) {
    std::string chain = R"({"name": "Root")";
    // Each step leaves its object open, so the next one nests inside it; the second loop then
    // closes the object and its array 5000 times. An object and an array per step make about
    // 10,000 JSON levels, far beyond the 256 allowed.
    for (int i = 0; i < 5000; ++i)
        chain += R"(, "children": [{"name": "C")";
    for (int i = 0; i < 5000; ++i)
        chain += "}]";
    chain += "}";
    std::string shallow_chain = R"({"name": "L0")";
    // Builds L0 to L64, which is 65 objects and one more than the limit. That is only about 130
    // JSON levels, so the limit on objects has to catch it and not the one on JSON nesting.
    for (int i = 1; i <= SceneReader::kMaxObjectDepth; ++i)
        shallow_chain += R"(, "children": [{"name": "L)" + std::to_string(i) + '"';
    for (int i = 1; i <= SceneReader::kMaxObjectDepth; ++i)
        shallow_chain += "}]";
    shallow_chain += "}";
    // Two million characters, to be used as a reference and as a key: the error must shorten what
    // it quotes, or it would be as long as the file.
    const std::string huge(2'000'000, 'x');
    struct Case {
        std::string file;
        std::string message;
    };
    // The files are written while the table is built, in this order. The last case names
    // huge_key.json, which exists by then, so it has to be refused for being a path and not for
    // being missing.
    const Case cases[] = {
        {write("deep_json.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": )" +
                   std::string(100'000, '[') + std::string(100'000, ']') + "}]}]}"),
         "nested deeper than 256 levels"},
        {write("child_chain.json", R"({"objects": [)" + chain + "]}"),
         "nested deeper than 256 levels"},
        {write("deep_objects.json", R"({"objects": [)" + shallow_chain + "]}"),
         "objects nested deeper than 64 levels"},
        {write("huge_reference.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": ")" + huge +
                   R"("}]}]})"),
         "no object at 'xxxx"},
        {write("huge_key.json", R"({"objects": [{"name": "A", ")" + huge + R"(": 1}]})"),
         "unknown key"},
        {write("folder_prefab.json", R"({"objects": [{"prefab": "Folder"}]})"),
         "is a folder, not a file"},
        {write("path_prefab.json", R"({"objects": [{"prefab": "../scenes/huge_key"}]})"),
         "is no prefab name"},
    };
    for (const Case& c : cases) {
        const std::string what = load_error(c.file);
        EXPECT_THAT(what, HasSubstr(c.message)) << c.file;
        // Holds for the cases with huge input too, where an uncut quotation would run to millions
        // of characters.
        EXPECT_LT(what.size(), 1000u) << c.file;
        EXPECT_EQ(what.find('\n'), std::string::npos) << c.file;
    }
}

// Prefab instances nest as deep as objects do; only a prefab that holds itself never ends.
TEST_F(GeneratedBadScenes, PrefabsNestAsDeepAsObjectsAndOneThatContainsItselfFails) {
    const auto prefab = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / "prefabs" / (name + ".json")) << text;
    };
    // Chain0 to Chain63 are 64 prefabs, each inside the one before, which is exactly as deep as
    // objects may go.
    constexpr int kChain = SceneReader::kMaxObjectDepth - 1;
    for (int i = 0; i < kChain; ++i) {
        prefab("Chain" + std::to_string(i),
               R"({"name": "C", "children": [{"prefab": "Chain)" + std::to_string(i + 1) + "\"}]}");
    }
    // The last link has no children, so the chain ends here.
    prefab("Chain" + std::to_string(kChain), R"({"name": "C"})");
    // Holds itself twice, so every level would double the number of instances; the cycle has to be
    // noticed at once and not by reaching the depth limit.
    prefab("Twice", R"({"name": "T", "children": [{"prefab": "Twice"}, {"prefab": "Twice"}]})");
    // Here the root itself is an instance of the same prefab, so the cycle closes without any
    // child in between.
    prefab("MadeOfItself", R"({"prefab": "MadeOfItself"})");
    // Outer and Inner hold each other, so the check has to remember all prefabs being expanded and
    // not just the nearest one.
    prefab("Outer", R"({"name": "O", "children": [{"prefab": "Inner"}]})");
    prefab("Inner", R"({"name": "I", "children": [{"prefab": "Outer"}]})");
    prefab("Crate", R"({"name": "Crate"})");

    {
        Engine local{EngineConfig{dir, 1}};
        local.load_scene_now(write("chain.json", R"({"objects": [{"prefab": "Chain0"}]})"));
        EXPECT_EQ(local.object_count(), static_cast<std::size_t>(kChain + 1));
        // A crate stacked on a crate: the second is the instance's own, not inside the prefab.
        local.load_scene_now(
            write("stack.json",
                  R"({"objects": [{"prefab": "Crate", "children": [{"prefab": "Crate"}]}]})"));
        EXPECT_EQ(local.object_count(), 2u);
    }
    // One plain object on top of the full chain makes 65 levels, so the limit counts plain objects
    // and prefab instances together.
    EXPECT_THAT(load_error(write("deeper.json", R"({"objects": [{"name": "Top", "children": [)"
                                                R"({"prefab": "Chain0"}]}]})")),
                HasSubstr("nested deeper than 64 levels"));
    for (const char* name : {"Twice", "MadeOfItself", "Outer"}) {
        const std::string what =
            load_error(write(std::string(name) + ".json",
                             R"({"objects": [{"prefab": ")" + std::string(name) + "\"}]}"));
        // The message must name the cycle, not the depth, since these prefabs would go on without
        // end.
        EXPECT_THAT(what, HasSubstr("contains itself")) << name;
        EXPECT_EQ(what.find('\n'), std::string::npos) << name;
    }
}

// The build list is read when the engine starts: whatever is at its place, one line naming it.
TEST_F(GeneratedBadScenes, ABuildListThatCannotBeReadFailsTheStartNamingIt) {
    const auto list = dir / "scenes" / "build_list.json";
    struct Case {
        const char* what;
        // Puts something at the list's path. It is a function so that it runs in its own turn,
        // after the previous case's list has been removed.
        std::function<void()> make;
        const char* message;
    };
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directory(list); }, "is a folder, not a file"},
        {"no JSON", [&] { std::ofstream(list) << "scenes:"; }, "parse error"},
        {"a number beyond a double", [&] { std::ofstream(list) << R"({"scenes": [1e309]})"; },
         "number overflow"},
        {"no list", [&] { std::ofstream(list) << R"({"scenes": 3})"; }, "expected an array"},
    };
    for (const Case& c : cases) {
        // Takes away a file or a folder alike, and does nothing in the first round, when the path
        // is still empty.
        std::filesystem::remove_all(list);
        c.make();
        try {
            // Constructing the engine is the whole test, since no scene is asked for.
            const Engine local{EngineConfig{dir, 1}};
            ADD_FAILURE() << "started with " << c.what;
        } catch (const SceneError& e) {
            const std::string what = e.what();
            EXPECT_THAT(what, StartsWith(list.string() + ": ")) << c.what;
            EXPECT_THAT(what, HasSubstr(c.message)) << c.what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << c.what;
        }
    }
}

// A load asked for during play that fails leaves the running scene as it was.
TEST_F(SceneFiles, AFailedLoadDuringPlayKeepsTheSceneRunningWithOneLogLine) {
    const std::string scenes = std::string(KESTREL_FIXTURE_DIR) + "/scenes/";
    // Kept as functions so that each request is made within its own log capture. They cover an
    // unknown name, broken JSON, a broken prefab that only a field names, and a number beyond the
    // build list.
    const std::function<void()> requests[] = {
        [&] { engine.load_scene("Nowhere"); },
        [&] { engine.load_scene(scenes + "bad_syntax.json"); },
        [&] { engine.load_scene(scenes + "bad_drop_prefab.json"); },
        [&] { engine.load_scene(99); },
    };
    engine.load_scene_now("Second");
    Ref<GameObject> other(engine.find("Other"));
    for (const auto& request : requests) {
        LogCapture log;
        request();
        engine.frame(kFrame);
        // The first frame handles the request; the second shows that a failed one is not tried
        // again, as that would log a second line.
        engine.frame(kFrame);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("Scene not loaded, the current one goes on: "));
        EXPECT_TRUE(other);
        EXPECT_EQ(engine.scene_name(), "Second");
    }
    // A good request after four failed ones must still work, so a failure may not leave a load
    // pending.
    engine.load_scene("Basic");
    engine.frame(kFrame);
    EXPECT_EQ(engine.scene_name(), "Basic");
}

TEST(DataFolder, RelativePathsLandInTheDataFolderAndAbsoluteOnesStay) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_data_folder";
    // A folder left by an earlier run would make the check that it does not exist yet fail.
    std::filesystem::remove_all(dir);
    Engine engine;
    engine.files().set_data_dir(dir);
    EXPECT_EQ(engine.files().data_path("Assets/Screenshots"), dir / "Assets/Screenshots");
    EXPECT_EQ(engine.files().data_path("/tmp/x"), std::filesystem::path("/tmp/x"));
    EXPECT_FALSE(engine.files().folder_exists("Assets/Screenshots"));
    // Neither the data folder nor Assets exists at this point, so the call has to create the
    // parents too.
    EXPECT_TRUE(engine.files().create_folder("Assets/Screenshots"));
    EXPECT_TRUE(engine.files().folder_exists("Assets/Screenshots"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Assets/Screenshots"));
    // The path exists but is a folder, so it must not be reported as a file.
    EXPECT_FALSE(engine.files().file_exists("Assets/Screenshots"));
}

TEST_F(SceneFiles, AnUnknownSceneNameIsAnErrorAtStartUp) {
    // During play the same name only logs a line and the current scene goes on; here no scene is
    // loaded to go on with, so the caller gets the exception.
    EXPECT_THROW(engine.load_scene_now("Nowhere"), SceneError);
}

}  // namespace
}  // namespace kw::engine::testing
