/*
 * Fills the loading screen's labels for the chosen level and moves its bar by elapsed time.
 * on_enable reads the level from the shared flags, so levelnum must be set before the object is
 * shown; update then touches the bar alone.
 */
#include "menu/loading_view.hpp"

#include <algorithm>

#include "mission/kill_target.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "state/flags.hpp"
#include "state/levels.hpp"

namespace kw::menu {
namespace {

namespace levels = state::levels;

void write(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.get())
        t->set_text(std::move(text));
}

}  // namespace

// Level 1 gets the first tip and later levels cycle: with 5 tips, level 6 is back at the first.
// Levels below 1 also get the first. The result refers into tips, or to a static empty string, so
// it must not outlive the list.
const std::string& LoadingView::tip_for(const std::vector<std::string>& tips, int level) {
    static const std::string none;
    if (tips.empty())
        return none;
    const auto n = static_cast<long>(tips.size());
    return tips[static_cast<std::size_t>(std::max(0L, static_cast<long>(level) - 1) % n)];
}

void LoadingView::on_enable() {
    // Taken afresh on each showing, so the bar starts over.
    shown_at_ = engine().time().time;
    const int level = state::flags.levelnum;
    write(tip, tip_for(tips, level));
    if (level == levels::kWaveLevel) {
        write(heading, wave_heading);
        write(city, wave_place);
        write(target, "Hold out against wave after wave");
    } else {
        write(heading, "Mission " + std::to_string(level));
        // Missions are grouped in runs of kMissionsPerCity, the first run giving index 0; max
        // keeps levels below 1 there too.
        const auto index =
            static_cast<std::size_t>(std::max(0, (level - 1) / levels::kMissionsPerCity));
        // Levels past the listed cities stay on the last one. The empty test must come first, as
        // size() - 1 would wrap round on an empty list.
        write(city, cities.empty() ? std::string() : cities[std::min(index, cities.size() - 1)]);
        write(target, std::to_string(mission::KillTarget(level)) + " soldiers to take down");
    }
    // Puts the bar at zero straight away instead of leaving the fill of an earlier showing.
    update();
}

void LoadingView::update() {
    if (engine::Image* b = bar.get()) {
        const double waited = engine().time().time - shown_at_;
        // The fill is the share of kLoadingSeconds that has passed, so it follows the clock and
        // not the progress of any loading.
        b->set_fill_amount(static_cast<float>(waited / kLoadingSeconds));
    }
}

void LoadingView::register_type(engine::TypeRegistry& types) {
    types.add<LoadingView>("LoadingView")
        .field("heading", &LoadingView::heading)
        .field("city", &LoadingView::city)
        .field("target", &LoadingView::target)
        .field("tip", &LoadingView::tip)
        .field("bar", &LoadingView::bar)
        .field("cities", &LoadingView::cities)
        .field("wave_heading", &LoadingView::wave_heading)
        .field("wave_place", &LoadingView::wave_place)
        .field("tips", &LoadingView::tips);
}

}  // namespace kw::menu
