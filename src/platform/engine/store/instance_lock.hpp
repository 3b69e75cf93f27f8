#pragma once

#include <filesystem>

namespace kw::engine {

// Proof that this process is the one game running on a save: exclusive locks held while the
// object lives and dropped by the system if the process dies. One is on "<save>.lock" beside the
// save with every link in its path resolved; the other, once the save exists, on a file named
// by the save's device and inode in a folder of this user's (XDG_RUNTIME_DIR, else the temporary
// folder), so that a game started through a symbolic or hard link to the same file finds it.
// Lock files, because closing any descriptor of the store file itself would drop SQLite's own
// locks on it. Other programs of ours (the `store` commands) open the store without them.
class InstanceLock {
public:
    // Throws StoreError naming the save if another process holds it, or if it cannot be taken.
    explicit InstanceLock(const std::filesystem::path& save);
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&&) = delete;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock on the save's identity if the save exists now and it is not held yet (a
    // store just created). Throws as the constructor does.
    void hold_file();

private:
    std::filesystem::path save_;
    int path_fd_ = -1;
    int file_fd_ = -1;
    std::filesystem::path file_lock_;  // removed on release: the folder is shared by every save
};

}  // namespace kw::engine
