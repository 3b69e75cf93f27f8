#include "platform/sdk/games_service_state.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/set_aside.hpp"

namespace kw::sdk {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

[[noreturn]] void bad(const std::string& what) {
    throw std::invalid_argument(what);
}

const json& member_object(const json& doc, const char* key) {
    static const json empty = json::object();
    const auto it = doc.find(key);
    if (it == doc.end())
        return empty;
    if (!it->is_object())
        bad(std::string("\"") + key + "\" is not an object");
    return *it;
}

[[noreturn]] void fail(const std::string& what, const fs::path& file, int error) {
    throw std::runtime_error("Cannot save " + file.string() + ": " + what + ": " +
                             std::strerror(error));
}

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

void write_all(int fd, const std::string& bytes, const fs::path& file) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write", file, errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

json state_to_json(const GamesServiceState& state) {
    json achievements = json::object();
    for (const auto& [id, record] : state.achievements)
        achievements[id] = {{"progress", record.progress}, {"steps", record.steps}};
    json boards = json::object();
    for (const auto& [id, score] : state.best_scores)
        boards[id] = score;
    return {{"achievements", achievements}, {"leaderboards", boards}};
}

GamesServiceState state_from_json(const json& doc) {
    if (!doc.is_object())
        bad("the state is not a JSON object");
    GamesServiceState state;
    for (const auto& [id, entry] : member_object(doc, "achievements").items()) {
        if (!entry.is_object())
            bad("achievement \"" + id + "\" is not an object");
        AchievementRecord record;
        const auto progress = entry.find("progress");
        if (progress != entry.end()) {
            if (!progress->is_number() || !std::isfinite(progress->get<double>()) ||
                progress->get<double>() < 0.0 || progress->get<double>() > 100.0)
                bad("achievement \"" + id + "\" has no progress in 0..100");
            record.progress = progress->get<double>();
        }
        const auto steps = entry.find("steps");
        if (steps != entry.end()) {
            if (!steps->is_number_integer() || steps->get<std::int64_t>() < 0)
                bad("achievement \"" + id + "\" has no step count >= 0");
            record.steps = steps->get<std::int64_t>();
        }
        state.achievements.emplace(id, record);
    }
    for (const auto& [id, score] : member_object(doc, "leaderboards").items()) {
        if (!score.is_number_integer())
            bad("leaderboard \"" + id + "\" has no integer score");
        state.best_scores.emplace(id, score.get<std::int64_t>());
    }
    return state;
}

GamesServiceState load_state_file(const fs::path& file) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(file, ignored)))
        return {};
    std::string reason;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream bytes;
            bytes << in.rdbuf();
            try {
                return state_from_json(json::parse(bytes.str()));
            } catch (const json::exception& e) {
                reason = e.what();
            } catch (const std::invalid_argument& e) {
                reason = e.what();
            }
        } else {
            reason = "cannot be read";
        }
    }
    const fs::path moved = engine::set_aside(file, std::chrono::system_clock::now());
    engine::log("games service: state file " + file.string() + " is not valid (" + reason +
                "); moved to " + moved.string() + ", starting afresh");
    return {};
}

void save_state_file(const fs::path& file, const GamesServiceState& state) {
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            throw std::runtime_error("Cannot save " + file.string() + ": " + error.message());
    }
    const fs::path temp = file.string() + ".tmp";
    const std::string bytes = state_to_json(state).dump(2) + "\n";
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        fail("open " + temp.string(), file, errno);
    try {
        write_all(fd.get(), bytes, file);
        if (::fsync(fd.get()) != 0)
            fail("fsync", file, errno);
        if (!fd.close())
            fail("close", file, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        fail("rename", file, error);
    }
    // The rename itself lasts only once the folder is on disk too.
    FileDescriptor dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

}  // namespace kw::sdk
