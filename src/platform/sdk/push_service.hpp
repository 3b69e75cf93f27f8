#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"

namespace kw::sdk {

// How a notification that arrives while the game is in front is displayed.
enum class InFocusDisplay { None, InAppAlert, Notification };

// "None", "InAppAlert" or "Notification".
std::string_view display_name(InFocusDisplay display);

struct NotificationPayload {
    std::string notificationID;
    // The English contents, else the first language's.
    std::string body;
    // The notification's "data" structure, if it carried one.
    std::optional<nlohmann::json> additionalData;
};

struct PushNotification {
    NotificationPayload payload;
    InFocusDisplay displayType = InFocusDisplay::Notification;
};

struct NotificationOpenedResult {
    PushNotification notification;
};

using NotificationReceivedHandler = std::function<void(const PushNotification&)>;
using NotificationOpenedHandler = std::function<void(const NotificationOpenedResult&)>;
// The push user identifier and the push token, missing when the device is not registered.
using IdsAvailableCallback =
    std::function<void(const std::string& userId, const std::optional<std::string>& pushToken)>;
using PostCallback = std::function<void(const nlohmann::json& answer)>;

// Local stand-in for the push-notification service on this device. A posted notification is
// checked as the service would ("contents": language -> text, "include_player_ids": this
// device's user identifier, optional "send_after" in format_send_time's form, "headings" and
// "data"), answered at the next frame end, and delivered to the received handler at the end of
// the first frame at or after its send time once the service is initialised. Every post, answer
// and delivery is appended as one JSON line to a notification log, which outlives the process:
// a service started on it again keeps the notifications still waiting there and delivers them
// at their send time (one already due at the first frame end after initialisation). A delivery
// is logged before the handler hears it, so none comes twice; a log that cannot be read is set
// aside as the other state files are. The clock is the wall time at construction moved on by
// the engine's unscaled time, so headless runs see their own time pass.
class PushService : public engine::System {
public:
    struct Options {
        // The device has a push token.
        bool registered = true;
        std::string user_id = "local-device-user";
        // The wall time the clock starts from; now when unset.
        std::optional<std::chrono::system_clock::time_point> start;
    };

    // Setting up the client: begin, handlers and display, then end_init.
    class Builder {
    public:
        Builder& handle_notification_received(NotificationReceivedHandler handler);
        Builder& handle_notification_opened(NotificationOpenedHandler handler);
        Builder& in_focus_displaying(InFocusDisplay display);
        void end_init();

    private:
        friend class PushService;
        explicit Builder(PushService& service, std::string app_id)
            : service_(&service), app_id_(std::move(app_id)) {}
        PushService* service_;
        std::string app_id_;
        NotificationReceivedHandler received_;
        NotificationOpenedHandler opened_;
        InFocusDisplay display_ = InFocusDisplay::InAppAlert;
    };

    // Reads the notifications still waiting in `log_file`. Throws std::runtime_error when a
    // damaged log cannot be set aside.
    PushService(engine::Engine& engine, std::filesystem::path log_file, Options options);
    PushService(engine::Engine& engine, std::filesystem::path log_file)
        : PushService(engine, std::move(log_file), Options{}) {}

    // Begins initialisation with the application identifier (no sender identifier).
    Builder start_init(std::string app_id) { return Builder(*this, std::move(app_id)); }
    bool initialized() const { return initialized_; }
    const std::string& app_id() const { return app_id_; }
    InFocusDisplay in_focus_display() const { return display_; }

    // Answers at the next frame end.
    void id_available(IdsAvailableCallback callback);
    // Checks and queues a notification; exactly one of the callbacks is answered at the next
    // frame end, on_failure with {"errors": [...]} naming what is wrong.
    void post_notification(const nlohmann::json& notification, PostCallback on_success,
                           PostCallback on_failure);
    // The player taps a delivered notification.
    void open(const PushNotification& notification);

    static std::string json_text(const nlohmann::json& data) { return data.dump(); }

    std::chrono::system_clock::time_point now() const;
    void set_registered(bool registered) { options_.registered = registered; }
    // Notifications posted (in this run or an earlier one) and not yet delivered.
    std::size_t scheduled() const { return scheduled_.size(); }
    const std::filesystem::path& log_file() const { return log_file_; }

    void end_of_frame() override;

private:
    struct Scheduled {
        std::chrono::system_clock::time_point due;
        PushNotification notification;
    };
    // What is wrong with a notification; empty when it can be posted.
    std::vector<std::string> check(const nlohmann::json& notification) const;
    void answer(std::function<void()> deliver);
    // Takes the notifications of the log that were posted and never delivered.
    void restore();
    void write_log(const nlohmann::json& entry);

    engine::Engine& engine_;
    std::filesystem::path log_file_;
    Options options_;
    std::chrono::system_clock::time_point start_;
    bool initialized_ = false;
    std::string app_id_;
    NotificationReceivedHandler received_;
    NotificationOpenedHandler opened_;
    InFocusDisplay display_ = InFocusDisplay::InAppAlert;
    std::vector<std::function<void()>> answers_;
    std::vector<Scheduled> scheduled_;
    std::uint64_t posted_ = 0;
};

// The push service of the engine. Throws std::logic_error when the program set up none.
PushService& push_service(engine::Engine& engine);

}  // namespace kw::sdk
