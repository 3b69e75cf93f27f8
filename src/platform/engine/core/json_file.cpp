/*
 * Reads a whole file into memory and parses it as JSON, turning the failures it checks for into
 * SceneError. While the parser runs, its callback feeds a stack with one frame per open container.
 * When a number overflows or nesting goes too deep, that stack is turned into an object path and a
 * field name; syntax errors get a line and column computed from the byte offset instead. The stack
 * mirrors the parser only if each start event is matched by its end event.
 */
#include "platform/engine/core/json_file.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {
namespace {

// "line L, column C" of a byte offset, for syntax errors people can find.
std::string position_of(const std::string& text, std::size_t byte) {
    // Both counts start at 1, and columns count bytes, so a multi-byte UTF-8 character advances
    // the column by more than one.
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the parser is, as the scene reader would name it: the object path of the entries it is
// inside and the field (component "Type.field", index steps as "[i]").
class Whereabouts {
public:
    explicit Whereabouts(JsonFileKind kind) : kind_(kind) {}

    // Parser callback; throws SceneError past the depth limit.
    void track(const std::string& file, nlohmann::json::parse_event_t event,
               const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // Checked before the push, so 256 open containers pass and opening the next one
                // throws, with describe() still naming the place that would hold it.
                if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
                    const auto [path, field] = describe();
                    throw SceneError(
                        file, path, field,
                        "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                }
                frames_.push_back(Frame{event == Event::array_start, 0, {}, {}, {}});
                break;
            case Event::key:
                frames_.back().key = parsed.get<std::string>();
                break;
            case Event::value:
                // A document that is a single bare value has no open container, hence the empty
                // check.
                if (!frames_.empty()) {
                    Frame& top = frames_.back();
                    if (top.array) {
                        // The index counts finished elements, so it is also the position of the
                        // element being read: after two values it is 2.
                        ++top.index;
                    } else if (parsed.is_string() && (top.key == "name" || top.key == "type")) {
                        (top.key == "name" ? top.name : top.type) = parsed.get<std::string>();
                    }
                }
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                // A closed container is itself one finished element of an array around it.
                if (!frames_.empty() && frames_.back().array)
                    ++frames_.back().index;
                break;
        }
    }

    // (object path, field) of the value being read.
    std::pair<std::string, std::string> describe() const {
        // Walks from the root inwards. With a Scene holding object "Door" with a component of type
        // "Light" whose "range" overflows, the object entry sets path "Door", the component sets
        // field "Light" and its key extends that to "Light.range". An overflow in the third number
        // of "size" under "settings" gives "settings.size[2]".
        std::string path;
        std::string field;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const Role role = role_of(i);
            if (role == Role::Entry) {
                // The name is known only if it came earlier in the text than the failing value;
                // until then a placeholder stands in. Clearing the field drops whatever belonged
                // to the outer entry.
                path += (path.empty() ? "" : "/") + (f.name.empty() ? "(object)" : f.name);
                field.clear();
            } else if (role == Role::Component) {
                field = f.type.empty() ? "(component)" : f.type;
            }
            if (f.array) {
                if (role != Role::List)
                    field += "[" + std::to_string(f.index) + "]";
            } else if (!f.key.empty() && !holds_list(f.key)) {
                field += (field.empty() ? "" : ".") + f.key;
            }
        }
        return {path, field};
    }

private:
    // One open container. The index matters for arrays; the key, name and type for objects.
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
        std::string name;
        std::string type;
    };
    // List is an array under one of the keys in holds_list(), Entry a scene object and Component
    // an element of a "components" list.
    enum class Role { Other, List, Entry, Component };

    static bool holds_list(const std::string& key) {
        return key == "objects" || key == "children" || key == "components";
    }
    Role role_of(std::size_t i) const {
        if (i == 0)
            return kind_ == JsonFileKind::Object && !frames_[0].array ? Role::Entry : Role::Other;
        const Frame& parent = frames_[i - 1];
        if (frames_[i].array)
            return !parent.array && holds_list(parent.key) ? Role::List : Role::Other;
        if (!parent.array || i < 2 || role_of(i - 1) != Role::List)
            return Role::Other;
        // The frame directly outside is the list, so the one before it is the object that owns the
        // list, and its current key tells the two kinds apart.
        return frames_[i - 2].key == "components" ? Role::Component : Role::Entry;
    }

    JsonFileKind kind_;
    std::vector<Frame> frames_;
};

// The text the parser quoted in its message ("number overflow parsing '1e309'").
std::string quoted_token(const std::string& message) {
    const auto open = message.find('\'');
    const auto close = message.rfind('\'');
    // A lone quote makes both searches land on the same spot and is treated as no token.
    if (open == std::string::npos || close <= open)
        return {};
    return message.substr(open + 1, close - open - 1);
}

}  // namespace

std::string read_json_text(const std::filesystem::path& file) {
    const std::string label = file.string();
    std::error_code ec;
    // The error_code overload does not throw on a failed lookup, so a missing file reaches the
    // SceneError below.
    const auto status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status))
        throw SceneError(label, "", "", "is a folder, not a file");
    // Binary mode avoids newline translation, so byte offsets match the file.
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(status))
        throw SceneError(label, "", "", "cannot open the file");
    std::stringstream buffer;
    // An empty file sets the fail bit on buffer, not the bad bit on in, so it returns empty text
    // and fails later as a syntax error.
    buffer << in.rdbuf();
    if (in.bad())
        throw SceneError(label, "", "", "cannot read the file");
    return std::move(buffer).str();
}

nlohmann::json parse_json_text(const std::string& text, const std::filesystem::path& file,
                               JsonFileKind kind) {
    const std::string label = file.string();
    // Declared outside the try block so that its stack is still there for the out_of_range
    // handler.
    Whereabouts where(kind);
    try {
        return nlohmann::json::parse(
            text, [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                where.track(label, event, parsed);
                return true;
            });
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(label, "", "",
                         "syntax error at " + position_of(text, e.byte == 0 ? 0 : e.byte - 1));
    } catch (const nlohmann::json::out_of_range& e) {
        const auto [path, field] = where.describe();
        throw SceneError(label, path, field,
                         "number out of range '" + quoted_token(e.what()) + "'");
    }
}

nlohmann::json read_json_file(const std::filesystem::path& file, JsonFileKind kind) {
    return parse_json_text(read_json_text(file), file, kind);
}

}  // namespace kw::engine
