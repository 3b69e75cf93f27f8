/*
 * Loads and saves the small state files of services so that neither a crash nor a damaged file
 * stops the program from starting. Both loaders read, parse and validate within one pass, collect
 * the first failure as a reason, and only then rename the bad file out of the way and log it.
 * Saving goes the other way round: the bytes reach a temporary file and the disk before the real
 * name is touched. Nothing is kept between calls, so the file on disk is the only shared state.
 */
#include "platform/sdk/state_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/set_aside.hpp"

namespace kw::sdk {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The error number comes in as an argument because later calls, such as the cleanup in
// write_file_atomically, may overwrite errno before the message is built.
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
        // Forgotten before the close, so the destructor does not close the same number again, even
        // when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// One write may take fewer bytes than asked, so the loop goes on from where it stopped: if 6 of 10
// bytes are taken, the next call starts at offset 6 with 4 left. A call interrupted by a signal
// before writing anything is repeated; other errors throw.
void write_all(int fd, std::string_view bytes, const fs::path& file) {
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

void set_state_file_aside(const fs::path& file, std::string_view service,
                          const std::string& reason) {
    const fs::path moved = engine::set_aside(file, std::chrono::system_clock::now());
    engine::log(std::string(service) + ": state file " + file.string() + " is not valid (" +
                reason + "); moved to " + moved.string() + ", starting afresh");
}

}  // namespace

std::optional<json> load_state_json(const fs::path& file, std::string_view service,
                                    const std::function<void(const json&)>& validate) {
    std::error_code ignored;
    // The link itself is looked at, not its target, so a dangling link counts as an existing file
    // and is set aside as unreadable instead of passing for a missing one.
    if (!fs::exists(fs::symlink_status(file, ignored)))
        return std::nullopt;
    std::string reason;
    {
        // The stream lives only in this block, so the file is closed before it is renamed below.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream bytes;
            bytes << in.rdbuf();
            try {
                json doc = json::parse(bytes.str());
                // Parse errors, wrong-type accesses inside validate and its std::invalid_argument
                // all lead to setting the file aside. Other exceptions pass to the caller and
                // leave the file where it is.
                validate(doc);
                return doc;
            } catch (const json::exception& e) {
                reason = e.what();
            } catch (const std::invalid_argument& e) {
                reason = e.what();
            }
        } else {
            reason = "cannot be read";
        }
    }
    set_state_file_aside(file, service, reason);
    return std::nullopt;
}

std::optional<std::vector<json>> load_state_lines(
    const fs::path& file, std::string_view service,
    const std::function<void(const json&)>& validate) {
    std::error_code ignored;
    if (!fs::exists(fs::symlink_status(file, ignored)))
        return std::vector<json>{};
    std::string reason;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::vector<json> lines;
            std::size_t number = 0;
            for (std::string text; reason.empty() && std::getline(in, text);) {
                ++number;
                if (text.find_first_not_of(" \t\r") == std::string::npos)
                    continue;
                try {
                    json line = json::parse(text);
                    validate(line);
                    lines.push_back(std::move(line));
                } catch (const json::exception& e) {
                    reason = "line " + std::to_string(number) + ": " + e.what();
                } catch (const std::invalid_argument& e) {
                    reason = "line " + std::to_string(number) + ": " + e.what();
                }
            }
            // getline ends the loop both at the end of the file and on a read error; without this
            // check a half-read file would pass for a complete, shorter one.
            if (reason.empty() && in.bad())
                reason = "cannot be read";
            if (reason.empty())
                return lines;
        } else {
            reason = "cannot be read";
        }
    }
    set_state_file_aside(file, service, reason);
    return std::nullopt;
}

void write_file_atomically(const fs::path& file, std::string_view bytes) {
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
            throw std::runtime_error("Cannot save " + file.string() + ": " + error.message());
    }
    // Beside the target, hence on the same file system, which rename needs to replace the file in
    // one step. A leftover from an earlier crash is emptied by O_TRUNC.
    const fs::path temp = file.string() + ".tmp";
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        fail("open " + temp.string(), file, errno);
    try {
        write_all(fd.get(), bytes, file);
        // Must come before the rename: otherwise the new name could reach the disk ahead of its
        // contents, and a crash would leave an empty or partial file.
        if (::fsync(fd.get()) != 0)
            fail("fsync", file, errno);
        if (!fd.close())
            fail("close", file, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        // Saved first, since unlink may change errno.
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
