/*
 * Drives the shipped menu scene as a player would and checks which panels, buttons, notices and
 * stored values result. Clicks go through the input system and run a frame, while handlers called
 * by name act at once without one, so several tests run frames of their own before they look.
 * Values a test wants present at start-up are put in the store or the global flags before
 * open_menu, because the menu reads them as it starts. Choices meant to last are checked by making
 * a second engine on the same save.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "menu_scene.hpp"
#include "mission/game_manager.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/sdk/fake_desktop.hpp"
#include "platform/sdk/share_service.hpp"
#include "state/keys.hpp"
#include "state/project_page.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;
using state::flags;
using testing::MenuScene;
using testing::panel_path;

// Indices into the names of panel_path: MainMenu, TopBar and SideBar.
const std::set<std::size_t> kMainMenuState = {0, 12, 13};

class MenuNavigation : public MenuScene {
protected:
    // Reads the active flag of all fifteen panels, so comparing the set also catches a panel that
    // was wrongly left open.
    std::set<std::size_t> shown_panels() {
        std::set<std::size_t> out;
        for (std::size_t i = 0; i < 15; ++i) {
            if (panel_shown(i))
                out.insert(i);
        }
        return out;
    }
    // Level numbers whose buttons are selectable on the pages shown now.
    std::set<int> selectable_levels() {
        std::set<int> out;
        // The button must be bound by reference: its address minus the start of the array is its
        // index, and a copy would have an unrelated address. Adding 1 turns index 0 into level 1.
        for (const auto& button : manager().LevelsBtn) {
            if (button->interactable)
                out.insert(static_cast<int>(&button - manager().LevelsBtn.data()) + 1);
        }
        return out;
    }
};

// With an empty save the menu itself must write the three weapon values, and the money labels must
// read 0 rather than stay blank.
TEST_F(MenuNavigation, AFreshInstallStoresTheDefaultWeaponsAndOpensOnTheMainMenu) {
    open_menu();
    EXPECT_EQ(store().get_int(keys::kSMG), 2);
    EXPECT_EQ(store().get_int(keys::kSniper), 2);
    EXPECT_EQ(store().get_int(keys::kNoGun), 2);
    EXPECT_EQ(shown_panels(), kMainMenuState);
    for (const char* label : {"TopBar/Cash", "TopBar/Gold", "Armoury/Cash", "Armoury/Gold",
                              "MedicShop/Cash", "MedicShop/Gold"})
        EXPECT_EQ(text(std::string(testing::kPanels) + label), "0") << label;
    // The markers come in two kinds, told apart by object name: on a fresh install those named
    // "Locked" are shown and the others are hidden.
    for (const auto& marker : manager().SniperLock)
        EXPECT_EQ(marker->active_self(), marker->name() == "Locked") << marker->name();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(manager().SMGLock[i]->active_self(), manager().SMGLock[i]->name() == "Locked")
            << i;
    }
    EXPECT_FALSE(audio_paused());
    EXPECT_TRUE(manager().SoundBtn[0]->active_self());
    EXPECT_FALSE(manager().SoundBtn[1]->active_self());
}

TEST_F(MenuNavigation, AStartAfterTheFirstKeepsTheChosenWeapons) {
    // A stored 2 is what the first start leaves behind, so this save looks like that of a
    // returning player.
    store().set_int(keys::kNoGun, 2);
    store().set_int(keys::kSMG, 4);
    open_menu();
    EXPECT_EQ(store().get_int(keys::kSMG), 4);
    // The sniper value was not stored here and reads as 0. A 2 would show that the defaults had
    // been written again.
    EXPECT_EQ(store().get_int(keys::kSniper), 0);
}

struct FirstStartCase {
    const char* name;
    int no_gun;
    bool stores_defaults;
};

class FirstStart : public MenuNavigation, public ::testing::WithParamInterface<FirstStartCase> {};

// The weapons are preset to 4 and 5, both different from the default 2, so overwriting and keeping
// them give different results. With -1 or 1 stored, all three values become 2; with 3 stored,
// nothing changes.
TEST_P(FirstStart, StoresTheDefaultWeaponsWhileNoGunIsOneOrLess) {
    store().set_int(keys::kNoGun, GetParam().no_gun);
    store().set_int(keys::kSMG, 4);
    store().set_int(keys::kSniper, 5);
    open_menu();
    const bool stored = GetParam().stores_defaults;
    EXPECT_EQ(store().get_int(keys::kSMG), stored ? 2 : 4);
    EXPECT_EQ(store().get_int(keys::kSniper), stored ? 2 : 5);
    EXPECT_EQ(store().get_int(keys::kNoGun), stored ? 2 : GetParam().no_gun);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstStart,
                         ::testing::Values(FirstStartCase{"Negative", -1, true},
                                           FirstStartCase{"One", 1, true},
                                           FirstStartCase{"Three", 3, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Each handler from the main-menu state: the panels shown afterwards.
struct PanelCase {
    // Becomes the suffix of the test's name, so it must be unique in its table and hold no spaces
    // or punctuation.
    const char* name;
    const char* method;
    // Holds a text, a number or nothing, depending on what the named handler takes.
    engine::MethodArg arg;
    std::set<std::size_t> shown;
};

class PanelTable : public MenuNavigation, public ::testing::WithParamInterface<PanelCase> {};

// The handler is called directly and no frame runs before the panels are read, so it has to switch
// them itself, at once.
TEST_P(PanelTable, ShowsAndHidesThePanelsOfItsArgument) {
    open_menu();
    call(GetParam().method, GetParam().arg);
    EXPECT_EQ(shown_panels(), GetParam().shown);
}

// Arguments are matched by exact case: "mission" and "Back" do nothing where "Mission" and "back"
// are known. The unknown arguments expect the main-menu state, so a handler must not hide a panel
// before it has recognised its argument.
INSTANTIATE_TEST_SUITE_P(
    Handlers, PanelTable,
    ::testing::Values(PanelCase{"Mission", "Menubtnz", "Mission", {1, 12}},
                      PanelCase{"Weapon", "Menubtnz", "Weapon", {1}},
                      PanelCase{"RateUs", "Menubtnz", "rateUs", kMainMenuState},
                      PanelCase{"Quit", "Menubtnz", "Quit", kMainMenuState},
                      PanelCase{"UnknownMenu", "Menubtnz", "mission", kMainMenuState},
                      PanelCase{"Back", "Back", "back", kMainMenuState},
                      PanelCase{"Back1", "Back", "back1", {0, 1}},
                      PanelCase{"Back2", "Back", "back2", {0, 2}},
                      PanelCase{"No", "Back", "No", kMainMenuState},
                      PanelCase{"UnknownBack", "Back", "Back", kMainMenuState},
                      PanelCase{"Mission1", "Mission", "Mission1", {0, 3}},
                      PanelCase{"Mission2", "Mission", "Mission2", {0, 4}},
                      PanelCase{"Mission3", "Mission", "Mission3", {0, 9, 12, 13}},
                      PanelCase{"UnknownMission", "Mission", "Mission4", kMainMenuState},
                      PanelCase{"Level", "level", 4, {0, 9}},
                      PanelCase{"QuitButton", "quitbtn", {}, {8, 13}},
                      PanelCase{"Settings", "SettingBtn", {}, {0, 10, 12, 13}},
                      PanelCase{"MedicShop", "MedicBtn", {}, {0, 11, 12, 13}},
                      PanelCase{"DailyReward", "DailyRewardBtn", {}, {0, 12, 13, 14}},
                      PanelCase{"Next", "SmgEquip", "Next", {2, 12, 13}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Uses the scene's own buttons instead of named handlers, so it also proves that each button
// clicked here is bound to the right handler and argument. The order matters, since every click
// relies on the panel opened by the one before.
TEST_F(MenuNavigation, ThePlayerWalksFromTheMainMenuToALevelAndBackWithTheScenesButtons) {
    open_menu();
    const std::string p = testing::kPanels;
    for (const char* button : {"MainMenu/Play", "Armoury/Next", "MissionChoice/Mission1"})
        click(p + button);
    EXPECT_TRUE(panel_shown(3));
    EXPECT_FALSE(panel_shown(2));
    click(p + "Levels1/Back");
    EXPECT_TRUE(panel_shown(2));
    click(p + "MissionChoice/Back");
    EXPECT_TRUE(panel_shown(1));
    click(p + "Armoury/Back");
    EXPECT_EQ(shown_panels(), kMainMenuState);
    click(p + "MainMenu/Quit");
    click(p + "QuitConfirm/No");
    EXPECT_EQ(shown_panels(), kMainMenuState);
    click(p + "MainMenu/Quit");
    click(p + "QuitConfirm/Yes");
    // Quitting is only a request recorded by the engine, so the test can still read it after the
    // frame has ended.
    EXPECT_TRUE(game->quit_requested());
}

// "levels" as stored, the level page shown, and the level buttons selectable then.
struct LevelCase {
    const char* name;
    int levels;
    bool first_page;
    bool second_page;
    // Holds level numbers counted from 1, not indices.
    std::set<int> selectable;
};

// Both ends are included: range(1, 11) holds eleven levels.
std::set<int> range(int from, int to) {
    std::set<int> out;
    for (int n = from; n <= to; ++n)
        out.insert(n);
    return out;
}

class LevelButtons : public MenuNavigation, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelButtons, FollowTheStoredLevelsOnThePageShown) {
    // Stored before the menu opens, as if the levels had been completed in an earlier run.
    store().set_int(keys::kLevels, GetParam().levels);
    open_menu();
    if (GetParam().first_page)
        call("Mission", "Mission1");
    // The page is switched on directly because the handler for it would show it alone, while some
    // cases need both pages at once.
    if (GetParam().second_page)
        object(panel_path(4)).set_active(true);
    // Exactly two frames: the pages were switched on between frames, and the buttons are updated
    // only while frames run.
    run(2.0 / 60.0);
    EXPECT_EQ(selectable_levels(), GetParam().selectable);
    // Each button of a page shown says "Locked" exactly while it cannot be pressed, and shows
    // its star once its level is completed, never beside the lock.
    for (int n = 1; n <= 20; ++n) {
        const std::string button = std::string(testing::kPanels) +
                                   (n <= 10 ? "Levels1" : "Levels2") + "/Level" + std::to_string(n);
        // Buttons on a hidden page are skipped, as their markers are not kept up to date. The page
        // may be off while the button's own flag is on, so the whole hierarchy is asked.
        if (object(button).active_in_hierarchy()) {
            const bool open = GetParam().selectable.count(n) == 1;
            EXPECT_EQ(shown(button + "/Locked"), !open) << n;
            // Open and completed differ at the edges. With 10 stored, level 11 is open but has no
            // star; with 31 stored, level 2 counts as completed but is closed, so it has no star
            // either.
            EXPECT_EQ(shown(button + "/Done"), open && n <= GetParam().levels) << n;
        }
    }
}

// N completed levels open N + 1, limited to the buttons that exist: 19 and 30 both give 1 to 20. A
// page unlocks while it is shown, but page one also opens level 11, the first of page two. With
// page two alone, 10 stored opens just 11 beside level 1, which is selectable in every case.
// Values below 0 or above 30 open nothing more.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelButtons,
    ::testing::Values(LevelCase{"NoneCompleted", 0, true, false, {1}},
                      LevelCase{"FirstCompleted", 1, true, false, {1, 2}},
                      LevelCase{"TenOnFirstPage", 10, true, false, range(1, 11)},
                      LevelCase{"TenOnSecondPage", 10, false, true, {1, 11}},
                      LevelCase{"NineteenOnBothPages", 19, true, true, range(1, 20)},
                      LevelCase{"ThirtyOnBothPages", 30, true, true, range(1, 20)},
                      LevelCase{"AboveThirty", 31, true, true, {1}},
                      LevelCase{"Negative", -3, true, true, {1}},
                      LevelCase{"NoPageShown", 10, false, false, {1}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(MenuNavigation, ACompletedLevelUnlocksTheNextButtonInTheFirstFrameOfItsPage) {
    store().set_int(keys::kLevels, 1);
    open_menu();
    click(std::string(testing::kPanels) + "MainMenu/Play");
    click(std::string(testing::kPanels) + "Armoury/Next");
    click(std::string(testing::kPanels) + "MissionChoice/Mission1");
    const std::string levels = std::string(testing::kPanels) + "Levels1/";
    // The click's own frame only shows the page, so its buttons have not been updated yet. The
    // next frame must change the button and its lock together, or the player would see an open
    // button still marked as locked.
    EXPECT_FALSE(manager().LevelsBtn[1]->interactable);
    EXPECT_TRUE(shown(levels + "Level2/Locked"));
    EXPECT_EQ(text(levels + "Level2/Locked"), "Locked");
    game->frame(kStep);
    EXPECT_TRUE(manager().LevelsBtn[1]->interactable);
    EXPECT_FALSE(shown(levels + "Level2/Locked")) << "in the frame the button opens";
    EXPECT_TRUE(shown(levels + "Level3/Locked"));
    EXPECT_FALSE(shown(levels + "Level1/Locked"));
}

TEST_F(MenuNavigation, ChoosingALevelShowsTheLoadingScreenAndLoadsTheMissionFiveSecondsLater) {
    open_menu();
    call("level", 7);
    EXPECT_TRUE(panel_shown(9));
    EXPECT_EQ(flags.levelnum, 7);
    // The target is set when the level is chosen, not when the mission loads, and must still be
    // the same just before the load.
    EXPECT_EQ(flags.deathcount, mission::KillTarget(7));
    // 4.9 seconds are 294 frames and the 0.2 below adds 12, which puts the five-second mark, 300
    // frames, between the two scene checks.
    run(4.9);
    EXPECT_EQ(game->scene_name(), "UIScene");
    EXPECT_EQ(flags.deathcount, mission::KillTarget(7));
    run(0.2);
    EXPECT_EQ(game->scene_name(), "Mission1");
}

TEST_F(MenuNavigation, TheWaveButtonLoadsTheMissionSceneAsLevelTwentyTwo) {
    // A marker value: the wave mode must leave this count alone, whereas choosing a numbered level
    // overwrites it.
    flags.deathcount = 5;
    open_menu();
    call("Mission", "Mission3");
    EXPECT_EQ(flags.levelnum, 22);
    EXPECT_EQ(flags.deathcount, 5);
    run(5.1);
    EXPECT_EQ(game->scene_name(), "Mission1");
}

TEST_F(MenuNavigation, ALevelAboveThirtyNeverLoadsAndLeavesTheLoadingScreenUp) {
    open_menu();
    call("level", 31);
    // Longer than the five seconds of a normal load, so a late load would be noticed.
    run(6.0);
    EXPECT_EQ(game->scene_name(), "UIScene");
    EXPECT_TRUE(panel_shown(9));
    EXPECT_FALSE(panel_shown(13));
}

TEST_F(MenuNavigation, AfterACompletedMissionTheMenuOpensOnTheMissionChoiceOnce) {
    // The flag lives outside the engine and so survives a scene load. The menu has to clear it on
    // start-up, or each later visit would open on the mission choice too.
    flags.lvlcom = true;
    open_menu();
    EXPECT_FALSE(flags.lvlcom);
    EXPECT_EQ(shown_panels(), (std::set<std::size_t>{2, 12}));
    game->load_scene_now("UIScene");
    game->frame(kStep);
    EXPECT_EQ(shown_panels(), kMainMenuState);
}

TEST_F(MenuNavigation, NextOnACompletedMissionReturnsToTheMissionChoiceWithTheNextLevelOpen) {
    open_menu();
    call("level", 1);
    run(5.1);
    ASSERT_EQ(game->scene_name(), "Mission1");
    // Completes the mission directly instead of playing it; the panel clicked next belongs to the
    // mission scene.
    game->find_object_of_type<mission::GameManager>()->levelcom();
    click("Canvas/CompletePanel/Next");
    // The click's frame handles the button, and one more frame is run before the scene and its
    // panels are checked.
    game->frame(kStep);
    ASSERT_EQ(game->scene_name(), "UIScene");
    EXPECT_EQ(shown_panels(), (std::set<std::size_t>{2, 12}));
    click(std::string(testing::kPanels) + "MissionChoice/Mission1");
    game->frame(kStep);
    // Level 2 is open only if completing level 1 was stored, so this checks the path from mission
    // to save to menu. The frame before it lets the page update its buttons.
    EXPECT_EQ(selectable_levels(), (std::set<int>{1, 2}));
}

// The store keeps 2 for sound off and 3 for sound on. The two buttons form a switch: the one shown
// names the current state, and clicking it changes to the other.
TEST_F(MenuNavigation, TheSoundChoicePersistsAcrossRuns) {
    open_menu();
    click(std::string(testing::kPanels) + "TopBar/SoundOn");
    EXPECT_TRUE(audio_paused());
    EXPECT_EQ(store().get_int(keys::kSound), 2);
    EXPECT_FALSE(shown(std::string(testing::kPanels) + "TopBar/SoundOn"));

    // Replaces the engine but keeps the save, so whatever the next menu shows can only come from
    // what was stored.
    make_engine();
    open_menu();
    EXPECT_TRUE(audio_paused());
    EXPECT_FALSE(manager().SoundBtn[0]->active_self());
    EXPECT_TRUE(manager().SoundBtn[1]->active_self());
    click(std::string(testing::kPanels) + "TopBar/SoundOff");
    EXPECT_EQ(store().get_int(keys::kSound), 3);

    make_engine();
    open_menu();
    EXPECT_FALSE(audio_paused());
    EXPECT_TRUE(manager().SoundBtn[0]->active_self());
}

struct StoredSoundCase {
    const char* name;
    int stored;
    bool plays;
};

class StoredSound : public MenuNavigation, public ::testing::WithParamInterface<StoredSoundCase> {};

// Started the other way round, so that the menu's own start-up must set audio and switch.
TEST_P(StoredSound, SetsTheAudioAndTheSwitchAtStartUp) {
    // Paused is set to the value of plays, the opposite of what is expected: for "On" the audio
    // starts out paused and the menu has to resume it.
    store().set_int(keys::kSound, GetParam().stored);
    game->system<engine::AudioSystem>()->set_paused(GetParam().plays);
    open_menu();
    EXPECT_EQ(audio_paused(), !GetParam().plays);
    EXPECT_EQ(manager().SoundBtn[0]->active_self(), GetParam().plays);
    EXPECT_EQ(manager().SoundBtn[1]->active_self(), !GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredSound,
                         ::testing::Values(StoredSoundCase{"NeverChosenPlays", 0, true},
                                           StoredSoundCase{"On", 3, true},
                                           StoredSoundCase{"Off", 2, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuNavigation, AnUnknownStoredSoundLeavesTheAudioAndTheSwitchAsTheSceneSetThem) {
    // 7 is neither the stored value for on nor the one for off. Audio is paused beforehand while
    // the scene shows the sound-on button, so a menu that acted on either would change one of the
    // checked states.
    store().set_int(keys::kSound, 7);
    game->system<engine::AudioSystem>()->set_paused(true);
    open_menu();
    EXPECT_TRUE(audio_paused());
    EXPECT_TRUE(manager().SoundBtn[0]->active_self());
    EXPECT_FALSE(manager().SoundBtn[1]->active_self());
}

struct DifficultyCase {
    // Also the beginning of the marker's name: "Easy" has the marker "EasyCurrent".
    const char* button;
    double damage;
};

class Difficulty : public MenuNavigation, public ::testing::WithParamInterface<DifficultyCase> {};

// Before the first choice no difficulty is marked, not even a default one. After it, exactly the
// chosen marker must show, first in the same run and then in a new engine that has just the save
// to go by.
TEST_P(Difficulty, IsStoredAndClosesTheSettings) {
    open_menu();
    click(std::string(testing::kPanels) + "TopBar/Settings");
    const std::string settings = std::string(testing::kPanels) + "Settings/";
    for (const char* level : {"Easy", "Medium", "Hard"})
        EXPECT_FALSE(shown(settings + level + "Current")) << "none chosen yet: " << level;
    click(settings + GetParam().button);
    EXPECT_DOUBLE_EQ(store().get_float(keys::kDamage), GetParam().damage);
    EXPECT_FALSE(panel_shown(10));
    // Opened again, the page marks the difficulty chosen, also in a later run.
    for (const bool next_run : {false, true}) {
        if (next_run) {
            make_engine();
            open_menu();
        }
        click(std::string(testing::kPanels) + "TopBar/Settings");
        for (const char* level : {"Easy", "Medium", "Hard"}) {
            // The string_view makes this compare the letters; two plain char pointers would be
            // compared by address.
            EXPECT_EQ(shown(settings + level + "Current"),
                      std::string_view(level) == GetParam().button)
                << level;
        }
        // Closed again so that the next round begins with the settings shut.
        click(settings + "Close");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Difficulty,
                         ::testing::Values(DifficultyCase{"Easy", 0.25},
                                           DifficultyCase{"Medium", 0.35},
                                           DifficultyCase{"Hard", 0.45}),
                         [](const auto& param_info) {
                             return std::string(param_info.param.button);
                         });

// A button that leaves the game, the address it hands on and the notice the player sees.
struct LinkCase {
    const char* name;
    const char* button;
    // The complete log line expected, address included; a partial match does not count.
    std::string log;
    const char* notice;
};

class LinksOut : public MenuNavigation, public ::testing::WithParamInterface<LinkCase> {
protected:
    engine::GameObject& notice() { return object("Canvas/Notice"); }
    // Read from the text's colour, as the notice fades by its alpha while the object stays active.
    float notice_alpha() { return notice().get_component<engine::Text>()->color.a; }
};

TEST_P(LinksOut, TellThePlayerWhatHappenedInANoticeThatFadesAway) {
    open_menu();
    // Started after the menu has opened, so that the lines checked come from the click.
    engine::LogCapture log;
    ASSERT_FALSE(notice().active_self());
    click(std::string(testing::kPanels) + "SideBar/" + GetParam().button);
    EXPECT_THAT(log.lines(), ::testing::Contains(std::string(GetParam().log)));
    ASSERT_TRUE(notice().active_self());
    EXPECT_EQ(text("Canvas/Notice"), GetParam().notice);
    EXPECT_FLOAT_EQ(notice_alpha(), 1.0f);
    // The notice lasts about three seconds: at 2.7 it is still active but partly faded, and 0.4
    // later, at 3.1, it must have been switched off and not merely be invisible.
    run(2.7);
    ASSERT_TRUE(notice().active_self());
    EXPECT_GT(notice_alpha(), 0.1f);
    EXPECT_LT(notice_alpha(), 0.5f) << "fading";
    run(0.4);
    EXPECT_FALSE(notice().active_self());
}

// Sharing copies the link, while the other three open a page. Rate and More hand on the same
// address and give the same notice, so those two cases differ only in the button pressed.
INSTANTIATE_TEST_SUITE_P(
    Table, LinksOut,
    ::testing::Values(LinkCase{"Share", "Share",
                               "share: Kestrelwatch " + std::string(state::kProjectPage),
                               "Link copied to the clipboard"},
                      LinkCase{"Rate", "Rate", "share: opening " + std::string(state::kProjectPage),
                               "Opening the game's page in your browser"},
                      LinkCase{"Privacy", "Privacy",
                               "share: opening " + std::string(state::kPrivacyPage),
                               "Opening the privacy policy in your browser"},
                      LinkCase{"More", "More", "share: opening " + std::string(state::kProjectPage),
                               "Opening the game's page in your browser"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(MenuNavigation, ARefusedLinkSaysSoAndASecondNoticeStartsItsTimeAfresh) {
    open_menu();
    // An address that is not a web page must be refused. Share and Rate both use this field, so
    // one change makes both fail, each with its own words.
    manager().storeUrl = "file:///etc/passwd";
    click(std::string(testing::kPanels) + "SideBar/Share");
    EXPECT_EQ(text("Canvas/Notice"), "Could not share the link");
    run(2.0);
    click(std::string(testing::kPanels) + "SideBar/Rate");
    EXPECT_EQ(text("Canvas/Notice"), "Could not open the game's page");
    // Four seconds after the first press but two after the second. A notice still running on the
    // first one's time would be gone by now, and full alpha shows that the fade has not begun
    // either.
    run(2.0);
    EXPECT_TRUE(shown("Canvas/Notice")) << "three seconds from the second press";
    EXPECT_FLOAT_EQ(object("Canvas/Notice").get_component<engine::Text>()->color.a, 1.0f);
}

// A desktop whose browser cannot be started, or fails once started, has the notice say so.
TEST_F(MenuNavigation, ABrowserThatCannotStartOrThatFailsSaysSo) {
    open_menu();
    {
        // The inner block ends this desktop's life before the second one is set up below.
        sdk::testing::FakeDesktop desktop("");
        click(std::string(testing::kPanels) + "SideBar/Rate");
        EXPECT_EQ(text("Canvas/Notice"), "Could not open the game's page");
    }
    // The browser fails only once the test has read the first notice: one that failed within
    // the frame of the click would replace that notice before it could be read.
    const std::filesystem::path dir(::testing::TempDir());
    // The process id keeps test runs going on at the same time from sharing the gate or the
    // script.
    const std::string id = std::to_string(::getpid());
    const std::filesystem::path gate = dir / ("kw_browser_gate_" + id);
    const std::filesystem::path browser = dir / ("kw_failing_browser_" + id);
    // A gate left by an earlier run would let the browser fail at once, before the first notice is
    // read.
    std::filesystem::remove(gate);
    // Writes a small shell script that waits until the gate file exists and then exits with 1,
    // which stands for a browser that started and failed.
    std::ofstream(browser) << "#!/bin/sh\nwhile [ ! -e '" << gate.string()
                           << "' ]; do /bin/sleep 0.01; done\nexit 1\n";
    // A file written through a stream is not executable, so the permission has to be added before
    // the script can be run.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    sdk::testing::FakeDesktop desktop(browser.string());
    click(std::string(testing::kPanels) + "SideBar/Privacy");
    EXPECT_EQ(text("Canvas/Notice"), "Opening the privacy policy in your browser");
    // Creating the empty file opens the gate; the temporary stream closes it again straight away.
    std::ofstream{gate};
    const sdk::ShareService& share = sdk::share_service(*game);
    // The script is a separate process and needs real time, so the loop sleeps as well as running
    // frames, in which the menu can learn of the failure. It stops when no handler is running, or
    // after 1000 rounds of 5 ms, about five seconds, so a stuck script cannot hang the test.
    for (int i = 0; i < 1000 && share.running_handlers() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game->frame(kStep);
    }
    EXPECT_EQ(text("Canvas/Notice"), "Could not open the privacy policy");
    std::filesystem::remove(gate);
    std::filesystem::remove(browser);
}

}  // namespace
}  // namespace kw::menu
