/*
 * Replaces a file's contents through a temporary file that is written, synced and then renamed
 * over the target, so a failure on the way leaves the old contents in place. Paths that exist but
 * are not regular files are opened and written directly instead. Both ways share
 * write_and_close(), whose errno value becomes the returned message.
 */
#include "platform/window/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace kw::window {
namespace {

// The error is passed in rather than read from errno, which building the message could change.
std::string failed(const std::string& what, const std::filesystem::path& file, int error) {
    return "cannot " + what + " " + file.string() + ": " + std::strerror(error);
}

// Writes every byte and closes `fd`; returns errno of the first step that failed, or 0.
int write_and_close(int fd, std::span<const unsigned char> bytes, bool sync) {
    int error = 0;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        // write() may take fewer bytes than asked, so the loop goes on from `done`; a call
        // interrupted by a signal is tried again.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    // A full disk may only show when the data goes out.
    if (error == 0 && sync && ::fsync(fd) != 0)
        error = errno;
    // Closed whatever happened before, but an earlier error is the one reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

}  // namespace

std::string replace_file(const std::filesystem::path& file, std::span<const unsigned char> bytes) {
    struct stat found {};
    const bool exists = ::stat(file.c_str(), &found) == 0;
    if (exists && !S_ISREG(found.st_mode)) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return failed("open", file, errno);
        // Not synced, because fsync() fails on pipes and many devices.
        const int error = write_and_close(fd, bytes, false);
        return error == 0 ? std::string() : failed("write", file, error);
    }
    std::error_code ec;
    // Through a link, the file it points to is the one replaced; the link stays.
    const std::filesystem::path target = exists ? std::filesystem::canonical(file, ec) : file;
    if (ec)
        return "cannot resolve " + file.string() + ": " + ec.message();
    // A bare file name has no parent, and there is no folder to create.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        return "cannot create " + target.parent_path().string() + ": " + ec.message();
    // Kept in the target's own folder because rename() cannot cross file systems; the process id
    // keeps two running programs off each other's partial file.
    const std::filesystem::path partial =
        target.string() + ".partial-" + std::to_string(::getpid());
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed("create", partial, errno);
    if (const int error = write_and_close(fd, bytes, true); error != 0) {
        ::unlink(partial.c_str());
        return failed("write", target, error);
    }
    if (::rename(partial.c_str(), target.c_str()) != 0) {
        // Saved first, since unlink() may overwrite errno.
        const int error = errno;
        ::unlink(partial.c_str());
        return failed("replace", target, error);
    }
    return {};
}

}  // namespace kw::window
