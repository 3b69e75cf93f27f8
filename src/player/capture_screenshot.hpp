#pragma once

#include <string>

#include "platform/engine/core/component.hpp"

namespace kw::player {

// Resolution multiplier of a capture.
enum class SCQuality { LOW = 1, MEDIUM = 2, GOOD = 3, HIGH = 4, FANTASTIC = 5 };

// Writes numbered screenshots "<path>/<fileName>-<n>.png" when the Screenshot action (K) goes down
// (scene type "CaptureScreenshot"). A relative path lands in the engine's data folder. Numbers
// whose file already exists are skipped; nothing is remembered between runs.
class CaptureScreenshot : public engine::Component {
public:
    SCQuality quality = SCQuality::LOW;
    std::string path;                     // folder; "Assets/Screenshots" when empty at start
    std::string fileName = "Screenshot";  // base name; anything from its last '.' is cut at start

    // Next number to try.
    int file_no() const { return fileNo; }

    // Registers the scene type "CaptureScreenshot": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    std::string file_for(int number) const;

    int fileNo = 0;
};

}  // namespace kw::player
