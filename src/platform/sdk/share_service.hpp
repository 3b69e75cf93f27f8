#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"

namespace kw::sdk {

// Stand-in for the native share sheet and the system's web-link handler, an engine system.
// With a window (SDL's video started): links open with the desktop's URL handler, `xdg-open`
// started directly (never through a shell), and sharing copies the title and the link to the
// clipboard. Headless: each is a log line only.
class ShareService : public engine::System {
public:
    // Opens an http or https address. Anything else (another scheme, spaces or control
    // characters) is refused with a log line: the address is configuration, but it goes to
    // another program. True when the URL handler was started with the address (headless: it
    // went to the log), false with a log line when it was refused or the handler could not be
    // started, so the caller can tell the player. A handler that ends in failure later is
    // logged at the end of the frame that sees it and reported to `on_handler_failed`.
    [[nodiscard]] bool open_url(std::string_view url);
    // Called with the address whose URL handler ended in failure; empty for none.
    std::function<void(const std::string& url)> on_handler_failed;
    // Hands `title` and the http(s) `link` to the share sheet; a log line says what was shared.
    // True when they reached it (the clipboard; headless: the log), false as for open_url.
    [[nodiscard]] bool share(std::string_view title, std::string_view link);
    // Hands `title` and a plain message `text` to the share sheet; nothing is opened.
    void share_text(std::string_view title, std::string_view text);

    // SDL's video is running: there is a desktop to hand links to.
    static bool desktop();
    // The last address opened or shared, empty before any.
    const std::string& last_link() const { return last_link_; }

    // URL handlers started and not yet seen to end.
    std::size_t running_handlers() const { return handlers_.size(); }
    // Collects the URL handlers that have ended.
    void end_of_frame() override;

private:
    struct Handler {
        int pid;
        std::string url;
    };
    bool hand_over(const std::string& text);
    bool start_handler(const std::string& url);

    std::string last_link_;
    std::vector<Handler> handlers_;
};

// An address that open_url and share accept.
bool is_web_link(std::string_view url);

// The share service of the engine. Throws std::logic_error when the program set up none.
ShareService& share_service(engine::Engine& engine);

}  // namespace kw::sdk
