/*
 * Web links are checked first, then either passed to a spawned program or turned into text for the
 * clipboard, with the log standing in for both when SDL video is not running. A spawned program
 * outlives the call that started it: its process id waits in a list that end_of_frame polls, so
 * that call has to run regularly for ended children to be reaped and late failures reported.
 */
#include "platform/sdk/share_service.hpp"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/engine/core/log.hpp"

extern "C" char** environ;

namespace kw::sdk {

bool is_web_link(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    return scheme && clean && url.find("://") + 3 < url.size();
}

bool ShareService::desktop() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool ShareService::open_url(std::string_view url) {
    if (!is_web_link(url)) {
        engine::log("share: refused to open \"" + std::string(url) + "\": not a web address");
        return false;
    }
    last_link_ = url;
    // Without a desktop the && skips the spawn, so the call succeeds with a log line alone. A
    // failed start has already been logged by start_handler.
    if (desktop() && !start_handler(last_link_))
        return false;
    engine::log("share: opening " + last_link_);
    return true;
}

bool ShareService::start_handler(const std::string& url) {
    // posix_spawnp reports a program that cannot be started, which a fork and exec cannot.
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies.
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not through errno, so strerror gets that value.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::log("share: cannot open " + url + ": cannot start " + program + ": " +
                    std::strerror(error));
        return false;
    }
    handlers_.push_back({pid, url});
    return true;
}

void ShareService::end_of_frame() {
    std::erase_if(handlers_, [this](const Handler& h) {
        int status = 0;
        // WNOHANG keeps the frame from blocking; 0 means the child is still running and stays in
        // the list.
        const pid_t done = ::waitpid(h.pid, &status, WNOHANG);
        if (done == 0)
            return false;
        // One reaped elsewhere (SIGCHLD ignored) leaves nothing to report.
        if (done != h.pid || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return true;
        engine::log("share: cannot open " + h.url + ": the URL handler failed (" +
                    (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                       : "signal " + std::to_string(WTERMSIG(status))) +
                    ")");
        // This runs while erase_if walks handlers_, so the callback must not start another
        // handler.
        if (on_handler_failed)
            on_handler_failed(h.url);
        return true;
    });
}

bool ShareService::share(std::string_view title, std::string_view link) {
    if (!is_web_link(link)) {
        engine::log("share: refused to share \"" + std::string(link) + "\": not a web address");
        return false;
    }
    last_link_ = link;
    return hand_over(std::string(title) + " " + last_link_);
}

void ShareService::share_text(std::string_view title, std::string_view text) {
    // The result is dropped, so a clipboard failure shows only in the log; last_link_ keeps its
    // value.
    hand_over(std::string(title) + " " + std::string(text));
}

bool ShareService::hand_over(const std::string& text) {
    if (!desktop()) {
        engine::log("share: " + text);
        return true;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log("share: cannot copy to the clipboard: " + std::string(SDL_GetError()));
        return false;
    }
    engine::log("share: copied to the clipboard: " + text);
    return true;
}

ShareService& share_service(engine::Engine& engine) {
    ShareService* service = engine.system<ShareService>();
    if (service == nullptr)
        throw std::logic_error("no share service: the program must add a ShareService system");
    return *service;
}

}  // namespace kw::sdk
