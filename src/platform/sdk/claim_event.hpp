#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kw::sdk {

// A process-wide event carrying the index of a claimed reward. Handlers run in the order they
// were added; one removed while the event is raised is not called after that.
class ClaimEvent {
public:
    using Handler = std::function<void(int index)>;
    using Token = std::uint64_t;

    // Never returns 0, so 0 can stand for "not subscribed".
    Token add(Handler handler);
    // Unknown or already removed tokens are ignored.
    void remove(Token token);
    void raise(int index);
    std::size_t size() const { return handlers_.size(); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token next_ = 1;
};

}  // namespace kw::sdk
