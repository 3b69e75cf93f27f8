/*
 * Binds the names used in scene files to the menu components' members, all in the global type
 * registry. Each add call opens one type, and the field and method calls chained to it pair a
 * string with a member pointer. The strings are independent of the C++ identifiers: after a member
 * is renamed the compiler checks only the pointer, while the string has to stay as the scenes
 * spell it.
 */
#include "menu/menu_types.hpp"

#include "menu/choice_marks.hpp"
#include "menu/lock_sign.hpp"
#include "menu/notice.hpp"
#include "menu/reward_listeners.hpp"
#include "menu/reward_views.hpp"
#include "menu/ui_manager.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"

namespace kw::menu {

void register_menu_types() {
    auto& registry = engine::TypeRegistry::global();
    // Several of these fields are lists that the code addresses by position, such as Panels,
    // SoundBtn, LevelsBtn and the two lock lists, so the order of their entries in the scene
    // matters as much as the name. The methods differ in their argument: most take none, level
    // takes a number, and Menubtnz, Back, Mission and sound take a string that selects the branch.
    // "loading" is also the name that level and Mission hand to invoke for the delayed start.
    registry.add<UIManager>("UIManager")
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
    registry.add<ChoiceMarks>("ChoiceMarks")
        .field("key", &ChoiceMarks::key)
        .field("values", &ChoiceMarks::values)
        .field("options", &ChoiceMarks::options)
        .field("marks", &ChoiceMarks::marks);
    registry.add<LockSign>("LockSign").field("sign", &LockSign::sign);
    // Only the two timings come from the scene. The time left and the remembered opacities are
    // private running state, set by show and awake.
    registry.add<Notice>("Notice").field("seconds", &Notice::seconds).field("fade", &Notice::fade);
    // The handler is bound by name here in addition to the subscription the component makes for
    // itself in on_enable.
    registry.add<IntegrationDailyRewards>("IntegrationDailyRewards")
        .method("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
    registry.add<IntegrationTimedRewards>("IntegrationTimedRewards")
        .method("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
    // OnClaimPrize is bound although the view also subscribes it to the claim event itself;
    // refresh is left out because update calls it.
    registry.add<DailyRewardsView>("DailyRewardsView")
        .field("popup", &DailyRewardsView::popup)
        .field("picture", &DailyRewardsView::picture)
        .field("text", &DailyRewardsView::text)
        .field("status", &DailyRewardsView::status)
        .field("claimButton", &DailyRewardsView::claimButton)
        .field("notice", &DailyRewardsView::notice)
        .method("Claim", &DailyRewardsView::Claim)
        .method("ClosePopup", &DailyRewardsView::ClosePopup)
        .method("Close", &DailyRewardsView::Close)
        .method("OnClaimPrize", &DailyRewardsView::OnClaimPrize);
    // Claim is the one entry point a scene needs here, as update rewrites the label and the button
    // by itself.
    registry.add<TimedRewardsView>("TimedRewardsView")
        .field("label", &TimedRewardsView::label)
        .field("claimButton", &TimedRewardsView::claimButton)
        .field("notice", &TimedRewardsView::notice)
        .method("Claim", &TimedRewardsView::Claim);
}

}  // namespace kw::menu
