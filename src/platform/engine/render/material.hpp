#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kw::engine {

// Drawing settings shared by every renderer that holds it: a change (colour, render queue) is
// seen by all of them.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    int render_queue = 2000;  // lower draws first; sky 1000, opaque 2000, transparent 3000
    std::string shader = "Standard";
};

using MaterialRef = std::shared_ptr<Material>;

// The materials of a scene by name.
class MaterialLibrary {
public:
    // The material of that name, or null.
    MaterialRef find(std::string_view name) const;
    // Adds `material` under its name; one already there is replaced in the library, renderers
    // holding it keep it.
    MaterialRef add(Material material);
    std::vector<std::string> names() const;
    std::size_t size() const { return materials_.size(); }

private:
    std::map<std::string, MaterialRef, std::less<>> materials_;
};

}  // namespace kw::engine
