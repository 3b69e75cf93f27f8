/*
 * Runs the main menu: button handlers switch panels by index, and what the player chooses goes to
 * the progress store or to the shared flags. start does the work of one menu visit (achievements,
 * leaderboard score, first weapons, sound), and update then rewrites balances and level buttons
 * from the store, so that other code need only change the store. Choosing a mission sets
 * flags.levelnum and schedules loading by name; when the wait is over, loading reads that flag and
 * loads the mission scene. Messages to the player go through tell, including a browser failure
 * that the share service reports later.
 */
#include "menu/ui_manager.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "menu/loading_view.hpp"
#include "menu/menu_panels.hpp"
#include "menu/notice.hpp"
#include "mission/kill_target.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/sdk/share_service.hpp"
#include "services/achievement_catalogue.hpp"
#include "services/games_service_ids.hpp"
#include "services/play_services_script.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/levels.hpp"

namespace kw::menu {
namespace {

using state::flags;
namespace keys = state::keys;
namespace levels = state::levels;

// The one scene that loading opens whichever level was chosen; the choice itself travels in
// flags.levelnum.
constexpr std::string_view kMissionScene = "Mission1";
constexpr std::string_view kShareTitle = "Kestrelwatch";

// Counts a weapon only when its stored value equals kUnlocked exactly; a single key with another
// value makes the result false.
bool all_unlocked(const engine::ProgressStore& store) {
    return std::all_of(keys::kWeaponUnlockKeys.begin(), keys::kWeaponUnlockKeys.end(),
                       [&](std::string_view k) { return store.get_int(k) == keys::kUnlocked; });
}

bool any_unlocked(const engine::ProgressStore& store) {
    return std::any_of(keys::kWeaponUnlockKeys.begin(), keys::kWeaponUnlockKeys.end(),
                       [&](std::string_view k) { return store.get_int(k) == keys::kUnlocked; });
}

// An unbound label is skipped, so a scene may leave out some of the balance labels.
void set_label(const UIManager::TextRef& label, std::int64_t value) {
    if (engine::Text* t = label.get())
        t->set_text(std::to_string(value));
}

}  // namespace

void UIManager::on_enable() {
    // A browser that fails after the notice said it was opening puts the failure up instead.
    sdk::share_service(engine()).on_handler_failed = [this](const std::string& url) {
        tell("Could not open " + page_name(url));
    };
}

// The handler captures this, so it is cleared before the component can go away and leave the
// service with a dangling pointer.
void UIManager::on_disable() {
    sdk::share_service(engine()).on_handler_failed = nullptr;
}

void UIManager::start() {
    request_achievements();
    engine::ProgressStore& store = engine::progress_store(engine());
    services::playServicesScript::AddScoreToLeaderboard(
        engine(), std::string(services::games_service_id(services::kLeaderboardSniperMasters)),
        store.get_int(keys::kTotalScore));
    // kNoGun marks that the first weapons have been stored. Without this test every menu start
    // would write kFirstWeaponCode over the codes the store holds by then.
    if (store.get_int(keys::kNoGun) < keys::kDefaultsStored) {
        store.set_int(keys::kSMG, keys::kFirstWeaponCode);
        store.set_int(keys::kSniper, keys::kFirstWeaponCode);
        store.set_int(keys::kNoGun, keys::kDefaultsStored);
    }
    // A set lvlcom opens the menu at the mission choice. It is cleared at once, so the next start
    // shows the panels as the scene has them unless the flag is set again.
    if (flags.lvlcom) {
        flags.lvlcom = false;
        set_panels({kMainMenu, kArmoury}, false);
        set_panels({kMissionChoice}, true);
        set_panels({kSecondOverlay}, false);
    }
    set_up_sound();
    show_markers();
    // Fills the labels now, before the first update does the same.
    write_balances();
}

// Works out from the store alone which achievements are earned and requests each of them, so one
// that could not be confirmed earlier is asked for again at a later menu start.
void UIManager::request_achievements() {
    const engine::ProgressStore& store = engine::progress_store(engine());
    const std::int64_t cash = store.get_int(keys::kTotalScore);
    struct Rule {
        std::string_view name;
        bool holds;
    };
    // The conditions are independent and several can hold at once: a balance of 50000 meets both
    // cash rules, and one of 2000 only the first.
    const Rule rules[] = {
        {keys::kAchievement2000Score, cash >= 2000},
        {keys::kAchievementAllWeaponUnlock, all_unlocked(store)},
        {services::kAchievementFirst3Levels, store.get_int(keys::kLevels) >= 3},
        {keys::kAchievementFirstWeaponUnlock, any_unlocked(store)},
        {keys::kAchievement50000Score, cash >= 50000},
    };
    for (const Rule& rule : rules) {
        if (!rule.holds)
            continue;
        // Only a keyed achievement has a stored state, kept under its own name; a value above
        // kAchievementNotConfirmed stops further requests. One that is not keyed, or not in the
        // catalogue, is requested at every start while its rule holds.
        const services::Achievement* achievement = services::find_achievement(rule.name);
        if (achievement != nullptr && achievement->keyed &&
            store.get_int(rule.name) > keys::kAchievementNotConfirmed)
            continue;
        services::playServicesScript::UnlockAchievement(
            engine(), std::string(services::games_service_id(rule.name)));
    }
}

// Applies the stored choice without writing it back, so a player who never chose gets sound and
// stays recorded as not having chosen. A value outside the three known ones leaves both the audio
// and the switch as they are.
void UIManager::set_up_sound() {
    const auto stored = engine::progress_store(engine()).get_int(keys::kSound);
    if (stored == keys::kSoundNeverChosen || stored == keys::kSoundOn) {
        // The audio system may be absent; the switch is still set to match the stored choice.
        if (auto* audio = engine().system<engine::AudioSystem>())
            audio->set_paused(false);
        set_sound_switch(true);
    } else if (stored == keys::kSoundOff) {
        if (auto* audio = engine().system<engine::AudioSystem>())
            audio->set_paused(true);
        set_sound_switch(false);
    }
}

// Slot 0 is the object seen while sound plays and slot 1 the one seen while it is paused. Both
// must exist, or neither is touched.
void UIManager::set_sound_switch(bool playing) {
    if (SoundBtn.size() > 1) {
        show(SoundBtn[playing ? 1 : 0], false);
        show(SoundBtn[playing ? 0 : 1], true);
    }
}

// Each weapon owns two neighbouring entries in its family's list, the locked marker and then the
// unlocked one. With a marker of 4, entry 4 is hidden and entry 5 shown. Nothing here turns a
// marker back to locked.
void UIManager::show_markers() {
    const engine::ProgressStore& store = engine::progress_store(engine());
    for (const ArmouryWeapon& w : armoury_catalogue()) {
        // A weapon with an empty unlock key has no stored state to look up, so its markers stay as
        // the scene set them.
        if (w.unlock_key.empty() || store.get_int(w.unlock_key) < keys::kUnlocked)
            continue;
        show(marker(w.family, w.marker), false);
        show(marker(w.family, w.marker + 1), true);
    }
}

void UIManager::write_balances() {
    const engine::ProgressStore& store = engine::progress_store(engine());
    write_currency(true, store.get_int(keys::kTotalGold));
    write_currency(false, store.get_int(keys::kTotalScore));
}

// Each currency has three labels on different screens, and all are written whether or not they are
// showing. gold picks the list: true for gold, false for the cash kept under kTotalScore.
void UIManager::write_currency(bool gold, std::int64_t value) {
    // Pointers to the members, so the references themselves are not copied on each update.
    const std::array<const TextRef*, 3> cash{&TotalScore, &TotalScore1, &TotalScore2};
    const std::array<const TextRef*, 3> golds{&TotalGold, &TotalGold1, &TotalGold2};
    for (const TextRef* label : gold ? golds : cash)
        set_label(*label, value);
}

// Reads the store on every update, so a claim or a purchase shows up without anyone notifying the
// menu.
void UIManager::update() {
    set_label(MedicText, engine::progress_store(engine()).get_int(keys::kMedic));
    write_balances();
    refresh_levels();
}

// Makes the buttons of the open level page pressable as far as the player has come. It only ever
// enables: a button stays locked because the scene starts it that way, not because this code locks
// it.
void UIManager::refresh_levels() {
    const std::int64_t completed = engine::progress_store(engine()).get_int(keys::kLevels);
    // Also bounds the loop below, which runs completed + 1 times.
    if (completed > levels::kHighestLevel)
        return;
    const bool first_page = panel_shown(kFirstLevelPage);
    const bool second_page = panel_shown(kSecondLevelPage);
    // Button j is level j + 1's: the first page reaches from the second mission to the second
    // city's first, the second page holds the second city's missions.
    for (std::int64_t j = 0; j <= completed; ++j) {
        // With 2 levels completed j runs from 0 to 2, so the last candidate is the button of level
        // 3, the next one to play. Both ranges include kMissionsPerCity, so that button is opened
        // from either page.
        const bool on_page =
            (first_page && j >= levels::kFirstMission && j <= levels::kMissionsPerCity) ||
            (second_page && j >= levels::kMissionsPerCity && j <= levels::kLastMission - 1);
        // The list may be shorter than the range of levels; entries it lacks are passed over.
        if (!on_page || static_cast<std::size_t>(j) >= LevelsBtn.size())
            continue;
        if (engine::Button* b = LevelsBtn[static_cast<std::size_t>(j)].get())
            b->interactable = true;
    }
}

// Starts the wait for a numbered mission. levelnum is set first because KillTarget is worked out
// from it here and loading reads it again once kLoadingSeconds have passed.
void UIManager::level(int btn) {
    flags.levelnum = btn;
    invoke("loading", kLoadingSeconds);
    set_panels({kLoading}, true);
    set_panels(
        {kFirstLevelPage, kSecondLevelPage, kLevelPanel5, kLevelPanel6, kOverlay, kSecondOverlay},
        false);
    flags.deathcount = mission::KillTarget(flags.levelnum);
}

// Two of the names only turn to a level page, where level makes the actual choice. "Mission3" has
// no page: it takes the wave level and starts the wait directly. Other names do nothing.
void UIManager::Mission(const std::string& btn) {
    if (btn == "Mission1" || btn == "Mission2") {
        set_panels({kMissionChoice}, false);
        set_panels({btn == "Mission1" ? kFirstLevelPage : kSecondLevelPage}, true);
        set_panels({kOverlay, kSecondOverlay}, false);
    } else if (btn == "Mission3") {
        flags.levelnum = levels::kWaveLevel;
        invoke("loading", kLoadingSeconds);
        set_panels({kLoading}, true);
    }
}

// Called by name through invoke at the end of the wait. It uses the level held in the flags at
// that moment, and a level above kHighestLevel loads no scene.
void UIManager::loading() {
    set_panels({kSecondOverlay}, false);
    if (flags.levelnum <= levels::kHighestLevel)
        engine().load_scene(kMissionScene);
}

// "Mission" and "Weapon" both lead from the main menu to the armoury; they differ in that "Weapon"
// also hides kOverlay. Names that match no branch are ignored.
void UIManager::Menubtnz(const std::string& btn) {
    if (btn == "Mission") {
        set_panels({kMainMenu}, false);
        set_panels({kArmoury}, true);
        set_panels({kSecondOverlay}, false);
    } else if (btn == "Weapon") {
        set_panels({kMainMenu}, false);
        set_panels({kArmoury}, true);
        set_panels({kOverlay, kSecondOverlay}, false);
    } else if (btn == "share") {
        // The result of share picks the message, so the player hears of a failure too.
        tell(sdk::share_service(engine()).share(kShareTitle, storeUrl)
                 ? "Link copied to the clipboard"
                 : "Could not share the link");
    } else if (btn == "more") {
        open_page(developerUrl);
    }
}

// Each name is one step of the way back: "back2" from the level pages to the mission choice,
// "back1" from there to the armoury, and "back" straight to the main menu. "Yes" and "No" answer
// the question that quitbtn puts up.
void UIManager::Back(const std::string& btn) {
    if (btn == "back") {
        set_panels({kArmoury, kMissionChoice}, false);
        set_panels({kMainMenu, kOverlay, kSecondOverlay}, true);
    } else if (btn == "back1") {
        set_panels({kMissionChoice}, false);
        set_panels({kArmoury}, true);
        set_panels({kOverlay, kSecondOverlay}, false);
    } else if (btn == "back2") {
        set_panels({kFirstLevelPage, kSecondLevelPage, kLevelPanel5, kLevelPanel6}, false);
        set_panels({kMissionChoice}, true);
        set_panels({kOverlay, kSecondOverlay}, false);
    } else if (btn == "Yes") {
        engine().quit();
    } else if (btn == "No") {
        set_panels({kQuitConfirmation}, false);
        // Shows again exactly the two panels that quitbtn hid.
        set_panels({kMainMenu, kOverlay}, true);
    }
}

void UIManager::quitbtn() {
    set_panels({kMainMenu}, false);
    set_panels({kQuitConfirmation}, true);
    set_panels({kOverlay}, false);
}

// The name tells which state is being left, not the one wanted: "Soundoff" starts the sound and
// "Soundon" pauses it. Any other name returns before audio, switch or store is touched.
void UIManager::sound(const std::string& btn) {
    if (btn != "Soundon" && btn != "Soundoff")
        return;
    const bool playing = btn == "Soundoff";
    if (auto* audio = engine().system<engine::AudioSystem>())
        audio->set_paused(!playing);
    set_sound_switch(playing);
    // Stored so that set_up_sound restores the choice at the next menu start.
    engine::progress_store(engine()).set_int(keys::kSound,
                                             playing ? keys::kSoundOn : keys::kSoundOff);
}

// The three difficulty handlers differ only in the damage value they store under the same key, so
// the last one pressed counts. Choosing also closes the settings panel.
void UIManager::Easy() {
    engine::progress_store(engine()).set_float(keys::kDamage, keys::kDamageEasy);
    set_panels({kSettings}, false);
}

void UIManager::Medium() {
    engine::progress_store(engine()).set_float(keys::kDamage, keys::kDamageMedium);
    set_panels({kSettings}, false);
}

void UIManager::Hard() {
    engine::progress_store(engine()).set_float(keys::kDamage, keys::kDamageHard);
    set_panels({kSettings}, false);
}

void UIManager::SettingBtn() {
    set_panels({kSettings}, true);
}

// Shared by two panels: hiding both spares the handler from knowing which one is open.
void UIManager::closeBtn() {
    set_panels({kSettings, kMedicShop}, false);
}

void UIManager::DailyRewardBtn() {
    set_panels({kDailyReward}, true);
}

void UIManager::privacy() {
    open_page(privacyUrl);
}

void UIManager::rateus() {
    open_page(storeUrl);
}

// A true result means only that opening has begun. If the browser fails afterwards, the handler
// set in on_enable replaces this message with the failure, using the same page name.
void UIManager::open_page(const std::string& url) {
    const std::string what = page_name(url);
    tell(sdk::share_service(engine()).open_url(url) ? "Opening " + what + " in your browser"
                                                    : "Could not open " + what);
}

// Recognises a page by comparing it with the addresses set in the scene. The store page is tested
// first, so it wins if two fields hold the same address, and anything unknown counts as the other
// games.
std::string UIManager::page_name(const std::string& url) const {
    if (url == storeUrl)
        return "the game's page";
    if (url == privacyUrl)
        return "the privacy policy";
    return "our other games";
}

// Without a bound notice the message is lost, but the action that caused it still takes place.
void UIManager::tell(std::string text) {
    if (Notice* n = notice.get())
        n->show(std::move(text));
}

// Needs an audio source on the menu's own object; without one the click is silent.
void UIManager::btnclick() {
    if (auto* source = game_object().get_component<engine::AudioSourceComponent>())
        source->play_one_shot(Btn_Click);
}

// Gives all the listed panels one state, skipping indices beyond the scene's list. Handlers call
// it several times in a row, and for a panel named twice the last call decides.
void UIManager::set_panels(std::initializer_list<std::size_t> indices, bool active) {
    for (const std::size_t i : indices) {
        if (i < Panels.size())
            show(Panels[i], active);
    }
}

// Ignores an empty reference, which lets callers pass on what marker returns without testing it.
void UIManager::show(const ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->set_active(active);
}

// Looks at the panel's own flag, not at whether its parents are active; a missing panel counts as
// hidden.
bool UIManager::panel_shown(std::size_t index) const {
    if (index >= Panels.size())
        return false;
    const engine::GameObject* o = Panels[index].get();
    return o != nullptr && o->active_self();
}

// Tests for a negative index before the cast, which would otherwise turn it into a huge unsigned
// number. Out of range gives an empty reference.
UIManager::ObjectRef UIManager::marker(Family family, int index) const {
    const std::vector<ObjectRef>& list = family == Family::smg ? SMGLock : SniperLock;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

// The strings are the contract with the scene files, and "loading" is also the name passed to
// invoke by level and Mission, so a change to it has to be made in those calls too.
void UIManager::register_type(engine::TypeRegistry& types) {
    types.add<UIManager>("UIManager")
        .field("Panels", &UIManager::Panels)
        .field("GunsView", &UIManager::GunsView)
        .field("TotalScore", &UIManager::TotalScore)
        .field("TotalGold", &UIManager::TotalGold)
        .field("TotalScore1", &UIManager::TotalScore1)
        .field("TotalGold1", &UIManager::TotalGold1)
        .field("TotalScore2", &UIManager::TotalScore2)
        .field("TotalGold2", &UIManager::TotalGold2)
        .field("SniperLock", &UIManager::SniperLock)
        .field("SMGLock", &UIManager::SMGLock)
        .field("SoundBtn", &UIManager::SoundBtn)
        .field("LevelsBtn", &UIManager::LevelsBtn)
        .field("MedicText", &UIManager::MedicText)
        .field("Btn_Click", &UIManager::Btn_Click)
        .field("storeUrl", &UIManager::storeUrl)
        .field("developerUrl", &UIManager::developerUrl)
        .field("privacyUrl", &UIManager::privacyUrl)
        .field("notice", &UIManager::notice)
        .method("btnclick", &UIManager::btnclick)
        .method("Menubtnz", &UIManager::Menubtnz)
        .method("Back", &UIManager::Back)
        .method("Mission", &UIManager::Mission)
        .method("level", &UIManager::level)
        .method("loading", &UIManager::loading)
        .method("quitbtn", &UIManager::quitbtn)
        .method("sound", &UIManager::sound)
        .method("Easy", &UIManager::Easy)
        .method("Medium", &UIManager::Medium)
        .method("Hard", &UIManager::Hard)
        .method("SettingBtn", &UIManager::SettingBtn)
        .method("closeBtn", &UIManager::closeBtn)
        .method("DailyRewardBtn", &UIManager::DailyRewardBtn)
        .method("privacy", &UIManager::privacy)
        .method("rateus", &UIManager::rateus)
        .method("gunsView", &UIManager::gunsView)
        .method("SmgEquip", &UIManager::SmgEquip)
        .method("SniperEquip", &UIManager::SniperEquip)
        .method("SMGUnlock", &UIManager::SMGUnlock)
        .method("SniperUnlock", &UIManager::SniperUnlock)
        .method("CloseLowCash", &UIManager::CloseLowCash)
        .method("MedicBtn", &UIManager::MedicBtn)
        .method("GetMedicBtnCash", &UIManager::GetMedicBtnCash)
        .method("GetMedicBtnGold", &UIManager::GetMedicBtnGold)
        .method("freecash", &UIManager::freecash);
}

}  // namespace kw::menu
