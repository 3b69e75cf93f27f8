/*
 * Buttons from a menu scene are pressed by path, and the effect is read from the Recorder on
 * Canvas/Manager, which their bindings call. A press returns whether it ran something, and a
 * refused press explains itself in one log line. Further tests cover copied menus, clicks that
 * arrive through the input queue and the UiSystem, and scene files whose bindings cannot be
 * resolved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/ui_system.hpp"
#include "recorder.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kUiDir = std::string(KESTREL_FIXTURE_DIR) + "/ui/";

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the load, which looks up component types and bound methods by name.
        register_ui_test_types();
        engine.load_scene_now(kUiDir + "menu.json");
    }
    // Looks the object up on every call, so it needs the original Canvas/Manager to be alive; a
    // copy's recorder must be fetched by its own path.
    Recorder& recorder() const {
        return *engine.find_path("Canvas/Manager")->get_component<Recorder>();
    }
    Engine engine;
};

TEST_F(Buttons, PressRunsTheBoundMethodWithItsArgument) {
    struct Case {
        const char* path;
        const char* call;
    };
    const Case cases[] = {
        {"Canvas/Play", "Menu Mission"},
        {"Canvas/Level", "Level 3"},
        {"Canvas/Rounded", "Level 2"},  // a number for an int parameter is truncated
        {"Canvas/Quit", "Quit"},
    };
    for (const Case& c : cases) {
        // Calls pile up over the whole test, so they are cleared for each case to let ElementsAre
        // demand exactly one.
        recorder().calls.clear();
        EXPECT_TRUE(press_button(engine, c.path)) << c.path;
        EXPECT_THAT(recorder().calls, ElementsAre(c.call)) << c.path;
    }
}

TEST_F(Buttons, PressOfAButtonThatCannotBeSelectedRunsNothingAndSaysWhy) {
    struct Case {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"Canvas/Locked", "Button Canvas/Locked is not selectable"},
        {"Canvas/Switched", "Button Canvas/Switched is not selectable"},
        {"Canvas/Pause/Resume", "Button Canvas/Pause/Resume is not active"},
        {"Canvas/Title", "Button Canvas/Title has no Button component"},
        {"Canvas/Nowhere", "Button Canvas/Nowhere does not exist"},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so each refusal has to log exactly its own line.
        LogCapture log;
        EXPECT_FALSE(press_button(engine, c.path)) << c.path;
        EXPECT_THAT(log.lines(), ElementsAre(c.line));
    }
    // One check after the loop is enough, since calls are not cleared between the cases.
    EXPECT_THAT(recorder().calls, IsEmpty());

    // The state at the press counts, not the state at load.
    engine.find_path("Canvas/Pause")->set_active(true);
    // Resume becomes pressable through its parent Pause, Locked through its own flag. Locked is
    // bound to Quit, hence the second recorded call.
    engine.find_path("Canvas/Locked")->get_component<Button>()->interactable = true;
    EXPECT_TRUE(press_button(engine, "Canvas/Pause/Resume"));
    EXPECT_TRUE(press_button(engine, "Canvas/Locked"));
    EXPECT_THAT(recorder().calls, ElementsAre("Menu Resume", "Quit"));
}

// The button itself is still there and selectable; what is gone is the object its binding points
// to. The press must notice that, return false and log it.
TEST_F(Buttons, PressAfterTheTargetIsDestroyedRunsNothing) {
    engine.destroy(*engine.find_path("Canvas/Manager"));
    engine.frame(0.02f);
    LogCapture log;
    EXPECT_FALSE(press_button(engine, "Canvas/Play"));
    EXPECT_THAT(log.lines(),
                ElementsAre("Button Canvas/Play: the target of on_click no longer exists"));
}

// The copy's binding must point at the Manager inside the copy. If it still pointed at the
// original, the press would succeed but the call would land in the wrong recorder, which the last
// check rules out.
TEST_F(Buttons, CopyOfAMenuBindsToItsOwnHandler) {
    GameObject& copy = engine.spawn(*engine.find_path("Canvas"), {}, {});
    // A name of its own lets paths tell the copy from the original Canvas.
    copy.set_name("Copy");
    EXPECT_TRUE(press_button(engine, "Copy/Play"));
    EXPECT_THAT(engine.find_path("Copy/Manager")->get_component<Recorder>()->calls,
                ElementsAre("Menu Mission"));
    EXPECT_THAT(recorder().calls, IsEmpty());
}

TEST_F(Buttons, AListOfBindingsRunsInOrderAndACopyKeepsIt) {
    EXPECT_TRUE(press_button(engine, "Canvas/Both"));
    EXPECT_THAT(recorder().calls, ElementsAre("Quit", "Menu Mission"));
    GameObject& copy = engine.spawn(*engine.find_path("Canvas"), {}, {});
    copy.set_name("Copy");
    EXPECT_TRUE(press_button(engine, "Copy/Both"));
    EXPECT_THAT(engine.find_path("Copy/Manager")->get_component<Recorder>()->calls,
                ElementsAre("Quit", "Menu Mission"));
}

TEST_F(Buttons, UiSystemPressesTheClicksOfTheFrameOnce) {
    engine.add_system(std::make_unique<UiSystem>(engine));
    // Clicks wait in the input until a frame runs. The refused one in the middle must not stop the
    // one queued after it.
    engine.input().click_ui("Canvas/Level");
    engine.input().click_ui("Canvas/Locked");
    engine.input().click_ui("Canvas/Quit");
    {
        LogCapture log;
        engine.frame(0.02f);
        EXPECT_THAT(log.lines(), ElementsAre("Button Canvas/Locked is not selectable"));
    }
    // A second frame without new clicks must add no calls, which shows that the first one used
    // them up.
    engine.frame(0.02f);
    EXPECT_THAT(recorder().calls, ElementsAre("Level 3", "Quit"));
}

// Every case builds its own engine instead of using the fixture, so the types are registered here
// by hand.
TEST(ButtonBindings, BadBindingFailsTheLoadNamingTheFieldAndLeavesNothing) {
    register_ui_test_types();
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"bad_method.json", "no component of the target has a method 'Nope' ('Manager')"},
        {"bad_target.json", "no object at 'Canvas/Gone'"},
        {"bad_arg.json", "expected an integer, a number or a string, got array"},
        {"huge_arg.json", "number out of range '4294967296'"},
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.load_scene_now(kUiDir + "menu.json");
        // Counted with the good menu loaded; the same number after the failure shows that no
        // object was added or lost.
        const std::size_t before = engine.object_count();
        try {
            engine.load_scene_now(kUiDir + c.file);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const SceneError& e) {
            // The error must lead from the file to the object Play and the field Button.on_click,
            // then give the reason.
            EXPECT_THAT(e.what(), AllOf(HasSubstr(c.file), HasSubstr(": Play: Button.on_click: "),
                                        HasSubstr(c.message)));
        }
        EXPECT_EQ(engine.object_count(), before) << c.file;
        EXPECT_NE(engine.find_path("Canvas/Play"), nullptr);
    }
}

}  // namespace
}  // namespace kw::engine::testing
