#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kw::engine {

// At most `limit` bytes of `text` (cut at a character boundary) with "..." and the full size
// when it was longer: what error lines show of a value that may be megabytes long.
std::string excerpt(std::string_view text, std::size_t limit = 60);

// A scene or prefab file that cannot be loaded. what() is one line:
// "<file>: <object path>: <field>: <message>" (parts that do not apply are left out). Values
// quoted in the message ('...') and over-long parts are cut to excerpts.
class SceneError : public std::runtime_error {
public:
    SceneError(const std::string& file, const std::string& object_path, const std::string& field,
               const std::string& message)
        : std::runtime_error(compose(file, object_path, field, message)) {}

private:
    static std::string compose(const std::string& file, const std::string& object_path,
                               const std::string& field, const std::string& message);
};

}  // namespace kw::engine
