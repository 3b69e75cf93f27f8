#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/sdk/claim_event.hpp"

namespace kw::engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace kw::engine

namespace kw::menu {

// The daily calendar view of the daily reward panel (scene type "DailyRewardsView"): shows the
// reward waiting today, claims it from its button, and when the package reports the claim shows
// the reward popup with the reward's picture and text and adds a reward of cash to
// "TotalScore".
class DailyRewardsView : public engine::Component {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Image> picture;  // in the popup
    engine::Ref<engine::Text> text;      // in the popup
    engine::Ref<engine::Text> status;    // what today brings, or that it was claimed
    engine::Ref<engine::Button> claimButton;

    // Claims today's reward; the popup follows when the package reports it.
    void Claim();
    // Hides the popup.
    void ClosePopup();
    // Hides the view's own panel.
    void Close();
    // The package's claim of calendar day `day`.
    void OnClaimPrize(int day);

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    // The claim button and the status line, from the package's calendar.
    void refresh();

    sdk::ClaimEvent::Token token_ = 0;
};

// The timed gift button (scene type "TimedRewardsView"): its label counts down to the next
// timed reward, and pressing it claims the reward once it is ready.
class TimedRewardsView : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Button> claimButton;

    void Claim();

protected:
    void update() override;
};

}  // namespace kw::menu
