#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/store/store_error.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kw::engine {

namespace store_detail {
struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
}  // namespace store_detail

using StoreValue = std::variant<std::int64_t, double, std::string>;

struct StoreEntry {
    std::string key;
    StoreValue value;
    bool operator==(const StoreEntry&) const = default;
};

// The game's persistent key/value save: typed entries under text keys in one SQLite file.
// Every entry is loaded at open and reads come from memory; the memory copy only ever holds
// what is already written to the file.
//
// Durability: WAL journal with synchronous=NORMAL, one autocommit transaction per write. A
// write returns once its WAL frame is in the operating system's cache, so killing the process
// at any moment loses nothing that was acknowledged. The WAL is only fsynced at checkpoints,
// so a power cut can roll back the latest writes, but WAL recovery never leaves a torn or
// corrupt file. FULL would fsync every write (milliseconds on phone flash) for that last bit.
//
// A file that is not a store of ours (garbage, truncated, another program's database, failed
// quick_check) is renamed to "<file>.corrupt-<UTC time>" with its -wal/-shm files, logged, and
// replaced by a fresh store. Single-threaded; other processes may open the same file.
class ProgressStore {
public:
    // Opens the store at `file`, creating it and its parent folders if missing, or replacing an
    // invalid file as above. Throws StoreError if the file cannot be opened at all.
    explicit ProgressStore(std::filesystem::path file);
    // Opens an existing store and never creates a file or folder: nullopt if `file` is missing.
    // An invalid file is left untouched and throws StoreError, as do unopenable ones.
    static std::optional<ProgressStore> read_existing(const std::filesystem::path& file);

    ProgressStore(ProgressStore&&) noexcept = default;
    ProgressStore& operator=(ProgressStore&&) noexcept = default;
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;
    ~ProgressStore();

    // $XDG_DATA_HOME/kestrelwatch/progress.db, else $HOME/.local/share/kestrelwatch/progress.db,
    // else ./progress.db. Relative or empty variables count as unset.
    static std::filesystem::path default_path();

    // An integer entry, a float entry truncated toward zero (saturating at the int64 limits),
    // or `fallback` if the key is absent or holds a string.
    std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
    // A float entry, an integer entry converted, or `fallback` if absent or a string.
    double get_float(std::string_view key, double fallback = 0.0) const;
    // A string entry, or `fallback` if the key is absent or holds a number.
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view key) const;

    // Each write replaces the entry (whatever its type) in its own committed transaction.
    // Throws StoreError if the file rejects it, leaving the entry as it was.
    void set_int(std::string_view key, std::int64_t value);
    // NaN cannot be stored (SQLite turns it into NULL) and throws StoreError; infinities can.
    void set_float(std::string_view key, double value);
    void set_string(std::string_view key, std::string_view value);
    // Deletes the entry if present. Throws StoreError like the writes.
    void remove(std::string_view key);

    // Every entry, sorted by key (byte order).
    std::vector<StoreEntry> entries() const;
    const std::filesystem::path& path() const { return path_; }

private:
    enum class Mode { create_or_replace, existing_only };

    ProgressStore(std::filesystem::path file, Mode mode);
    void open(Mode mode);
    void close();
    void write(std::string_view key, StoreValue value);

    std::filesystem::path path_;
    // Declared before the statements so that they are finalized before it closes.
    store_detail::Database db_;
    store_detail::Statement upsert_;
    store_detail::Statement delete_;
    std::map<std::string, StoreValue, std::less<>> entries_;
};

}  // namespace kw::engine
