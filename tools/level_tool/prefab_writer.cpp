/*
 * Builds the prefab's JSON text by appending to one string. write_prefab starts the recursion at
 * the root, and write puts down an object's own fields before calling itself for the children, so
 * the text follows the tree depth first. Coordinates, sizes and colours all go through number,
 * which settles their spelling.
 */
#include "level_tool/prefab_writer.hpp"

#include <cmath>
#include <cstdio>

#include "state/scene_layers.hpp"

namespace kw::level_tool {
namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // Stops at the decimal point at the latest, so 100.00 becomes 100 and not 1; 1.50 becomes 1.5.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // A tiny negative such as -0.001 has shrunk to -0 by here.
    return s == "-0" ? "0" : s;
}

std::string vec(double a, double b, double c) {
    return "[" + number(a) + ", " + number(b) + ", " + number(c) + "]";
}

// Names are the generator's own (letters, digits, spaces, dashes): nothing to escape.
void write(const Node& node, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    out += indent + "{\"name\": \"" + node.name + "\"";
    if (node.box)
        out += ", \"layer\": " + std::to_string(state::layers::kScenery);
    // Tested before rounding: an x of 0.001 alone still writes [0, 0, 0].
    if (node.position.x != 0 || node.position.y != 0 || node.position.z != 0)
        out += ", \"position\": " + vec(node.position.x, node.position.y, node.position.z);
    if (node.box) {
        const Box& box = *node.box;
        const std::string size = vec(box.size.x, box.size.y, box.size.z);
        out += ", \"components\": [{\"type\": \"BoxCollider\", \"size\": " + size +
               ", \"navigation\": \"" +
               (box.navigation == NavRole::walkable ? "Walkable" : "Obstacle") +
               "\"}, {\"type\": \"MeshRenderer\", \"shape\": \"Box\", \"size\": " + size +
               ", \"color\": [" + number(box.color.r) + ", " + number(box.color.g) + ", " +
               number(box.color.b) + ", 1]" +
               (box.material.empty() ? "" : ", \"materials\": \"" + box.material + "\"") + "}]";
    }
    if (!node.children.empty()) {
        out += ", \"children\": [\n";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            write(node.children[i], depth + 1, out);
            // JSON allows no comma after the last child.
            out += i + 1 < node.children.size() ? ",\n" : "\n";
        }
        out += indent + "]";
    }
    out += "}";
}

}  // namespace

std::string write_prefab(const Node& root) {
    std::string out;
    write(root, 0, out);
    out += "\n";
    return out;
}

}  // namespace kw::level_tool
