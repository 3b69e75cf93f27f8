#pragma once

#include <filesystem>

namespace kw::engine {

// Proof that this process is the one game running on a save: an exclusive lock on
// "<save>.lock", held while the object lives and dropped by the system if the process dies.
// A separate file, because closing any descriptor of the store file itself would drop SQLite's
// own locks on it. Other programs of ours (the `store` commands) open the store without it.
class InstanceLock {
public:
    // Throws StoreError naming the save if another process holds it, or if it cannot be taken.
    explicit InstanceLock(const std::filesystem::path& save);
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    int fd_ = -1;
};

}  // namespace kw::engine
