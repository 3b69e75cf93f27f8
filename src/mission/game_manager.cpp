/*
 * Runs a mission from the flags that combat raises. In update the hit, death and completion flags
 * become payments, popups and delayed end panels, and each is cleared as it is handled so that it
 * counts once. After that late_update settles whether the joystick and the popups may show. The
 * end panels stop the game with time scale 0, and the button handlers that leave a panel set it
 * back to 1. Earnings go to both the mission's tally and the progress store, so the two must be
 * changed together.
 */
#include "mission/game_manager.hpp"

#include <array>
#include <string_view>

#include "mission/kill_target.hpp"
#include "mission/mission_tally.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "services/games_service_ids.hpp"
#include "services/play_services_script.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/store_ops.hpp"

namespace kw::mission {
namespace {

using state::flags;
namespace keys = state::keys;

// Positions in panels; the scene's list has to keep this order.
constexpr std::size_t kInPlay = 0;
constexpr std::size_t kPausePanel = 1;
constexpr std::size_t kFailurePanel = 2;
constexpr std::size_t kCompletionPanel = 3;
constexpr std::size_t kSecondInPlay = 4;

constexpr int kHeadshotCash = 100;
constexpr int kHeadshotGold = 1;
constexpr int kBodyShotKillCash = 50;
constexpr double kHeadshotPopupTime = 2.3;
constexpr double kBodyShotPopupTime = 1.0;
constexpr double kFailureDelay = 2.0;
constexpr double kCompletionDelay = 3.0;

constexpr std::string_view kMenuScene = "UIScene";

// What the achievement conditions look at in one frame.
struct Progress {
    std::int64_t smg;
    std::int64_t sniper;
};

// The condition is a plain function pointer, so the table's lambdas capture nothing and read the
// shared flags directly. That lets the table be constexpr.
struct AchievementRule {
    std::string_view name;
    bool (*holds)(const Progress&);
};

// Asked for every frame in this order while the condition holds and the key is not confirmed.
constexpr std::array<AchievementRule, 6> kAchievementRules = {{
    {keys::kAchievement5Headshots, [](const Progress&) { return flags.NumberOFHeadShot == 5; }},
    {keys::kAchievement7HeadShots, [](const Progress&) { return flags.NumberOFHeadShot == 7; }},
    {keys::kAchievementClearLevelWithSmg,
     [](const Progress& p) { return p.smg == keys::kFirstWeaponCode && flags.lvlcom; }},
    {keys::kAchievementClearLevelWithSniper,
     [](const Progress& p) { return p.sniper == keys::kFirstWeaponCode && flags.lvlcom; }},
    {keys::kAchievementKillAllEnemy, [](const Progress&) { return flags.lvlcom; }},
    {keys::kAchievementNoEnergyLost,
     [](const Progress&) { return flags.lvlcom && flags.heelth == state::kFullHealth; }},
}};

}  // namespace

void GameManager::update() {
    // The level-clear conditions need lvlcom, which the scheduled levelcom sets, so they first
    // hold in an update after the completion panel has come up.
    request_achievements();
    // Head hits go first: pay_headshot clears BodyShot, so a frame with both hits pays for the
    // headshot alone.
    if (flags.HeadShot)
        pay_headshot();
    if (flags.BodyShot && flags.killed)
        pay_body_shot_kill();
    // If PD and LC are raised in the same frame, both calls are scheduled; levelfail comes due at
    // 2 s and stops game time before levelcom's 3 s are reached.
    if (flags.PD) {
        flags.PD = false;
        end_run();
        invoke("levelfail", kFailureDelay);
    }
    if (flags.LC) {
        flags.LC = false;
        end_run();
        invoke("levelcom", kCompletionDelay);
    }
}

// After every update and scheduled call of the frame, whichever of them raised a popup.
void GameManager::late_update() {
    // Checked every frame because the player may start using touch at any time during the mission.
    show_joystick();
    const bool hidden = panel_up();
    // Active equal to hidden means the popups are in the wrong state, so set_active is called just
    // on a change.
    if (engine::GameObject* popups = Popups.get();
        popups != nullptr && popups->active_self() == hidden)
        popups->set_active(!hidden);
}

// An unset reference counts as down, and so does a panel whose parent is inactive. The in-play
// overlays are left out because popups belong over them.
bool GameManager::panel_up() const {
    auto up = [](const ObjectRef& o) { return o.get() != nullptr && o->active_in_hierarchy(); };
    if (up(IntsPanel) || up(wavebrief))
        return true;
    for (const std::size_t i : {kPausePanel, kFailurePanel, kCompletionPanel}) {
        if (i < panels.size() && up(panels[i]))
            return true;
    }
    return false;
}

// A request is repeated each frame until the value stored under the rule's name rises above
// kAchievementNotConfirmed. Nothing here writes that value, so the confirmation has to be stored
// elsewhere.
void GameManager::request_achievements() {
    engine::ProgressStore& store = engine::progress_store(engine());
    const Progress progress{store.get_int(keys::kSMG, 0), store.get_int(keys::kSniper, 0)};
    for (const AchievementRule& rule : kAchievementRules) {
        if (!rule.holds(progress) || store.get_int(rule.name, keys::kAchievementNotConfirmed) >
                                         keys::kAchievementNotConfirmed)
            continue;
        const std::string_view id = services::games_service_id(rule.name);
        if (!id.empty())
            services::playServicesScript::UnlockAchievement(engine(), std::string(id));
    }
}

// HeadShot is a flag and not a count, so several head hits before one update pay 100 cash and 1
// gold once.
void GameManager::pay_headshot() {
    show(Headshot, true);
    play(HeadshotSound);
    flags.HeadShot = false;
    // Dropping a pending body hit keeps it from being paid as a body-shot kill as well.
    flags.BodyShot = false;
    invoke("HeadshotClose", kHeadshotPopupTime);
    mission_tally().cash += kHeadshotCash;
    mission_tally().gold += kHeadshotGold;
    // Cash and gold of one hit arrive together or not at all.
    engine::progress_store(engine()).transaction([](engine::StoreTransaction& t) {
        t.add_int(keys::kTotalScore, kHeadshotCash);
        t.add_int(keys::kTotalGold, kHeadshotGold);
    });
}

// A body hit alone pays nothing: BodyShot stays set over the frames until killed is raised too,
// then 50 cash is paid once and both flags are cleared.
void GameManager::pay_body_shot_kill() {
    flags.killed = false;
    show(BodyShot, true);
    flags.BodyShot = false;
    flags.HeadShot = false;
    invoke("BodyshotClose", kBodyShotPopupTime);
    mission_tally().cash += kBodyShotKillCash;
    state::add_int(engine::progress_store(engine()), keys::kTotalScore, kBodyShotKillCash);
}

void GameManager::HeadshotClose() {
    if (!flags.HeadShot)
        show(Headshot, false);
}

void GameManager::BodyshotClose() {
    if (!flags.BodyShot)
        show(BodyShot, false);
}

void GameManager::show(const ObjectRef& object, bool active) {
    if (engine::GameObject* o = object.get())
        o->set_active(active);
}

// An index past the end is ignored, so a scene with four panels simply has no second in-play
// overlay.
void GameManager::set_panel(std::size_t index, bool active) {
    if (index < panels.size())
        show(panels[index], active);
}

void GameManager::play(const std::string& sound) {
    auto* source = get_component<engine::AudioSourceComponent>();
    if (source != nullptr && !sound.empty())
        source->play_one_shot(sound);
}

void GameManager::btnclick() {
    play(Btn_Click);
}

// Scheduled delays count game time, so a levelfail or levelcom still pending waits until the game
// resumes.
void GameManager::Pause() {
    engine().set_time_scale(0.0f);
    set_panel(kInPlay, false);
    set_panel(kSecondInPlay, false);
    set_panel(kPausePanel, true);
}

void GameManager::Resume() {
    engine().set_time_scale(1.0f);
    set_panel(kInPlay, true);
    set_panel(kSecondInPlay, true);
    set_panel(kPausePanel, false);
    show(Vitals, true);
}

void GameManager::Restart() {
    end_run();
    engine().reload_scene();
    // Restart can be pressed on a panel that stopped the game, so the time scale has to go back to
    // 1 for the new run.
    engine().set_time_scale(1.0f);
    // Set now: the reloaded scene's set-up writes this target into its briefing.
    flags.deathcount = KillTarget(flags.levelnum);
}

// Does not advance levelnum; it only returns to the menu.
void GameManager::NextLevel() {
    end_run();
    engine().load_scene(kMenuScene);
    engine().set_time_scale(1.0f);
}

void GameManager::Home() {
    end_run();
    engine().load_scene(kMenuScene);
    engine().set_time_scale(1.0f);
    // While lvlcom is set, the level-clear achievement conditions can hold, so going home ends
    // them.
    flags.lvlcom = false;
}

// Leaves lvlcom and the stored progress as they are, unlike levelcom.
void GameManager::levelfail() {
    engine().set_time_scale(0.0f);
    set_panel(kInPlay, false);
    set_panel(kSecondInPlay, false);
    show(Vitals, false);
    set_panel(kFailurePanel, true);
    play(LoseSound);
    log_tally();
}

void GameManager::levelcom() {
    flags.lvlcom = true;
    engine().set_time_scale(0.0f);
    set_panel(kInPlay, false);
    set_panel(kSecondInPlay, false);
    show(Vitals, false);
    set_panel(kCompletionPanel, true);
    play(WinSound);
    log_tally();
    engine::ProgressStore& store = engine::progress_store(engine());
    // Progress is only ever raised: replaying mission 3 with 7 stored keeps 7, while finishing
    // mission 8 stores 8.
    if (store.get_int(keys::kLevels, 0) < flags.levelnum)
        store.set_int(keys::kLevels, flags.levelnum);
}

// Hides both briefings, so the same handler serves the missions and the wave mode; hiding one that
// is already down does no harm. The second in-play overlay is not touched here.
void GameManager::intsClose() {
    engine().set_time_scale(1.0f);
    show(IntsPanel, false);
    set_panel(kInPlay, true);
    show(Vitals, true);
    show(wavebrief, false);
}

// The names given to invoke, such as "levelfail" and "HeadshotClose", are registered here as
// methods; a rename has to change both places, and the scene's bindings too.
void GameManager::register_type(engine::TypeRegistry& types) {
    types.add<GameManager>("GameManager")
        .field("JoyStick", &GameManager::JoyStick)
        .field("Player", &GameManager::Player)
        .field("PlayerCam", &GameManager::PlayerCam)
        .field("panels", &GameManager::panels)
        .field("Headshot", &GameManager::Headshot)
        .field("BodyShot", &GameManager::BodyShot)
        .field("IntsPanel", &GameManager::IntsPanel)
        .field("Environment", &GameManager::Environment)
        .field("Missions", &GameManager::Missions)
        .field("solnum", &GameManager::solnum)
        .field("PlayerPosForEndless", &GameManager::PlayerPosForEndless)
        .field("WaveSystem", &GameManager::WaveSystem)
        .field("Roadblock", &GameManager::Roadblock)
        .field("MedicBox", &GameManager::MedicBox)
        .field("Skybox", &GameManager::Skybox)
        .field("Text1", &GameManager::Text1)
        .field("Text2", &GameManager::Text2)
        .field("Text3", &GameManager::Text3)
        .field("wavebrief", &GameManager::wavebrief)
        .field("Guide", &GameManager::Guide)
        .field("Vitals", &GameManager::Vitals)
        .field("Popups", &GameManager::Popups)
        .field("Btn_Click", &GameManager::Btn_Click)
        .field("HeadshotSound", &GameManager::HeadshotSound)
        .field("WinSound", &GameManager::WinSound)
        .field("LoseSound", &GameManager::LoseSound)
        .method("btnclick", &GameManager::btnclick)
        .method("SmoothLook", &GameManager::SmoothLook)
        .method("Pause", &GameManager::Pause)
        .method("Resume", &GameManager::Resume)
        .method("Restart", &GameManager::Restart)
        .method("NextLevel", &GameManager::NextLevel)
        .method("Home", &GameManager::Home)
        .method("intsClose", &GameManager::intsClose)
        .method("levelfail", &GameManager::levelfail)
        .method("levelcom", &GameManager::levelcom)
        .method("HeadshotClose", &GameManager::HeadshotClose)
        .method("BodyshotClose", &GameManager::BodyshotClose);
}

}  // namespace kw::mission
