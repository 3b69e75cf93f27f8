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

class Notice;

// The daily calendar view of the daily reward panel (scene type "DailyRewardsView"): shows the
// reward waiting today and claims it from its button, adding a reward of cash to "TotalScore"
// in the claim's own store transaction; when the package reports the claim it shows the reward
// popup with the reward's picture and text. A claim the store refuses pays nothing and says so
// in the notice.
class DailyRewardsView : public engine::Component {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Image> picture;  // in the popup
    engine::Ref<engine::Text> text;      // in the popup
    engine::Ref<engine::Text> status;    // what today brings, or that it was claimed
    engine::Ref<engine::Button> claimButton;
    engine::Ref<Notice> notice;

    // Claims and pays today's reward; the popup follows when the package reports it.
    void Claim();
    // Hides the popup.
    void ClosePopup();
    // Hides the view's own panel.
    void Close();
    // The package's claim of calendar day `day`.
    void OnClaimPrize(int day);

    // Registers the scene type "DailyRewardsView": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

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
// timed reward, and pressing it claims the reward once it is ready (it pays nothing) and says
// in the notice when the next one comes.
class TimedRewardsView : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<Notice> notice;

    void Claim();

    // Registers the scene type "TimedRewardsView": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void update() override;
};

}  // namespace kw::menu
