/*
 * Simulates a push service on the local machine: it accepts notifications, delivers them when due
 * and records each step as a JSON line in a log. A post is checked, given an identifier, scheduled
 * and logged; its answer waits in answers_ until end_of_frame, which then delivers what is due. On
 * construction the log is read back, so notifications posted but not received in an earlier run
 * are scheduled again. Posting and delivery both need the builder's end_init first. What write_log
 * puts out must keep passing check_log_line, since restore relies on it.
 */
#include "platform/sdk/push_service.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/engine/core/log.hpp"
#include "platform/sdk/push_time.hpp"
#include "platform/sdk/state_file.hpp"

namespace kw::sdk {
namespace {

using nlohmann::json;

// Language -> non-empty text, at least one.
bool is_text_table(const json& value) {
    // The empty test is needed because all_of is true for an empty range, and body_of needs at
    // least one entry.
    if (!value.is_object() || value.empty())
        return false;
    return std::all_of(value.begin(), value.end(), [](const json& text) {
        return text.is_string() && !text.get_ref<const std::string&>().empty();
    });
}

// Prefers English, else takes the first language in key order: with only "fr" and "de" the German
// text is used. The table must have passed is_text_table, because an empty one has no first entry.
std::string body_of(const json& contents) {
    const auto english = contents.find("en");
    return (english != contents.end() ? *english : *contents.begin()).get<std::string>();
}

// The notification as the received handler hears it; `n` has passed the post's checks.
PushNotification notification_of(std::string id, const json& n) {
    PushNotification out;
    out.payload.notificationID = std::move(id);
    out.payload.body = body_of(n.at("contents"));
    if (const auto data = n.find("data"); data != n.end())
        out.payload.additionalData = *data;
    return out;
}

std::string text_at(const json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string())
        throw std::invalid_argument(std::string("no text \"") + key + "\"");
    return it->get<std::string>();
}

std::chrono::system_clock::time_point time_at(const json& entry, const char* key) {
    const auto when = parse_send_time(text_at(entry, key));
    if (!when)
        throw std::invalid_argument(std::string("\"") + key + "\" is not a time");
    return *when;
}

// A line of the notification log, as write_log puts it; throws std::invalid_argument.
void check_log_line(const json& line) {
    if (!line.is_object())
        throw std::invalid_argument("not a JSON object");
    // The event and time are required of every line, whatever its kind. A kind not named below,
    // such as "refused", needs nothing more, and restore passes over it.
    const std::string event = text_at(line, "event");
    time_at(line, "time");
    if (event == "posted") {
        text_at(line, "id");
        const auto n = line.find("notification");
        if (n == line.end() || !n->is_object())
            throw std::invalid_argument("a posted entry without its notification");
        if (!n->contains("contents") || !is_text_table(n->at("contents")))
            throw std::invalid_argument("a posted notification without texts");
        // Checked here so that restore can later read the due time without a failure.
        if (n->contains("send_after"))
            time_at(*n, "send_after");
        if (n->contains("data") && !n->at("data").is_object())
            throw std::invalid_argument("a posted notification whose \"data\" is no object");
    } else if (event == "received" || event == "opened") {
        text_at(line, "id");
    }
}

// The number of an identifier this service gave ("local-12"), else 0.
std::uint64_t serial_of(const std::string& id) {
    constexpr std::string_view prefix = "local-";
    if (!id.starts_with(prefix))
        return 0;
    std::uint64_t serial = 0;
    const char* end = id.data() + id.size();
    // Reading must stop exactly at the end of the text: "local-12" gives 12, while "local-12x", a
    // bare "local-" and a number too large for 64 bits give 0.
    const auto [at, error] = std::from_chars(id.data() + prefix.size(), end, serial);
    return error == std::errc() && at == end ? serial : 0;
}

}  // namespace

std::string_view display_name(InFocusDisplay display) {
    switch (display) {
        case InFocusDisplay::None:
            return "None";
        case InFocusDisplay::InAppAlert:
            return "InAppAlert";
        case InFocusDisplay::Notification:
            return "Notification";
    }
    return "None";
}

PushService::Builder& PushService::Builder::handle_notification_received(
    NotificationReceivedHandler handler) {
    received_ = std::move(handler);
    return *this;
}

PushService::Builder& PushService::Builder::handle_notification_opened(
    NotificationOpenedHandler handler) {
    opened_ = std::move(handler);
    return *this;
}

PushService::Builder& PushService::Builder::in_focus_displaying(InFocusDisplay display) {
    display_ = display;
    return *this;
}

