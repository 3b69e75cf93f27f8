#pragma once

#include <stdexcept>
#include <string>

namespace kw::engine {

// A scene or prefab file that cannot be loaded. what() is one line:
// "<file>: <object path>: <field>: <message>" (parts that do not apply are left out).
class SceneError : public std::runtime_error {
public:
    SceneError(const std::string& file, const std::string& object_path, const std::string& field,
               const std::string& message)
        : std::runtime_error(compose(file, object_path, field, message)) {}

private:
    static std::string compose(const std::string& file, const std::string& object_path,
                               const std::string& field, const std::string& message) {
        std::string line = file;
        for (const std::string* part : {&object_path, &field}) {
            if (!part->empty())
                line += ": " + *part;
        }
        return line + ": " + message;
    }
};

}  // namespace kw::engine
