#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/set_aside.hpp"
#include "platform/engine/store/store_database.hpp"
#include "platform/engine/store/store_error.hpp"

namespace kw::engine::store_detail {
namespace fs = std::filesystem;
namespace {

// "KWPS" in the header marks the file as a Kestrelwatch progress store.
constexpr int kApplicationId = 0x4b575053;
constexpr int kSchemaVersion = 1;
// Another process (a dump or `store set` while the game runs) holds a lock for moments only;
// a frame waits at most this long before a write is kept unsaved.
constexpr int kBusyTimeoutMs = 250;
// Opening waits longer for a busy file: it is never judged by what a busy read returned.
constexpr int kOpenAttempts = 40;
constexpr auto kOpenRetryPause = std::chrono::milliseconds(50);

// The CHECK keeps out NULLs and blobs, which have no typed reading.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK "
    "(typeof(value) IN ('integer', 'real', 'text'))) STRICT, WITHOUT ROWID";

// Thrown while opening: the file is not a store of ours, it went away, or it is busy.
struct InvalidStore {};
struct Vanished {};
struct Busy {};

[[noreturn]] void fail_open(sqlite3* db, const fs::path& file) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        throw InvalidStore{};
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw Busy{};
    throw StoreError(describe(file) + " cannot be opened: " + sqlite3_errmsg(db));
}

Statement prepare(sqlite3* db, const char* sql, const fs::path& file) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
        fail_open(db, file);
    }
    return Statement(raw);
}

// The first column of every row of a one-column query, as text.
std::vector<std::string> rows(sqlite3* db, const char* sql, const fs::path& file) {
    const Statement statement = prepare(db, sql, file);
    std::vector<std::string> result;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        result.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
    }
    if (code != SQLITE_DONE)
        fail_open(db, file);
    return result;
}

std::string single(sqlite3* db, const char* sql, const fs::path& file) {
    std::vector<std::string> result = rows(db, sql, file);
    return result.size() == 1 ? std::move(result.front()) : std::string();
}

void execute(sqlite3* db, const std::string& sql, const fs::path& file) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail_open(db, file);
    }
}

std::string schema_script() {
    return std::string(kCreateTable) +
           "; PRAGMA application_id = " + std::to_string(kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
}

enum class Contents { empty, ours };

// Throws InvalidStore unless the file is an empty database or an intact store of ours. Run
// inside one transaction, so that it judges one state of the file.
Contents classify(sqlite3* db, const fs::path& file) {
    const std::string id = single(db, "PRAGMA application_id", file);
    const std::string version = single(db, "PRAGMA user_version", file);
    const std::string objects = single(db, "SELECT count(*) FROM sqlite_schema", file);
    if (id == "0" && version == "0" && objects == "0")
        return Contents::empty;
    if (id != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion)) {
        throw InvalidStore{};
    }
    if (rows(db, "PRAGMA quick_check", file) != std::vector<std::string>{"ok"}) {
        throw InvalidStore{};
    }
    if (rows(db, "SELECT sql FROM sqlite_schema", file) != std::vector<std::string>{kCreateTable}) {
        throw InvalidStore{};
    }
    return Contents::ours;
}

// Ends the transaction the classification ran in whatever it found.
Contents classify_in_transaction(sqlite3* db, const char* begin, const fs::path& file) {
    execute(db, begin, file);
    try {
        const Contents contents = classify(db, file);
        execute(db, "COMMIT", file);
        return contents;
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// SQLite reads a file shorter than one page as an empty database and would write over it, so
// such files and any without the SQLite header are caught before it opens them.
bool has_database_header(const fs::path& file) {
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    constexpr std::uintmax_t kSmallestPage = 512;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0)
        return true;  // missing or empty: the open below tells which
    if (size < kSmallestPage)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return true;  // unreadable: SQLite's open reports why
    std::array<char, kMagic.size()> head{};
    in.read(head.data(), head.size());
    return std::string_view(head.data(), head.size()) == kMagic;
}

void create_parent(const fs::path& file) {
    const fs::path parent = file.parent_path();
    if (parent.empty())
        return;
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
        throw StoreError(describe(file) + " cannot be opened: cannot create folder " +
                         parent.string() + ": " + error.message());
    }
}

std::string errno_text() {
    return std::strerror(errno);
}

// Puts `from` at `to` unless `to` exists; false if it does.
bool move_unless_taken(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS)
        throw StoreError(describe(to) + " cannot be created: " + errno_text());
    // File systems without RENAME_NOREPLACE: a hard link is just as exclusive.
    if (link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throw StoreError(describe(to) + " cannot be created: " + errno_text());
}

