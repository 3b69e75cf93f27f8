#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/store/store_database.hpp"
#include "platform/engine/store/store_error.hpp"
#include "platform/engine/store/store_value.hpp"

namespace kw::engine {

class ProgressStore;

// The writes of one transaction, with reads that see them. Handed to the body of
// ProgressStore::transaction; nothing reaches the file or the store's memory copy until the body
// has returned and the transaction commits.
class StoreTransaction {
public:
    // The same readings as ProgressStore's, taking this transaction's own writes first.
    std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
    double get_float(std::string_view key, double fallback = 0.0) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view key) const;

    // Each replaces the entry whatever its type. set_float throws StoreError for NaN, which
    // SQLite would turn into NULL; the throw leaves the body and cancels the transaction.
    void set_int(std::string_view key, std::int64_t value);
    void set_float(std::string_view key, double value);
    void set_string(std::string_view key, std::string_view value);
    void remove(std::string_view key);
    // Adds `amount` to the integer entry (absent counts as 0, a float as its integer part),
    // saturating at the int64 limits. Kept as an addition, not as the sum: if the file refuses
    // it and another process adds to the same key before it is saved, both additions count.
    void add_int(std::string_view key, std::int64_t amount);

private:
    friend class ProgressStore;
    explicit StoreTransaction(const ProgressStore& store) : store_(store) {}
    std::optional<StoreValue> find(std::string_view key) const;

    const ProgressStore& store_;
    StoreChanges changes_;
};

// The game's persistent key/value save: typed entries under text keys in one SQLite file.
// Reads come from a memory copy that is reloaded whenever another connection (a second process,
// `store set` while the game runs) has committed to the file since, which SQLite's data_version
// tells for the price of one cheap statement.
//
// Writes never throw for a file that refuses them (full disk, I/O error, a lock held too long):
// the change is kept in memory as unsaved, reads see it, one line is logged, and every later
// write or retry_unsaved() tries to save it again together with the new change. They return
// whether the change reached the file. Unsaved values overwrite what the file holds once they
// are saved; unsaved additions (StoreTransaction::add_int) are added to it.
//
// Durability: WAL journal with synchronous=NORMAL, one transaction per write. A write returns
// true once its WAL frame is in the operating system's cache, so killing the process at any
// moment loses nothing that was acknowledged. The WAL is only fsynced at checkpoints, so a
// power cut can roll back the latest writes, but WAL recovery never leaves a torn or corrupt
// file.
//
// A missing file is created whole under another name and linked into place, so other processes
// see either no store or a complete one. A file that is not a store of ours (garbage,
// truncated, another program's database, failed quick_check) is renamed to
// "<file>.corrupt-<UTC time>" with its -wal/-shm files, logged, and replaced by a fresh store;
// that judgement is taken again under a lock on the folder before anything moves, so two
// processes never set aside each other's fresh store. Single-threaded; any number of processes
// may open the same file.
class ProgressStore {
public:
    // Opens the store at `file`, creating it and its parent folders if missing, or replacing an
    // invalid file as above. Throws StoreError if the file cannot be opened at all.
    explicit ProgressStore(std::filesystem::path file);
    // Opens an existing store and never creates a file or folder: nullopt if `file` is missing.
    // An invalid file is left untouched and throws StoreError, as do unopenable ones.
    static std::optional<ProgressStore> read_existing(const std::filesystem::path& file);

    ProgressStore(ProgressStore&&) noexcept;
    ProgressStore& operator=(ProgressStore&&) noexcept;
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

    // Several reads and writes as one all-or-nothing transaction against the file, e.g. a
    // purchase's debit and unlock, or a reward and its "paid" mark:
    //
    //     store.transaction([&](StoreTransaction& t) {
    //         if (t.get_int("TotalGold") < price) return;  // writes nothing
    //         t.add_int("TotalGold", -price);
    //         t.set_int("M4Unlocked", 1);
    //     });
    //
    // The body runs while this connection holds the file's write lock, on a copy just reloaded
    // from the file, so no other process can write between its reads and its writes. It must
    // not call this store itself. If the body throws, nothing changes and the exception goes on.
    // Returns true once the writes are committed; false if the file refused them, in which case
    // they are kept together as unsaved (see above) and saved together later. If the file
    // cannot even be locked, the body runs on the memory copy.
    bool transaction(const std::function<void(StoreTransaction&)>& body);
    // The same, for changes that must not count unless they are on the file (a reward and the
    // record that it was paid): a refused transaction changes nothing, not even in memory, and
    // `reason` says why. What was already unsaved stays unsaved.
    bool transaction_or_nothing(const std::function<void(StoreTransaction&)>& body,
                                std::string& reason);

    // Single writes, each its own transaction; they return like transaction().
    bool set_int(std::string_view key, std::int64_t value);
    // NaN cannot be stored and throws StoreError, leaving the entry as it was.
    bool set_float(std::string_view key, double value);
    bool set_string(std::string_view key, std::string_view value);
    // Deletes the entry if present.
    bool remove(std::string_view key);

    // Tries to save what is unsaved; true when nothing is left unsaved.
    bool retry_unsaved();

    // Reads normally ask the file on each call whether another process has committed. Once this
    // is called, they ask at most once between two calls of it: a game that calls it once a
    // frame sees another process's change from the next frame on, and does not lock the file
    // for every read of a frame.
    void new_read_period();
    // Keys changed in memory but not yet on the file, sorted; and why the file refused them.
    std::vector<std::string> unsaved_keys() const;
    const std::string& unsaved_reason() const { return unsaved_reason_; }

    // Every entry, sorted by key (byte order).
    std::vector<StoreEntry> entries() const;
    const std::filesystem::path& path() const { return path_; }

private:
    friend class StoreTransaction;
    enum class Refused { keep, drop };

    ProgressStore(std::filesystem::path file, store_detail::OpenMode mode);
    // The entry as the game sees it: the file's copy with the unsaved changes on top.
    std::optional<StoreValue> find(std::string_view key) const;
    // Reloads the memory copy if another connection changed the file; false if the file could
    // not be asked or read.
    bool refresh() const;
    void refresh_for_read() const;
    bool write_to_file(const StoreWrites& writes, std::string& reason);
    bool commit(const std::function<void(StoreTransaction&)>& body, Refused refused,
                std::string& reason);

    std::filesystem::path path_;
    std::unique_ptr<store_detail::Connection> connection_;
    mutable StoreEntries entries_;
    mutable std::int64_t data_version_ = 0;
    bool read_periods_ = false;
    mutable bool period_checked_ = false;
    StoreChanges unsaved_;
    std::string unsaved_reason_;
};

}  // namespace kw::engine
