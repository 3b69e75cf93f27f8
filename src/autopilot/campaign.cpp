/*
 * Steers a campaign from menu to mission and back, working out from what the screen shows which
 * button comes next. Each frame drive() makes at most one press, spaced by the real-time clock,
 * and its return value decides whether the player bot acts; observe() then reads the outcome once
 * the frame has run. The two meet in ended_ and the last record: observe() marks an attempt over,
 * and drive() answers with the next level, a restart or the end.
 */
#include "autopilot/campaign.hpp"

#include "autopilot/screen.hpp"
#include "platform/engine/core/engine.hpp"
#include "state/levels.hpp"

namespace kw::autopilot {
namespace {

using state::levels::kLastMission;
using state::levels::kWaveLevel;
// The menu has one page of level buttons per city.
constexpr int kLevelsPerPage = state::levels::kMissionsPerCity;
// Real seconds between two presses, and how long a panel is read first.
constexpr double kPressEvery = 0.5;
constexpr double kReadEndPanel = 1.0;
// The menu shows no way on for this long (real seconds): the campaign cannot go on.
constexpr double kLostAfter = 30.0;
// The medic shop's largest pack, and the kits worth holding before a level.
constexpr long kPackPrice = 1400;
constexpr long kWantedKits = 6;

}  // namespace

LevelRecord& Campaign::current() {
    // Opening the same level again keeps its record and its count of attempts; a new record starts
    // only when the level changes.
    if (records_.empty() || records_.back().level != level_) {
        LevelRecord record;
        record.level = level_;
        records_.push_back(record);
    }
    return records_.back();
}

void Campaign::finish(std::string why) {
    finished_ = true;
    stopped_ = std::move(why);
}

bool Campaign::press(engine::Engine& engine, const Screen& screen, const std::string& name) {
    const auto path = screen.button(name);
    // A button that cannot be pressed now is no error: callers try several names in turn and act
    // on the first that answers.
    if (!path)
        return false;
    engine.input().click_ui(*path);
    last_press_ = engine.time().unscaled_time;
    // A press counts as progress and restarts the wait after which the campaign is lost.
    waiting_since_ = -1.0;
    return true;
}

bool Campaign::shop(engine::Engine& engine, const Screen& screen) {
    if (shopped_)
        return false;
    if (screen.shown("Panels/MedicShop")) {
        const auto kits = screen.number("MedicShop/Kits");
        const auto cash = screen.number("MedicShop/Cash");
        // A number that cannot be read means no purchase, and cash of exactly 1400 is not enough,
        // since the test is strict. One pack goes per call, so both numbers are read again before
        // the next.
        if (kits && cash && *kits<kWantedKits&& * cash> kPackPrice &&
            press(engine, screen, "MedicShop/Pack3Cash"))
            return true;
        shopped_ = true;
        return press(engine, screen, "MedicShop/Close");
    }
    const auto cash = screen.number("TopBar/Cash");
    if (cash && *cash > kPackPrice && press(engine, screen, "TopBar/Medic"))
        return true;
    // No shop on this screen yet (the main menu): look again on the next one.
    return false;
}

bool Campaign::drive(engine::Engine& engine, const Screen& screen) {
    // Staying true after the end keeps the player bot off the controls.
    if (finished_)
        return true;
    const double now = engine.time().unscaled_time;
    // A mission's end panels belong to its scene, shown or not.
    if (engine.find_path("Canvas/CompletePanel") != nullptr) {
        if (!ended_ && level_ != kWaveLevel && !records_.empty() &&
            engine.time().time_since_level_load() > kGiveUpAfter) {
            records_.back().outcome = "gave up";
            ended_ = true;
            giving_up_ = true;
        }
        // ended_ is set only once a record exists, so records_.back() is valid below.
        if (!ended_)
            return false;
        // Giving up takes presses on separate frames: Pause first, then Restart once it shows.
        // Returning true meanwhile keeps the player bot from pressing Resume. Attempts start at 1,
        // so two restarts bring them to 3, and giving up again ends the campaign.
        if (giving_up_) {
            if (now - last_press_ < kPressEvery)
                return true;
            if (records_.back().attempts >= kTries) {
                finish("level " + std::to_string(level_) + " not completed in " +
                       std::to_string(kTries) + " attempts");
            } else if (press(engine, screen, "PausePanel/Restart")) {
                giving_up_ = false;
                ended_ = false;
                ++records_.back().attempts;
                records_.back().outcome = "playing";
            } else {
                press(engine, screen, "Controls/Pause");
            }
            return true;
        }
        if (now - last_press_ < kReadEndPanel)
            return true;
        if (records_.back().outcome == "completed") {
            if (press(engine, screen, "CompletePanel/Next")) {
                ended_ = false;
                // Only level_ moves on here. The next record is made when the menu's button for
                // that level is pressed; until then observe() skips its frames because the numbers
                // differ.
                level_ = level_ < kLastMission ? level_ + 1 : kWaveLevel;
            }
        } else if (level_ != kWaveLevel && records_.back().attempts < kTries) {
            if (press(engine, screen, "FailPanel/Restart")) {
                ended_ = false;
                ++records_.back().attempts;
                records_.back().outcome = "playing";
            }
        } else {
            finish(level_ == kWaveLevel ? "" : "level " + std::to_string(level_) + " failed");
        }
        return true;
    }

    if (now - last_press_ < kPressEvery)
        return true;
    if (waiting_since_ < 0.0)
        waiting_since_ = now;
    if (screen.shown("Panels/Loading"))
        return true;
    if ((screen.shown("Panels/MissionChoice") || screen.shown("Panels/MedicShop")) &&
        shop(engine, screen))
        return true;
    // Screens are tried from the deepest back to the main menu, so the campaign finds its way from
    // whichever one is up.
    if (level_ == kWaveLevel) {
        if (press(engine, screen, "MissionChoice/Mission3")) {
            shopped_ = false;
            current();
            return true;
        }
    } else {
        const std::string page = level_ <= kLevelsPerPage ? "Levels1" : "Levels2";
        if (press(engine, screen, page + "/Level" + std::to_string(level_))) {
            shopped_ = false;
            current();
            return true;
        }
        if (press(engine, screen,
                  level_ <= kLevelsPerPage ? "MissionChoice/Mission1" : "MissionChoice/Mission2"))
            return true;
    }
    if (press(engine, screen, "Armoury/Next") || press(engine, screen, "MainMenu/Play"))
        return true;
    if (now - waiting_since_ > kLostAfter)
        finish("the menu shows no way to level " + std::to_string(level_));
    return true;
}

void Campaign::observe(engine::Engine& engine) {
    if (finished_ || ended_ || records_.empty() || records_.back().level != level_ ||
        engine.find_path("Canvas/CompletePanel") == nullptr)
        return;
    records_.back().game_seconds = engine.time().time_since_level_load();
    // The end panels stop time: a frame still playing has nothing more to read.
    if (engine.time().time_scale > 0.0f)
        return;
    const Screen screen(engine);
    const bool completed = screen.shown("CompletePanel");
    const bool failed = screen.shown("FailPanel");
    if (level_ == kWaveLevel) {
        if (const auto wave = screen.number_after("Wave "))
            records_.back().wave = wave;
    }
    if (!completed && !failed)
        return;
    LevelRecord& record = records_.back();
    record.outcome = completed ? "completed" : "failed";
    ended_ = true;
    // Starts the reading pause: drive() waits one real second from here before it answers the
    // panel, as game time stands still.
    last_press_ = engine.time().unscaled_time;
}

}  // namespace kw::autopilot
