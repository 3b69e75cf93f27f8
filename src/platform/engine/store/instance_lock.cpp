/*
 * Holds a non-blocking exclusive flock on a lock file beside the save for as long as the object
 * owns the descriptor. Closing the descriptor gives up the lock; the file itself stays on disk.
 */
#include "platform/engine/store/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/engine/store/store_error.hpp"

namespace kw::engine {

InstanceLock::InstanceLock(const std::filesystem::path& save) {
    const std::filesystem::path file = save.string() + ".lock";
    // A failure to create the folder is ignored because the open below then fails and reports it.
    std::error_code ignored;
    if (!save.parent_path().empty())
        std::filesystem::create_directories(save.parent_path(), ignored);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw StoreError("Cannot lock the save " + save.string() + ": " + file.string() + ": " +
                         std::strerror(errno));
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return;
    // Saved before close, which may overwrite errno. The close is done by hand since a constructor
    // that throws gets no destructor call.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        throw StoreError("Another copy of the game is already running on the save " +
                         save.string());
    }
    throw StoreError("Cannot lock the save " + save.string() + ": " + std::strerror(error));
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) {
    // Leaves one owner, so the descriptor is closed once.
    other.fd_ = -1;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace kw::engine
