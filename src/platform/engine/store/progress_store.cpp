/*
 * Keeps progress values by key in a SQLite file, with a copy in memory and a list of changes the
 * file has not accepted yet. Reads bring the copy up to date when the file's data version has
 * moved, then lay the unsaved changes over it. Writes go through commit, which takes the write
 * lock, reloads, runs the caller's body and writes older unsaved changes together with the new
 * ones. Changes are held as operations (set, remove, add) and become values only when resolved, so
 * an addition counts from the newest stored value.
 */
#include "platform/engine/store/progress_store.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/engine/core/log.hpp"

namespace kw::engine {
namespace fs = std::filesystem;
using store_detail::describe;

namespace {

// A relative path counts as unset, just like an empty one, so default_path moves on to its next
// choice.
std::optional<fs::path> absolute_from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

std::optional<StoreValue> find_in(const StoreEntries& entries, std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::string> keys_of(const StoreChanges& changes) {
    std::vector<std::string> keys;
    keys.reserve(changes.size());
    for (const auto& [key, value] : changes)
        keys.push_back(key);
    return keys;
}

std::string join(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys)
        text += (text.empty() ? "\"" : ", \"") + key + "\"";
    return text;
}

}  // namespace

std::int64_t StoreTransaction::get_int(std::string_view key, std::int64_t fallback) const {
    return read_int(find(key), fallback);
}

double StoreTransaction::get_float(std::string_view key, double fallback) const {
    return read_float(find(key), fallback);
}

std::string StoreTransaction::get_string(std::string_view key, std::string_view fallback) const {
    return read_string(find(key), fallback);
}

bool StoreTransaction::has(std::string_view key) const {
    return find(key).has_value();
}

void StoreTransaction::set_int(std::string_view key, std::int64_t value) {
    combine(changes_, key, StoreValue(value));
}

void StoreTransaction::set_float(std::string_view key, double value) {
    // SQLite stores a NaN as NULL, so the number could not be read back. The exception leaves the
    // body, and commit then gives up the whole transaction.
    if (std::isnan(value)) {
        throw StoreError(describe(store_.path()) + ": cannot write \"" + std::string(key) +
                         "\": not a number");
    }
    combine(changes_, key, StoreValue(value));
}

void StoreTransaction::set_string(std::string_view key, std::string_view value) {
    combine(changes_, key, StoreValue(std::string(value)));
}

// Recorded as a change instead of erasing the key from changes_: with no entry there, find would
// show the stored value again.
void StoreTransaction::remove(std::string_view key) {
    combine(changes_, key, StoreRemoval{});
}

// The amount is kept, not the sum. If 5 is added while the file holds 10 and another process makes
// that 12 before the save, the result is 17.
void StoreTransaction::add_int(std::string_view key, std::int64_t amount) {
    combine(changes_, key, StoreAddition{amount});
}

// Lays this transaction's change over the store's view, which itself lays unsaved changes over the
// file's copy: 10 in the file, 5 added but unsaved and 2 added here read as 17.
// ProgressStore::find does not refresh, so this lookup does not reload the copy.
std::optional<StoreValue> StoreTransaction::find(std::string_view key) const {
    const auto found = changes_.find(key);
    return found == changes_.end() ? store_.find(key) : resolve(found->second, store_.find(key));
}

ProgressStore::ProgressStore(fs::path file)
    : ProgressStore(std::move(file), store_detail::OpenMode::create_or_replace) {}

// The connection is opened from path_, because `file` has been moved from; path_ must therefore be
// declared before connection_.
ProgressStore::ProgressStore(fs::path file, store_detail::OpenMode mode)
    : path_(std::move(file)), connection_(store_detail::open_store(path_, mode)) {
    // The version is asked before the entries are loaded. A write by another process in between
    // leaves an old version number here, and the next refresh reloads; the other order would hide
    // that write.
    auto version = store_detail::data_version(*connection_);
    auto entries = store_detail::load_entries(*connection_);
    if (!version || !entries) {
        throw StoreError(describe(path_) +
                         " cannot be read: " + store_detail::last_error(*connection_));
    }
    data_version_ = *version;
    entries_ = std::move(*entries);
}

// Gives nothing only when the file is known to be absent. A failure to find out throws, so an
// unreachable save is not taken for a missing one.
std::optional<ProgressStore> ProgressStore::read_existing(const fs::path& file) {
    std::error_code error;
    const bool present = fs::exists(file, error);
    if (error)
        throw StoreError(describe(file) + " cannot be opened: " + error.message());
    if (!present)
        return std::nullopt;
    return ProgressStore(file, store_detail::OpenMode::existing_only);
}

ProgressStore::ProgressStore(ProgressStore&&) noexcept = default;
ProgressStore& ProgressStore::operator=(ProgressStore&&) noexcept = default;
ProgressStore::~ProgressStore() = default;

fs::path ProgressStore::default_path() {
    if (auto data = absolute_from_environment("XDG_DATA_HOME")) {
        return *data / "kestrelwatch" / "progress.db";
    }
    if (auto home = absolute_from_environment("HOME")) {
        return *home / ".local" / "share" / "kestrelwatch" / "progress.db";
    }
    return fs::path(".") / "progress.db";
}

// False means the copy is kept but may be out of date: commit then gives up the lock, and
// refresh_for_read asks again at the next read.
bool ProgressStore::refresh() const {
    // A read of a file that cannot be asked keeps the copy as it is; a transaction gives up.
    const auto version = store_detail::data_version(*connection_);
    if (!version)
        return false;
    if (*version == data_version_)
        return true;
    auto entries = store_detail::load_entries(*connection_);
    if (!entries)
        return false;
    entries_ = std::move(*entries);
    // Stored only after the entries loaded, so a failed load is tried again instead of passing for
    // current.
    data_version_ = *version;
    return true;
}

// Before the first new_read_period each read asks the file for its version. Afterwards one
// successful check serves the whole period, however many reads follow.
void ProgressStore::refresh_for_read() const {
    if (read_periods_ && period_checked_)
        return;
    // A file that could not be asked is asked again at the next read.
    period_checked_ = refresh();
}

void ProgressStore::new_read_period() {
    read_periods_ = true;
    period_checked_ = false;
}

std::optional<StoreValue> ProgressStore::find(std::string_view key) const {
    const auto found = unsaved_.find(key);
    return found == unsaved_.end() ? find_in(entries_, key)
                                   : resolve(found->second, find_in(entries_, key));
}

std::int64_t ProgressStore::get_int(std::string_view key, std::int64_t fallback) const {
    refresh_for_read();
    return read_int(find(key), fallback);
}

double ProgressStore::get_float(std::string_view key, double fallback) const {
    refresh_for_read();
    return read_float(find(key), fallback);
}

std::string ProgressStore::get_string(std::string_view key, std::string_view fallback) const {
    refresh_for_read();
    return read_string(find(key), fallback);
}

bool ProgressStore::has(std::string_view key) const {
    refresh_for_read();
    return find(key).has_value();
}

bool ProgressStore::transaction(const std::function<void(StoreTransaction&)>& body) {
    std::string reason;
    return commit(body, Refused::keep, reason);
}

// On failure the body's changes are dropped, while changes left unsaved by earlier transactions
// stay queued.
bool ProgressStore::transaction_or_nothing(const std::function<void(StoreTransaction&)>& body,
                                           std::string& reason) {
    return commit(body, Refused::drop, reason);
}

bool ProgressStore::commit(const std::function<void(StoreTransaction&)>& body, Refused refused,
                           std::string& reason) {
    store_detail::Connection& connection = *connection_;
    // Under the write lock the reload and the body's reads see the file as the commit will find
    // it; additions must not land on a copy that could not be brought up to date.
    bool locked = store_detail::run(connection.begin.get());
    // This refresh ignores read periods, so a write can change what later reads in the same period
    // see.
    if (locked && !refresh()) {
        store_detail::roll_back(connection);
        locked = false;
    }
    if (!locked) {
        reason = store_detail::last_error(connection);
        if (refused == Refused::drop)
            return false;
    }
    // With Refused::keep the body runs even without the lock, reading the last good copy; its
    // changes then end up in unsaved_.
    StoreTransaction changes(*this);
    try {
        body(changes);
    } catch (...) {
        // Nothing the body recorded is kept, and unsaved_ stays as it was.
        store_detail::roll_back(connection);
        throw;
    }

    // Older changes go first and the new ones are combined onto them: an unsaved "set 3" followed
    // by "add 2" must end as 5. Working on a copy leaves unsaved_ intact if this attempt is
    // dropped.
    StoreChanges all = unsaved_;
    for (auto& [key, change] : changes.changes_)
        combine(all, key, std::move(change));
    if (locked) {
        // Additions land on the values just reloaded under the lock.
        const StoreWrites writes = resolve_all(all, entries_);
        if (write_to_file(writes, reason)) {
            // The next refresh would not pick these up, since our own commit does not move the
            // data version, so they are put into the copy by hand.
            apply_writes(writes, entries_);
            if (!unsaved_.empty())
                log(describe(path_) + ": saved what was unsaved");
            unsaved_.clear();
            unsaved_reason_.clear();
            return true;
        }
        store_detail::roll_back(connection);
        if (refused == Refused::drop)
            return false;
    }
    // Logged only when changes first become unsaved; further failures stay silent until a save has
    // succeeded.
    if (unsaved_.empty() && !all.empty()) {
        log(describe(path_) + ": cannot save " + join(keys_of(all)) + ": " + reason +
            "; keeping it unsaved and trying again later");
    }
    unsaved_ = std::move(all);
    unsaved_reason_ = std::move(reason);
    // True here means there was nothing to save, as when a body that only reads ran without the
    // lock.
    return unsaved_.empty();
}

// Needs the transaction that commit began. After a false return it may still be open, and commit
// rolls it back.
bool ProgressStore::write_to_file(const StoreWrites& writes, std::string& reason) {
    store_detail::Connection& connection = *connection_;
    if (!store_detail::write_all(connection, writes) ||
        !store_detail::run(connection.commit.get())) {
        reason = store_detail::last_error(connection);
        return false;
    }
    // Our own commit leaves data_version alone, so the copy stays current.
    return true;
}

// Each of these single setters is a transaction of its own; values that must be saved together
// belong in one transaction call. False means the value is kept unsaved, and reads already show
// it.
bool ProgressStore::set_int(std::string_view key, std::int64_t value) {
    return transaction([&](StoreTransaction& t) { t.set_int(key, value); });
}

bool ProgressStore::set_float(std::string_view key, double value) {
    return transaction([&](StoreTransaction& t) { t.set_float(key, value); });
}

bool ProgressStore::set_string(std::string_view key, std::string_view value) {
    return transaction([&](StoreTransaction& t) { t.set_string(key, value); });
}

bool ProgressStore::remove(std::string_view key) {
    return transaction([&](StoreTransaction& t) { t.remove(key); });
}

bool ProgressStore::retry_unsaved() {
    if (unsaved_.empty())
        return true;
    // An empty body is enough, because commit starts from unsaved_.
    return transaction([](StoreTransaction&) {});
}

std::vector<std::string> ProgressStore::unsaved_keys() const {
    return keys_of(unsaved_);
}

std::vector<StoreEntry> ProgressStore::entries() const {
    refresh_for_read();
    // The unsaved changes go into a separate copy because entries_ must mirror the file. Applied
    // to entries_ itself, 10 with an unsaved addition of 5 would become 15, and find would add the
    // 5 again.
    StoreEntries all = entries_;
    apply_writes(resolve_all(unsaved_, entries_), all);
    std::vector<StoreEntry> result;
    result.reserve(all.size());
    for (auto& [key, value] : all)
        result.push_back({key, std::move(value)});
    return result;
}

}  // namespace kw::engine