// The choices collected by the builder reach the service only here. The handlers are moved out, so
// a builder is good for one call. Setting initialized_ lets posts pass check and lets end_of_frame
// start delivering.
void PushService::Builder::end_init() {
    PushService& s = *service_;
    s.app_id_ = app_id_;
    s.received_ = std::move(received_);
    s.opened_ = std::move(opened_);
    s.display_ = display_;
    s.initialized_ = true;
}

// start_ reads options_, so options_ must stay declared before it in the class. Without a given
// start time the clock begins at the system time.
PushService::PushService(engine::Engine& engine, std::filesystem::path log_file, Options options)
    : engine_(engine),
      log_file_(std::move(log_file)),
      options_(std::move(options)),
      start_(options_.start.value_or(std::chrono::system_clock::now())) {
    restore();
}

// Rebuilds the schedule from the log in two steps: collect the posted notifications and the
// received identifiers, then keep those posted but never received. Lines for opened or refused
// notifications change nothing.
void PushService::restore() {
    const auto lines = load_state_lines(log_file_, "push service", check_log_line);
    if (!lines)
        return;
    std::vector<Scheduled> posted;
    std::set<std::string, std::less<>> delivered;
    for (const json& line : *lines) {
        const std::string event = line.at("event").get<std::string>();
        if (event == "posted") {
            const json& n = line.at("notification");
            std::string id = line.at("id").get<std::string>();
            // Numbering continues after the highest one found, so new identifiers do not repeat
            // old ones: a log with "local-3" and "local-7" makes the next post "local-8".
            posted_ = std::max(posted_, serial_of(id));
            // Without a send time the notification was due when it was posted, so the time of the
            // log line stands in.
            const auto due =
                n.contains("send_after") ? time_at(n, "send_after") : time_at(line, "time");
            posted.push_back(Scheduled{due, notification_of(std::move(id), n)});
        } else if (event == "received") {
            delivered.insert(line.at("id").get<std::string>());
        }
    }
    for (Scheduled& s : posted) {
        if (!delivered.contains(s.notification.payload.notificationID))
            scheduled_.push_back(std::move(s));
    }
}

