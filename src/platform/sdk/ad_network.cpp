/*
 * Plays full-screen ads as a chain of timed callbacks on one queue. Opening an ad queues its
 * opened event and either its end or its scripted skip; reaching the end marks it played, and
 * finish clears it and queues the closed event. The viewer's controls enter the same chain through
 * finish. A serial number ties queued callbacks to their ad, so those of an ad already closed do
 * nothing.
 */
#include "platform/sdk/ad_network.hpp"

#include <algorithm>

#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/second_ads.hpp"

namespace kw::sdk {

double AdNetwork::seconds_left() const {
    if (!showing_ || showing_->played)
        return 0.0;
    return std::max(0.0, showing_->started + showing_->length - now());
}

void AdNetwork::close_showing() {
    if (showing_ && showing_->played)
        finish(true);
}

void AdNetwork::skip_showing() {
    if (showing_ && showing_->skippable && !showing_->played)
        finish(false);
}

void AdNetwork::end_of_frame() {
    // Only what was queued before this pass; the earliest due first, then in queue order.
    const std::uint64_t limit = next_order_;
    const double time = now();
    // Searches afresh after each delivery, because the callback may have added to the queue. An
    // ad's close queued here gets an order at or above the limit and waits for a later frame.
    for (;;) {
        auto next = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->order >= limit || it->due > time)
                continue;
            if (next == queue_.end() || it->due < next->due ||
                (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == queue_.end())
            return;
        // Taken out before it runs: a callback that posts may reallocate queue_ and invalidate the
        // iterator.
        std::function<void()> deliver = std::move(next->deliver);
        queue_.erase(next);
        deliver();
    }
}

void AdNetwork::post(double delay, std::function<void()> deliver) {
    queue_.push_back(Queued{now() + std::max(0.0, delay), next_order_++, std::move(deliver)});
}

bool AdNetwork::open_full_screen(FullScreenAd::Kind kind, double length, bool skippable,
                                 Playback playback) {
    if (full_screen_ad_showing(engine_))
        return false;
    showing_ = FullScreenAd{kind, now(), length, skippable, false};
    playback_ = std::move(playback);
    const std::uint64_t serial = ++show_serial_;
    // Queued before the end of the ad, so opened still comes first when length is 0 and both are
    // due together.
    post(0.0, [this, serial] {
        if (serial == show_serial_ && playback_.opened)
            playback_.opened();
    });
    // An ad that is not skippable plays to its end even under the skip script.
    if (skippable && behaviour_ == AdBehaviour::skip) {
        post(timing_.skip_after, [this, serial] {
            if (serial == show_serial_ && showing_)
                finish(false);
        });
    } else {
        post(length, [this, serial] { played(serial); });
    }
    return true;
}

void AdNetwork::played(std::uint64_t serial) {
    if (serial != show_serial_ || !showing_)
        return;
    showing_->played = true;
    if (playback_.played)
        playback_.played();
    if (timing_.auto_close && showing_)
        finish(true);
}

void AdNetwork::finish(bool finished) {
    showing_.reset();
    // Makes the callbacks still queued for this ad stale.
    ++show_serial_;
    // The close reaches the game at a frame end, like every event.
    post(0.0, [closed = std::move(playback_.closed), finished] {
        if (closed)
            closed(finished);
    });
    playback_ = {};
}

bool full_screen_ad_showing(const engine::Engine& engine) {
    const auto* primary = engine.system<PrimaryAds>();
    const auto* second = engine.system<SecondAds>();
    return (primary != nullptr && primary->showing()) || (second != nullptr && second->showing());
}

}  // namespace kw::sdk
