/*
 * Drives the menu into a series of states by calling its handlers, then checks where the buttons
 * of the front panels lie. A table of states is crossed with two window sizes, so one test body
 * runs for each pair. The handler calls run in table order, because later ones build on the panels
 * that earlier ones opened, and one frame follows before the elements are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_scene.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

using testing::MenuScene;

// A state of the menu reached with handler calls, and the panels the player works in then.
struct MenuState {
    const char* name;
    // A null argument becomes an empty MethodArg, for handlers such as SettingBtn that are called
    // without one.
    std::vector<std::pair<const char*, const char*>> calls;  // method, text argument
    std::vector<const char*> front;
};

struct LayoutCase {
    MenuState state;
    glm::vec2 window;
};

class MenuLayout : public MenuScene, public ::testing::WithParamInterface<LayoutCase> {};

// At both window sizes every button of the panels in front lies on screen, and a click at its
// centre lands on it, not on a neighbour drawn over it.
TEST_P(MenuLayout, EveryButtonInFrontIsOnScreenAndTakesItsOwnClicks) {
    // With 19 stored, levels 1 to 20 can be selectable on their pages; locked buttons would be
    // skipped below and go unchecked.
    store().set_int(state::keys::kLevels, 19);
    open_menu();
    for (const auto& [method, arg] : GetParam().state.calls)
        call(method, arg == nullptr ? engine::MethodArg{} : engine::MethodArg{std::string(arg)});
    // Level buttons take their selectable state in a frame after their page is shown, so the
    // elements are read after this one.
    game->frame(kStep);
    const glm::vec2 window = GetParam().window;
    int checked = 0;
    for (const engine::UiElement& e : engine::ui_elements(*game, window)) {
        if (e.button == nullptr || !e.button->selectable())
            continue;
        const std::string path = e.object->path();
        bool in_front = false;
        // The closing slash makes the match end at a whole panel name.
        for (const char* panel : GetParam().state.front)
            in_front = in_front || path.starts_with(std::string(testing::kPanels) + panel + "/");
        if (!in_front)
            continue;
        ++checked;
        EXPECT_GE(e.rect.min.x, 0.0f) << path;
        EXPECT_GE(e.rect.min.y, 0.0f) << path;
        EXPECT_LE(e.rect.max.x, window.x) << path;
        EXPECT_LE(e.rect.max.y, window.y) << path;
        EXPECT_EQ(engine::button_at(*game, window, e.rect.center()), path);
    }
    // Without this a misspelt panel name would match nothing and the test would pass.
    EXPECT_GT(checked, 0) << "no button in front";
}

// Menubtnz with "Weapon" leaves the top bar hidden and with "Mission" shows it, so TopBar is
// listed just for the latter.
const MenuState kStates[] = {
    {"MainMenu", {}, {"MainMenu", "TopBar", "SideBar"}},
    {"ArmouryGuns", {{"Menubtnz", "Weapon"}}, {"Armoury"}},
    {"ArmourySnipers", {{"Menubtnz", "Mission"}, {"gunsView", "Sniper"}}, {"Armoury", "TopBar"}},
    {"MissionChoice", {{"Menubtnz", "Mission"}, {"SmgEquip", "Next"}}, {"MissionChoice", "TopBar"}},
    {"FirstLevels",
     {{"Menubtnz", "Mission"}, {"SmgEquip", "Next"}, {"Mission", "Mission1"}},
     {"Levels1"}},
    {"SecondLevels",
     {{"Menubtnz", "Mission"}, {"SmgEquip", "Next"}, {"Mission", "Mission2"}},
     {"Levels2"}},
    {"Settings", {{"SettingBtn", nullptr}}, {"Settings"}},
    {"MedicShop", {{"MedicBtn", nullptr}}, {"MedicShop"}},
    {"DailyReward", {{"DailyRewardBtn", nullptr}}, {"DailyReward"}},
    {"QuitConfirmation", {{"quitbtn", nullptr}}, {"QuitConfirm"}},
};

std::vector<LayoutCase> cases() {
    std::vector<LayoutCase> out;
    for (const MenuState& s : kStates) {
        out.push_back({s, {1280.0f, 720.0f}});
        out.push_back({s, {1920.0f, 1080.0f}});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(States, MenuLayout, ::testing::ValuesIn(cases()),
                         [](const auto& param_info) {
                             // 1300 separates the widths 1280 and 1920, giving unique names such
                             // as SettingsAt720 and SettingsAt1080.
                             return std::string(param_info.param.state.name) +
                                    (param_info.param.window.x > 1300.0f ? "At1080" : "At720");
                         });

}  // namespace
}  // namespace kw::menu
