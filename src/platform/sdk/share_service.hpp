#pragma once

#include <string>
#include <string_view>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"

namespace kw::sdk {

// Stand-in for the native share sheet and the system's web-link handler, an engine system.
// With a window (SDL's video started): links open with the desktop's URL handler through SDL
// (never a shell) and sharing copies the title and the link to the clipboard. Headless: each is
// a log line only.
class ShareService : public engine::System {
public:
    // Opens an http or https address. Anything else (another scheme, spaces or control
    // characters) is refused with a log line: the address is configuration, but it goes to
    // another program. True when the address went to the URL handler (headless: to the log),
    // false when it was refused or the handler failed, so the caller can tell the player.
    [[nodiscard]] bool open_url(std::string_view url);
    // Hands `title` and the http(s) `link` to the share sheet; a log line says what was shared.
    // True when they reached it (the clipboard; headless: the log), false as for open_url.
    [[nodiscard]] bool share(std::string_view title, std::string_view link);
    // Hands `title` and a plain message `text` to the share sheet; nothing is opened.
    void share_text(std::string_view title, std::string_view text);

    // SDL's video is running: there is a desktop to hand links to.
    static bool desktop();
    // The last address opened or shared, empty before any.
    const std::string& last_link() const { return last_link_; }

private:
    bool hand_over(const std::string& text);

    std::string last_link_;
};

// An address that open_url and share accept.
bool is_web_link(std::string_view url);

// The share service of the engine. Throws std::logic_error when the program set up none.
ShareService& share_service(engine::Engine& engine);

}  // namespace kw::sdk
