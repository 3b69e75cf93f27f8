#include "platform/engine/core/scene_error.hpp"

#include <string_view>

namespace kw::engine {
namespace {

constexpr std::size_t kPartLimit = 200;
constexpr std::size_t kQuotedLimit = 60;

// At most `limit` bytes of `text` (cut at a character boundary) with "..." and the full size
// when it was longer: what error lines show of a value that may be megabytes long.
std::string excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    std::size_t cut = limit;
    // Steps back over UTF-8 continuation bytes so that no character is split: when a two-byte
    // character fills bytes 59 and 60, a limit of 60 cuts at 59.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Cuts quoted spans ('...') longer than the limit; the quotes stay.
std::string shorten_quoted(std::string_view message) {
    std::string out;
    std::size_t at = 0;
    while (at < message.size()) {
        const auto open = message.find('\'', at);
        const auto close = open == std::string_view::npos ? open : message.find('\'', open + 1);
        // No closing quote is left, so the rest is copied unshortened; `compose` still caps the
        // whole message.
        if (close == std::string_view::npos) {
            out += message.substr(at);
            break;
        }
        out += message.substr(at, open + 1 - at);
        out += excerpt(message.substr(open + 1, close - open - 1), kQuotedLimit);
        out += '\'';
        at = close + 1;
    }
    return out;
}

}  // namespace

std::string SceneError::compose(const std::string& file, const std::string& object_path,
                                const std::string& field, const std::string& message) {
    std::string line = excerpt(file, kPartLimit);
    for (const std::string* part : {&object_path, &field}) {
        // Empty parts are left out together with their separator.
        if (!part->empty())
            line += ": " + excerpt(*part, kPartLimit);
    }
    return line + ": " + excerpt(shorten_quoted(message), 2 * kPartLimit);
}

}  // namespace kw::engine
