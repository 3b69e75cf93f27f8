#include <gtest/gtest.h>

#include <set>

#include "menu_scene.hpp"
#include "services/achievement_catalogue.hpp"
#include "services/games_service_ids.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;
using testing::MenuScene;

// The first start of the menu in a process signs the player in; its own requests reach the
// service before the sign-in is answered and are refused. The next start (after a mission)
// gets through.
class MenuStartUp : public MenuScene {
protected:
    void open_menu_signed_in() {
        open_menu();
        run(0.1);
        ASSERT_TRUE(sdk::games_service(*game).signed_in());
        open_menu();
        run(0.1);
    }
    // Names of the achievements the games service recorded as unlocked.
    std::set<std::string> unlocked() {
        std::set<std::string> out;
        for (const auto& [id, record] : sdk::games_service(*game).state().achievements) {
            if (record.unlocked())
                out.emplace(services::name_of_identifier(id));
        }
        return out;
    }
};

TEST_F(MenuStartUp, RequestsTheAchievementsWhoseConditionsHoldAndPostsTheCash) {
    store().set_int(keys::kTotalScore, 2000);
    store().set_int(keys::kLevels, 3);
    store().set_int(keys::kP88Unlock, 2);
    open_menu_signed_in();
    EXPECT_EQ(unlocked(),
              (std::set<std::string>{"achievement_2000_score", "achievement_first_3_levels",
                                     "achievement_first_weapon_unlock"}));
    const std::string board(services::games_service_id(services::kLeaderboardSniperMasters));
    EXPECT_EQ(sdk::games_service(*game).state().best_scores.at(board), 2000);
}

TEST_F(MenuStartUp, AConfirmedAchievementIsNotRequestedAgainButTheUnkeyedOneIs) {
    store().set_int(keys::kTotalScore, 60000);
    store().set_int(keys::kAchievement2000Score, 2);
    store().set_int(keys::kAchievement50000Score, 2);
    store().set_int(keys::kLevels, 3);
    for (const std::string_view key : keys::kWeaponUnlockKeys)
        store().set_int(key, 2);
    open_menu_signed_in();
    EXPECT_EQ(unlocked(),
              (std::set<std::string>{"achievement_all_weapon_unlock", "achievement_first_3_levels",
                                     "achievement_first_weapon_unlock"}));
}

}  // namespace
}  // namespace kw::menu
