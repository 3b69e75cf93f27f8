/*
 * Fills an end-of-mission panel from the shared tally whenever the panel is enabled. The values
 * are a snapshot, so the tally has to be complete before the panel is activated. The wave rows are
 * then shown or hidden, and the objects below them are shifted to close or reopen the gap.
 */
#include "mission/mission_stats_view.hpp"

#include <string>

#include "mission/mission_tally.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/rect_transform.hpp"

namespace kw::mission {
namespace {

void write(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get())
        t->set_text(std::move(text));
}

// The percentage is absent when nothing was fired, so that case gets words instead of a misleading
// 0%.
std::string accuracy_text(const MissionTally& tally) {
    const std::optional<int> percent = tally.accuracy_percent();
    if (!percent)
        return "no shots fired";
    return std::to_string(*percent) + "% (" + std::to_string(tally.hits) + " of " +
           std::to_string(tally.shots) + (tally.shots == 1 ? " shot)" : " shots)");
}

}  // namespace

void MissionStatsView::on_enable() {
    const MissionTally& tally = mission_tally();
    write(kills, std::to_string(tally.kills));
    write(head_shots, std::to_string(tally.head_shots));
    write(accuracy, accuracy_text(tally));
    // If no end has been stamped yet, the current game time stands in for it.
    write(time, clock_text(tally.seconds(engine().time().time)));
    write(cash, "+" + std::to_string(tally.cash));
    write(gold, "+" + std::to_string(tally.gold));
    write(wave, std::to_string(tally.wave.value_or(0)));
    write(best_wave,
          std::to_string(tally.best_wave) + (tally.new_best ? " (new best)" : std::string()));
    // A tally has a wave only after end_run() found a running wave controller, so its presence
    // also tells the two modes apart here.
    for (const auto& row : wave_rows) {
        if (engine::GameObject* o = row.get())
            o->set_active(tally.wave.has_value());
    }
    // The panel comes up again after each retry, in either mode: move by the difference only.
    const float raise = tally.wave.has_value() ? 0.0f : wave_rows_space;
    // With a space of 80, the first mission panel subtracts 80 from y. Showing it again subtracts
    // 0, and a wave-mode panel subtracts -80, which puts the objects back.
    for (const auto& ref : below_wave_rows) {
        if (engine::GameObject* o = ref.get()) {
            if (auto* rect = o->get_component<engine::RectTransform>())
                rect->position.y -= raise - raised_;
        }
    }
    // Must follow the loop, which needs the previous offset to work out the difference.
    raised_ = raise;
}

void MissionStatsView::register_type(engine::TypeRegistry& types) {
    types.add<MissionStatsView>("MissionStatsView")
        .field("kills", &MissionStatsView::kills)
        .field("head_shots", &MissionStatsView::head_shots)
        .field("accuracy", &MissionStatsView::accuracy)
        .field("time", &MissionStatsView::time)
        .field("cash", &MissionStatsView::cash)
        .field("gold", &MissionStatsView::gold)
        .field("wave", &MissionStatsView::wave)
        .field("best_wave", &MissionStatsView::best_wave)
        .field("wave_rows", &MissionStatsView::wave_rows)
        .field("below_wave_rows", &MissionStatsView::below_wave_rows)
        .field("wave_rows_space", &MissionStatsView::wave_rows_space);
}

}  // namespace kw::mission