// Builds a complete store under a private name and moves it to `file` unless another process
// got there first, so no process ever sees a half-made store at `file`. The new file is already
// in WAL mode with nothing left in a WAL of its own.
void create_atomically(const fs::path& file) {
    const fs::path temp =
        file.string() + ".new-" + std::to_string(getpid()) + "-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    struct RemoveTemp {
        const fs::path& path;
        ~RemoveTemp() {
            std::error_code ignored;
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                fs::remove(path.string() + suffix, ignored);
        }
    } remove_temp{temp};
    {
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(temp.c_str(), &raw,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const Database db(raw);
        if (code != SQLITE_OK) {
            throw StoreError(describe(file) + " cannot be created: " +
                             (raw == nullptr ? sqlite3_errstr(code) : sqlite3_errmsg(raw)));
        }
        try {
            execute(raw, "BEGIN; " + schema_script() + "; COMMIT", file);
            single(raw, "PRAGMA journal_mode = WAL", file);
        } catch (const InvalidStore&) {
            throw StoreError(describe(file) + " cannot be created: " + sqlite3_errmsg(raw));
        } catch (const Busy&) {
            throw StoreError(describe(file) + " cannot be created: " + sqlite3_errmsg(raw));
        }
    }
    // Closing the only connection checkpointed and removed the WAL; one left behind would hold
    // part of the store under the private name.
    std::error_code ignored;
    if (fs::exists(temp.string() + "-wal", ignored))
        throw StoreError(describe(file) + " cannot be created: its WAL was not checkpointed");
    move_unless_taken(temp, file);
}

// Holds an exclusive lock on a folder for the lifetime of the object.
class FolderLock {
public:
    explicit FolderLock(const fs::path& file) {
        const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        fd_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) {
            throw StoreError(describe(file) + " cannot be opened: cannot lock folder " +
                             parent.string() + ": " + errno_text());
        }
    }
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

std::unique_ptr<Connection> open_checked(const fs::path& file) {
    if (!has_database_header(file))
        throw InvalidStore{};
    auto connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    // Never SQLITE_OPEN_CREATE: a file that vanished since it was seen must not come back empty.
    const int code =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection->db.reset(raw);
    if (code != SQLITE_OK) {
        std::error_code ignored;
        if (!fs::exists(file, ignored))
            throw Vanished{};
        throw StoreError(describe(file) + " cannot be opened: " +
                         (raw == nullptr ? sqlite3_errstr(code) : sqlite3_errmsg(raw)));
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    if (classify_in_transaction(raw, "BEGIN", file) == Contents::empty) {
        // An empty file left by someone else becomes a store in place; judged again under the
        // write lock so that only one process creates the table.
        execute(raw, "BEGIN IMMEDIATE", file);
        try {
            if (classify(raw, file) == Contents::empty)
                execute(raw, schema_script(), file);
            execute(raw, "COMMIT", file);
        } catch (...) {
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    if (single(raw, "PRAGMA journal_mode = WAL", file) != "wal") {
        // A rollback-journal file whose switch to WAL met another connection: try again.
        if (sqlite3_errcode(raw) == SQLITE_BUSY)
            throw Busy{};
        throw StoreError(describe(file) + " cannot be opened: the file system refuses WAL mode");
    }
    execute(raw, "PRAGMA synchronous = NORMAL", file);

    connection->begin = prepare(raw, "BEGIN IMMEDIATE", file);
    connection->commit = prepare(raw, "COMMIT", file);
    connection->rollback = prepare(raw, "ROLLBACK", file);
    connection->upsert =
        prepare(raw, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", file);
    connection->remove = prepare(raw, "DELETE FROM entries WHERE key = ?1", file);
    connection->select_all = prepare(raw, "SELECT key, value FROM entries", file);
    connection->data_version = prepare(raw, "PRAGMA data_version", file);
    return connection;
}

}  // namespace

std::unique_ptr<Connection> open_store(const fs::path& file, OpenMode mode) {
    const bool may_create = mode == OpenMode::create_or_replace;
    if (may_create)
        create_parent(file);
    std::error_code ignored;
    if (fs::is_directory(file, ignored))
        throw StoreError(describe(file) + " cannot be opened: it is a folder");

    bool replaced = false;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        try {
            if (may_create && !fs::exists(fs::symlink_status(file, ignored)))
                create_atomically(file);
            return open_checked(file);
        } catch (const InvalidStore&) {
            if (!may_create)
                throw StoreError(describe(file) + " is not a valid store");
            if (replaced) {
                throw StoreError(describe(file) +
                                 " is still not a valid store after moving it aside");
            }
        } catch (const Vanished&) {
            if (!may_create)
                throw StoreError(describe(file) + " cannot be opened: it was removed");
            continue;
        } catch (const Busy&) {
            std::this_thread::sleep_for(kOpenRetryPause);
            continue;
        }
        // Judged again under the folder lock that every setting aside takes: another process
        // may have replaced the file in the meantime, and its fresh store must stay.
        const FolderLock lock(file);
        try {
            return open_checked(file);
        } catch (const InvalidStore&) {
            const fs::path moved = set_aside(file, std::chrono::system_clock::now());
            replaced = true;
            log(describe(file) + " is not a valid store; moved it to " + moved.string() +
                " and started a fresh one");
        } catch (const Vanished&) {
        } catch (const Busy&) {
        }
    }
    throw StoreError(describe(file) + " cannot be opened: it stays busy or keeps changing");
}

}  // namespace kw::engine::store_detail
