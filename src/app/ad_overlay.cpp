/*
 * Draws the ad networks' banners and full-screen ads over the window and turns a click on an ad's
 * button into a call to the network showing it. lay_out reads the networks and builds an AdScreen
 * in window pixels; draw, covers and click each build their own from the size they are given, so
 * what is hit matches what is drawn and no layout is kept between calls. Sizes are written for a
 * window 720 high and multiplied by size.y / 720. A network the engine does not have is skipped.
 */
#include "app/ad_overlay.hpp"

#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/second_ads.hpp"
#include "platform/window/ui_fonts.hpp"

namespace kw::app {
namespace {

// The UI's reference frame; the window scales it.
constexpr float kReferenceHeight = 720.0f;
// A standard banner is 320 x 50 at the reference height; a smart one spans the width.
constexpr float kBannerWidth = 320.0f;
constexpr float kBannerHeight = 50.0f;

constexpr ImU32 kShade = IM_COL32(8, 10, 14, 248);
constexpr ImU32 kBanner = IM_COL32(236, 232, 220, 255);
constexpr ImU32 kBannerText = IM_COL32(40, 40, 40, 255);
constexpr ImU32 kText = IM_COL32(235, 235, 235, 255);
constexpr ImU32 kHint = IM_COL32(170, 176, 186, 255);
constexpr ImU32 kControl = IM_COL32(70, 74, 82, 255);
constexpr ImU32 kControlHover = IM_COL32(100, 106, 118, 255);

struct Box {
    ImVec2 min;
    ImVec2 max;
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    ImVec2 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
};

// What the viewer can do with a full-screen ad.
enum class Action { close, skip };

struct Control {
    Box box;
    Action action;
    const char* label;
};

// Where everything of the networks is on a window of `size`; drawing and clicks both use it.
struct AdScreen {
    std::vector<Box> banners;
    // The network showing a full-screen ad, and its control.
    sdk::AdNetwork* full_screen = nullptr;
    // Empty while an ad can be neither closed nor skipped; set only together with full_screen.
    std::optional<Control> control;
};

// Centres the strip horizontally, flush with the top or bottom edge. In a 1920 x 1080 window the
// scale is 1.5, so a standard bottom banner is 480 x 75 and runs from (720, 1005) to (1200, 1080);
// a smart one starts at x = 0.
Box banner_box(glm::vec2 size, float scale, bool smart, bool top) {
    const float width = smart ? size.x : kBannerWidth * scale;
    const float height = kBannerHeight * scale;
    const float x = (size.x - width) / 2;
    const float y = top ? 0.0f : size.y - height;
    return {{x, y}, {x + width, y + height}};
}

// Turns the networks' present state into boxes. The full_screen pointer in the result refers to a
// system of the engine, so the result is meant for immediate use and must not outlive that system.
AdScreen lay_out(engine::Engine& engine, glm::vec2 size) {
    const float scale = size.y / kReferenceHeight;
    AdScreen screen;
    auto* primary = engine.system<sdk::PrimaryAds>();
    auto* second = engine.system<sdk::SecondAds>();
    if (primary != nullptr) {
        for (const auto& view : primary->banners()) {
            if (view->on_screen()) {
                screen.banners.push_back(banner_box(size, scale,
                                                    view->size() == sdk::AdSize::smart_banner,
                                                    view->position() == sdk::AdPosition::top));
            }
        }
    }
    // This network's banner is placed as a standard strip at the bottom, and only once it is both
    // visible and loaded.
    if (second != nullptr && second->banner_visible() && second->banner_loaded())
        screen.banners.push_back(banner_box(size, scale, false, false));
    // The casts give both pointers one base type for the list, and a null pointer stays null. The
    // last match wins: if both networks show an ad at once, the second one is drawn and gets the
    // click.
    for (sdk::AdNetwork* network :
         {static_cast<sdk::AdNetwork*>(primary), static_cast<sdk::AdNetwork*>(second)}) {
        if (network != nullptr && network->showing())
            screen.full_screen = network;
    }
    if (screen.full_screen == nullptr)
        return screen;
    const sdk::FullScreenAd& ad = *screen.full_screen->showing();
    const ImVec2 button{150 * scale, 48 * scale};
    const float margin = 24 * scale;
    // played is tested first, so a skippable ad that has run to its end offers Close instead of
    // skip. At 1920 x 1080 the button is 225 x 72 with a margin of 36: Close starts at (1659, 36)
    // in the top right corner, skip at (1659, 972) in the bottom right. An ad that is neither
    // played nor skippable gets no control.
    if (ad.played) {
        screen.control =
            Control{{{size.x - margin - button.x, margin}, {size.x - margin, margin + button.y}},
                    Action::close,
                    "Close"};
    } else if (ad.skippable) {
        screen.control = Control{{{size.x - margin - button.x, size.y - margin - button.y},
                                  {size.x - margin, size.y - margin}},
                                 Action::skip,
                                 "skip"};
    }
    return screen;
}

void centred_text(ImDrawList& list, ImFont* font, float px, ImVec2 centre, ImU32 colour,
                  const std::string& text) {
    // FLT_MAX and 0 mean no width limit and no wrapping, so the text is measured as it will be
    // drawn.
    const ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0.0f, text.c_str());
    list.AddText(font, px, {centre.x - size.x / 2, centre.y - size.y / 2}, colour, text.c_str());
}

void banner(ImDrawList& list, const window::UiFonts& fonts, float scale, const Box& box) {
    list.AddRectFilled(box.min, box.max, kBanner);
    const float px = 18.0f * scale;
    centred_text(list, fonts.pick(px, false), px, box.centre(), kBannerText, "Advertisement");
}

const char* title_of(sdk::FullScreenAd::Kind kind) {
    switch (kind) {
        case sdk::FullScreenAd::Kind::interstitial:
            return "Advertisement";
        case sdk::FullScreenAd::Kind::rewarded_video:
            return "Rewarded video";
        case sdk::FullScreenAd::Kind::video:
            return "Video ad";
    }
    return "Advertisement";
}

// Needs screen.full_screen to be set, which draw checks before calling. The shade is added first
// because later shapes in the list cover earlier ones.
void full_screen(ImDrawList& list, const window::UiFonts& fonts, glm::vec2 size, float scale,
                 const AdScreen& screen, glm::vec2 pointer) {
    const sdk::AdNetwork& network = *screen.full_screen;
    const sdk::FullScreenAd& ad = *network.showing();
    list.AddRectFilled({0, 0}, {size.x, size.y}, kShade);
    const ImVec2 middle{size.x / 2, size.y / 2};
    const float title = 44.0f * scale;
    centred_text(list, fonts.pick(title, true), title, {middle.x, middle.y - 40 * scale}, kText,
                 title_of(ad.kind));
    const float line = 26.0f * scale;
    // Rounding up keeps the count at 1 until the time is really over: 4.2 seconds left reads 5 s,
    // and 0.3 reads 1 s.
    const std::string countdown =
        ad.played ? std::string("Thanks for watching")
                  : "Ends in " +
                        std::to_string(static_cast<int>(std::ceil(network.seconds_left()))) + " s";
    centred_text(list, fonts.pick(line, false), line, {middle.x, middle.y + 30 * scale}, kText,
                 countdown);
    if (ad.kind == sdk::FullScreenAd::Kind::rewarded_video && !ad.played) {
        const float hint = 20.0f * scale;
        centred_text(list, fonts.pick(hint, false), hint, {middle.x, middle.y + 72 * scale}, kHint,
                     "Watch to the end for your reward");
    }
    if (!screen.control)
        return;
    const Control& control = *screen.control;
    list.AddRectFilled(control.box.min, control.box.max,
                       control.box.contains(pointer) ? kControlHover : kControl, 6.0f * scale);
    const float px = 22.0f * scale;
    centred_text(list, fonts.pick(px, true), px, control.box.centre(), kText, control.label);
}

class AdOverlay : public window::Overlay {
public:
    explicit AdOverlay(engine::Engine& engine) : engine_(engine) {}

