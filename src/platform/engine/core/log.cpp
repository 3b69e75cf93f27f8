/*
 * Sends each line to an optional stream and to a list of registered captures, which add themselves
 * on construction and leave on destruction.
 */
#include "platform/engine/core/log.hpp"

#include <algorithm>
#include <iostream>

namespace kw::engine {
namespace {

std::ostream* g_stream = &std::cerr;
// Built on first use, so it is ready whenever the first capture registers.
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}

}  // namespace

void Log::write(std::string_view line) {
    if (g_stream != nullptr) {
        *g_stream << line << '\n';
        // Flushed per line so that output survives a crash.
        g_stream->flush();
    }
    for (LogCapture* capture : captures())
        capture->lines_.emplace_back(line);
}

void Log::set_stream(std::ostream* stream) {
    g_stream = stream;
}
std::ostream* Log::stream() {
    return g_stream;
}

LogCapture::LogCapture() {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    std::erase(captures(), this);
}

// Matches whole lines, not substrings.
bool LogCapture::contains(std::string_view line) const {
    return count(line) > 0;
}

int LogCapture::count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace kw::engine
