#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kw::engine {

// Plain text lines with no levels. Lines go to one stream (standard error unless set) and to
// every live LogCapture. Single-threaded like the rest of the engine.
class Log {
public:
    static void write(std::string_view line);
    // The stream that receives every line; nullptr silences it. It must outlive its use.
    static void set_stream(std::ostream* stream);
    static std::ostream* stream();
};

inline void log(std::string_view line) {
    Log::write(line);
}

// Collects every line written while it lives (tests, the headless summary).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    // How many lines equal `line` exactly.
    int count(std::string_view line) const;
    void clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<std::string> lines_;
};

}  // namespace kw::engine
