#pragma once

#include <stdexcept>
#include <string>

namespace kw::engine {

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