// The clock is the start time plus the engine's unscaled seconds, not the system clock: a start of
// 12:00:00 and 90.5 seconds give 12:01:30.5. Due times and log times both use it.
std::chrono::system_clock::time_point PushService::now() const {
    const auto elapsed = std::chrono::duration<double>(engine_.time().unscaled_time);
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

void PushService::id_available(IdsAvailableCallback callback) {
    std::optional<std::string> token;
    // An unregistered player still gets the user identifier, but with an empty token.
    if (options_.registered)
        token = "local-token-" + options_.user_id;
    answer([callback = std::move(callback), user = options_.user_id, token] {
        if (callback)
            callback(user, token);
    });
}

// Returns every problem found, or an empty list when the notification can be posted. The first two
// tests return alone; the later ones gather their errors, so one answer can report several.
// post_notification and notification_of read fields without checking again, so loosening a test
// here affects them.
std::vector<std::string> PushService::check(const json& notification) const {
    std::vector<std::string> errors;
    if (!initialized_)
        return {"the push service is not initialised"};
    if (!notification.is_object())
        return {"the notification is not a JSON object"};
    for (const auto& [key, value] : notification.items()) {
        if (key != "contents" && key != "headings" && key != "include_player_ids" &&
            key != "send_after" && key != "data")
            errors.push_back("unknown key \"" + key + "\"");
    }
    const auto contents = notification.find("contents");
    if (contents == notification.end() || !is_text_table(*contents))
        errors.emplace_back("\"contents\" must map languages to texts");
    const auto headings = notification.find("headings");
    if (headings != notification.end() && !is_text_table(*headings))
        errors.emplace_back("\"headings\" must map languages to texts");
    const auto players = notification.find("include_player_ids");
    if (players == notification.end() || !players->is_array() || players->empty()) {
        errors.emplace_back("\"include_player_ids\" must list player identifiers");
    } else {
        for (const json& id : *players) {
            // Only this service's own user is known, so a single other identifier refuses the
            // whole notification. The type test comes first because get would throw on a value
            // that is not a string.
            if (!id.is_string() || id.get<std::string>() != options_.user_id)
                errors.push_back("\"include_player_ids\" names an unknown player: " + id.dump());
        }
    }
    const auto send_after = notification.find("send_after");
    if (send_after != notification.end() &&
        (!send_after->is_string() || !parse_send_time(send_after->get<std::string>())))
        errors.push_back("\"send_after\" is not a send time: " + send_after->dump());
    const auto data = notification.find("data");
    if (data != notification.end() && !data->is_object())
        errors.emplace_back("\"data\" must be an object");
    return errors;
}

// Neither callback runs inside this call; both wait for end_of_frame. A refused notification is
// logged but uses up no number.
void PushService::post_notification(const json& notification, PostCallback on_success,
                                    PostCallback on_failure) {
    const std::vector<std::string> errors = check(notification);
    if (!errors.empty()) {
        const json answer_body = {{"errors", errors}};
        write_log({{"event", "refused"}, {"notification", notification}, {"errors", errors}});
        answer([on_failure = std::move(on_failure), answer_body] {
            if (on_failure)
                on_failure(answer_body);
        });
        return;
    }
    const std::string id = "local-" + std::to_string(++posted_);
    const auto send_after = notification.find("send_after");
    // The dereference relies on check having parsed the same text successfully.
    const auto due =
        send_after != notification.end() ? *parse_send_time(send_after->get<std::string>()) : now();
    scheduled_.push_back(Scheduled{due, notification_of(id, notification)});
    write_log({{"event", "posted"}, {"id", id}, {"notification", notification}});
    // Answers run before deliveries in end_of_frame, so on_success hears the identifier before the
    // received handler can see the notification, even when it is due at once. One recipient is
    // right because check admits only this user.
    answer([on_success = std::move(on_success), id] {
        if (on_success)
            on_success(json{{"id", id}, {"recipients", 1}});
    });
}

// Unlike the other callbacks, the opened handler runs at once, inside this call, after the entry
// is logged.
void PushService::open(const PushNotification& notification) {
    write_log({{"event", "opened"}, {"id", notification.payload.notificationID}});
    if (opened_)
        opened_(NotificationOpenedResult{notification});
}

void PushService::end_of_frame() {
    // Answers first, then deliveries; what a callback queues waits for a later frame.
    std::vector<std::function<void()>> answers = std::move(answers_);
    answers_.clear();
    for (auto& deliver : answers)
        deliver();
    // Notifications kept from an earlier run wait for the handlers.
    if (!initialized_)
        return;
    // Read once, so the whole batch is judged against the same moment.
    const auto time = now();
    // The stable sort keeps notifications with equal due times in the order they were scheduled.
    std::stable_sort(scheduled_.begin(), scheduled_.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
    // Finds the first entry still in the future; one due exactly now counts as due. With entries
    // for 10:00, 10:05 and 10:09 at 10:05, the first two are delivered.
    const auto due_end = std::find_if(scheduled_.begin(), scheduled_.end(),
                                      [time](const Scheduled& s) { return s.due > time; });
    std::vector<Scheduled> due(std::make_move_iterator(scheduled_.begin()),
                               std::make_move_iterator(due_end));
    // The batch leaves scheduled_ before any handler runs, so a handler may post again without
    // disturbing the loop; its new entry waits for a later frame.
    scheduled_.erase(scheduled_.begin(), due_end);
    for (Scheduled& s : due) {
        s.notification.displayType = display_;
        // Logged before the handler runs, so a run that ends inside the handler does not deliver
        // the notification again after a restart.
        write_log({{"event", "received"}, {"id", s.notification.payload.notificationID}});
        if (received_)
            received_(s.notification);
    }
}

void PushService::answer(std::function<void()> deliver) {
    answers_.push_back(std::move(deliver));
}

// Appends the entry as one line; dump without an indent escapes line breaks inside texts, which
// keeps one entry per line for restore. A failed write is reported to the engine log and does not
// stop the caller.
void PushService::write_log(const json& entry) {
    json line = entry;
    line["time"] = format_send_time(now());
    // A folder that cannot be made needs no handling of its own, since opening the file then fails
    // and is reported below.
    std::error_code ignored;
    if (log_file_.has_parent_path())
        std::filesystem::create_directories(log_file_.parent_path(), ignored);
    std::ofstream out(log_file_, std::ios::app);
    out << line.dump() << '\n';
    if (!out)
        engine::log("push service: cannot write the notification log " + log_file_.string());
}

// Never returns a null service: a program that added none gets std::logic_error.
PushService& push_service(engine::Engine& engine) {
    PushService* service = engine.system<PushService>();
    if (service == nullptr)
        throw std::logic_error("no push service: the program must add a PushService system");
    return *service;
}

}  // namespace kw::sdk
