/*
 * Saves a numbered PNG each time the Screenshot action goes down. start() settles the folder and
 * base name that file_for() later joins with a number, and update() walks the numbers upward until
 * one has no file yet.
 */
#include "player/capture_screenshot.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/render_system.hpp"

namespace kw::player {

void CaptureScreenshot::start() {
    if (path.empty())
        path = "Assets/Screenshots";
    // Created up front, so update() can write without checking the folder again.
    if (!engine().files().folder_exists(path))
        engine().files().create_folder(path);
    // Only the last dot counts: "shot.v2.png" becomes "shot.v2".
    if (const auto dot = fileName.rfind('.'); dot != std::string::npos)
        fileName.erase(dot);
}

void CaptureScreenshot::update() {
    if (!engine().input().action_down(engine::Action::Screenshot))
        return;
    for (;;) {
        const std::string name = file_for(fileNo);
        const bool free = !engine().files().file_exists(name);
        if (free)
            engine::capture_screenshot(engine(), engine().files().data_path(name),
                                       static_cast<int>(quality));
        // Counted up for taken and free numbers alike, so the next press starts past both. With
        // files 0 and 1 present, the first press writes 2 and leaves fileNo at 3.
        ++fileNo;
        if (free)
            return;
    }
}

std::string CaptureScreenshot::file_for(int number) const {
    return path + "/" + fileName + "-" + std::to_string(number) + ".png";
}

void CaptureScreenshot::register_type(engine::TypeRegistry& types) {
    types.add<CaptureScreenshot>("CaptureScreenshot")
        .field("quality", &CaptureScreenshot::quality)
        .field("path", &CaptureScreenshot::path)
        .field("fileName", &CaptureScreenshot::fileName);
}

}  // namespace kw::player
