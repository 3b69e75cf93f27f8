/*
 * Stores handlers in order of addition and raises from a snapshot of their tokens, so handlers may
 * add or remove others during the call.
 */
#include "platform/sdk/claim_event.hpp"

#include <algorithm>

namespace kw::sdk {

ClaimEvent::Token ClaimEvent::add(Handler handler) {
    const Token token = next_++;
    handlers_.push_back({token, std::move(handler)});
    return token;
}

void ClaimEvent::remove(Token token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
}

void ClaimEvent::raise(int index) {
    // A handler added during this raise is absent from the snapshot and first runs on the next
    // one.
    std::vector<Token> tokens;
    tokens.reserve(handlers_.size());
    for (const Entry& e : handlers_)
        tokens.push_back(e.token);
    for (const Token token : tokens) {
        // Searched again for each token, since an earlier handler may have changed the vector.
        const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                     [token](const Entry& e) { return e.token == token; });
        if (it == handlers_.end())
            continue;
        // A copy: the handler may remove itself while it runs.
        const Handler handler = it->handler;
        handler(index);
    }
}

}  // namespace kw::sdk