    void draw(ImDrawList& list, const window::UiFonts& fonts, glm::vec2 size,
              glm::vec2 pointer) override {
        const float scale = size.y / kReferenceHeight;
        const AdScreen screen = lay_out(engine_, size);
        for (const Box& box : screen.banners)
            banner(list, fonts, scale, box);
        if (screen.full_screen != nullptr)
            full_screen(list, fonts, size, scale, screen, pointer);
    }

    bool modal() const override { return sdk::full_screen_ad_showing(engine_); }

    bool covers(glm::vec2 at, glm::vec2 size) const override {
        const AdScreen screen = lay_out(engine_, size);
        if (screen.full_screen != nullptr)
            return true;
        for (const Box& box : screen.banners) {
            if (box.contains(at))
                return true;
        }
        return false;
    }

    // Press and release must both fall on the button, so dragging off it cancels the click.
    // full_screen needs no null test here, because lay_out sets a control only after finding a
    // network.
    void click(glm::vec2 pressed, glm::vec2 released, glm::vec2 size) override {
        const AdScreen screen = lay_out(engine_, size);
        if (!screen.control || !screen.control->box.contains(pressed) ||
            !screen.control->box.contains(released))
            return;
        if (screen.control->action == Action::close)
            screen.full_screen->close_showing();
        else
            screen.full_screen->skip_showing();
    }

private:
    engine::Engine& engine_;
};

}  // namespace

std::unique_ptr<window::Overlay> ad_overlay(engine::Engine& engine) {
    return std::make_unique<AdOverlay>(engine);
}

// Changes only the networks the engine already has, so it must be called after they are added.
void let_the_viewer_close_ads(engine::Engine& engine) {
    for (sdk::AdNetwork* network :
         {static_cast<sdk::AdNetwork*>(engine.system<sdk::PrimaryAds>()),
          static_cast<sdk::AdNetwork*>(engine.system<sdk::SecondAds>())}) {
        if (network == nullptr)
            continue;
        // The timing is read, changed and written back whole, so that its other values stay as
        // they were.
        sdk::AdTiming timing = network->timing();
        timing.auto_close = false;
        network->set_timing(timing);
    }
}

}  // namespace kw::app
