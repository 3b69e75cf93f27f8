#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Image;
class Text;
}  // namespace kw::engine

namespace kw::menu {

// Game seconds from choosing a mission to loading it, while the loading screen shows.
inline constexpr double kLoadingSeconds = 5.0;

// The loading screen (scene type "LoadingView"): when it comes up it names the chosen mission
// (`heading`: "Mission 3", or `wave_heading` for the wave mode), its city (`cities`, one name
// per city of ten missions; `wave_place` for the wave mode), what it asks of the player
// (`target`: "5 soldiers to take down") and a tip of `tips` picked by the mission's number, so
// that a mission always shows the same one and the random numbers of the game are not touched.
// `bar` fills over the kLoadingSeconds of the wait.
class LoadingView : public engine::Component {
public:
    engine::Ref<engine::Text> heading;
    engine::Ref<engine::Text> city;
    engine::Ref<engine::Text> target;
    engine::Ref<engine::Text> tip;
    engine::Ref<engine::Image> bar;
    std::vector<std::string> cities;
    std::string wave_heading = "Endless waves";
    std::string wave_place;
    std::vector<std::string> tips;

    // The tip shown for `level` (1 and up; others take the first), or empty without tips.
    static const std::string& tip_for(const std::vector<std::string>& tips, int level);

    // Registers the scene type "LoadingView": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void update() override;

private:
    double shown_at_ = 0.0;
};

}  // namespace kw::menu
