#include "platform/engine/store/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/engine/store/store_error.hpp"

namespace kw::engine {
namespace {

[[noreturn]] void refuse(const std::filesystem::path& save, int error,
                         const std::filesystem::path& where) {
    if (error == EWOULDBLOCK) {
        throw StoreError("Another copy of the game is already running on the save " +
                         save.string());
    }
    throw StoreError("Cannot lock the save " + save.string() + ": " + where.string() + ": " +
                     std::strerror(error));
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An exclusive lock on `file`, created if missing; the descriptor, or -1 with `error` set
// (EWOULDBLOCK while another process holds it). The file at the path is the one locked: a
// holder that removed it while this process opened it is not in the way.
int lock_file(const std::filesystem::path& file, int& error) {
    for (;;) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error = errno;
            ::close(fd);
            return -1;
        }
        struct stat held {};
        struct stat now {};
        if (::fstat(fd, &held) == 0 && ::stat(file.c_str(), &now) == 0 && same_file(held, now))
            return fd;
        ::close(fd);
    }
}

// This user's folder for the locks on saves' identities.
std::filesystem::path identity_folder(const std::filesystem::path& save) {
    std::error_code ec;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path base = runtime != nullptr && *runtime == '/'
                                           ? std::filesystem::path(runtime)
                                           : std::filesystem::temp_directory_path(ec);
    const std::filesystem::path folder = base / ("kestrelwatch-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        refuse(save, errno, folder);
    // A shared temporary folder: only a folder of this user's may hold the locks.
    struct stat found {};
    if (::lstat(folder.c_str(), &found) != 0)
        refuse(save, errno, folder);
    if (!S_ISDIR(found.st_mode) || found.st_uid != ::getuid())
        refuse(save, EPERM, folder);
    return folder;
}

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& save) : save_(save) {
    std::error_code ignored;
    if (!save.parent_path().empty())
        std::filesystem::create_directories(save.parent_path(), ignored);
    // Another spelling of the same path (a linked folder, "a/../b") must find the same lock.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(save, ignored);
    if (resolved.empty())
        resolved = save;
    const std::filesystem::path file = resolved.string() + ".lock";
    int error = 0;
    path_fd_ = lock_file(file, error);
    if (path_fd_ < 0)
        refuse(save, error, file);
    try {
        hold_file();
    } catch (...) {
        ::close(path_fd_);
        throw;
    }
}

void InstanceLock::hold_file() {
    struct stat found {};
    if (file_fd_ >= 0 || ::stat(save_.c_str(), &found) != 0)
        return;
    const std::filesystem::path file =
        identity_folder(save_) /
        ("save-" + std::to_string(found.st_dev) + "-" + std::to_string(found.st_ino) + ".lock");
    int error = 0;
    file_fd_ = lock_file(file, error);
    if (file_fd_ < 0)
        refuse(save_, error, file);
    file_lock_ = file;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : save_(std::move(other.save_)),
      path_fd_(other.path_fd_),
      file_fd_(other.file_fd_),
      file_lock_(std::move(other.file_lock_)) {
    other.path_fd_ = -1;
    other.file_fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (file_fd_ >= 0) {
        // Removed while still held: whoever opens the name next locks a file of its own.
        ::unlink(file_lock_.c_str());
        ::close(file_fd_);
    }
    if (path_fd_ >= 0)
        ::close(path_fd_);
}

}  // namespace kw::engine
