#include "platform/engine/store/progress_store.hpp"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/engine/core/log.hpp"

namespace kw::engine {
namespace fs = std::filesystem;
using store_detail::describe;

namespace {

std::optional<fs::path> absolute_from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

const StoreValue* find_in(const StoreEntries& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

// Looks `key` up in pending changes: `decided` tells whether they hold it at all.
const StoreValue* find_in(const StoreChanges& changes, std::string_view key, bool& decided) {
    const auto found = changes.find(key);
    decided = found != changes.end();
    return decided && found->second ? &*found->second : nullptr;
}

void put(StoreChanges& changes, std::string_view key, std::optional<StoreValue> value) {
    if (const auto found = changes.find(key); found != changes.end()) {
        found->second = std::move(value);
    } else {
        changes.emplace(std::string(key), std::move(value));
    }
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
    return find(key) != nullptr;
}

void StoreTransaction::set_int(std::string_view key, std::int64_t value) {
    put(changes_, key, StoreValue(value));
}

void StoreTransaction::set_float(std::string_view key, double value) {
    if (std::isnan(value)) {
        throw StoreError(describe(store_.path()) + ": cannot write \"" + std::string(key) +
                         "\": not a number");
    }
    put(changes_, key, StoreValue(value));
}

void StoreTransaction::set_string(std::string_view key, std::string_view value) {
    put(changes_, key, StoreValue(std::string(value)));
}

void StoreTransaction::remove(std::string_view key) {
    put(changes_, key, std::nullopt);
}

const StoreValue* StoreTransaction::find(std::string_view key) const {
    bool decided = false;
    const StoreValue* value = find_in(changes_, key, decided);
    return decided ? value : store_.find(key);
}

ProgressStore::ProgressStore(fs::path file)
    : ProgressStore(std::move(file), store_detail::OpenMode::create_or_replace) {}

ProgressStore::ProgressStore(fs::path file, store_detail::OpenMode mode)
    : path_(std::move(file)), connection_(store_detail::open_store(path_, mode)) {
    auto version = store_detail::data_version(*connection_);
    auto entries = store_detail::load_entries(*connection_);
    if (!version || !entries) {
        throw StoreError(describe(path_) +
                         " cannot be read: " + store_detail::last_error(*connection_));
    }
    data_version_ = *version;
    entries_ = std::move(*entries);
}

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

void ProgressStore::refresh() const {
    // A file that cannot be asked keeps the copy as it is; the next write reports the fault.
    const auto version = store_detail::data_version(*connection_);
    if (!version || *version == data_version_)
        return;
    if (auto entries = store_detail::load_entries(*connection_)) {
        entries_ = std::move(*entries);
        data_version_ = *version;
    }
}

const StoreValue* ProgressStore::find(std::string_view key) const {
    bool decided = false;
    const StoreValue* value = find_in(unsaved_, key, decided);
    return decided ? value : find_in(entries_, key);
}

std::int64_t ProgressStore::get_int(std::string_view key, std::int64_t fallback) const {
    refresh();
    return read_int(find(key), fallback);
}

double ProgressStore::get_float(std::string_view key, double fallback) const {
    refresh();
    return read_float(find(key), fallback);
}

std::string ProgressStore::get_string(std::string_view key, std::string_view fallback) const {
    refresh();
    return read_string(find(key), fallback);
}

bool ProgressStore::has(std::string_view key) const {
    refresh();
    return find(key) != nullptr;
}

bool ProgressStore::transaction(const std::function<void(StoreTransaction&)>& body) {
    store_detail::Connection& connection = *connection_;
    std::string reason;
    bool locked = store_detail::run(connection.begin.get());
    if (locked) {
        // Under the write lock the reload and the body's reads see the file as the commit
        // will find it.
        refresh();
    } else {
        reason = store_detail::last_error(connection);
    }
    StoreTransaction changes(*this);
    try {
        body(changes);
    } catch (...) {
        store_detail::roll_back(connection);
        throw;
    }

    StoreChanges all = unsaved_;
    for (auto& [key, value] : changes.changes_)
        put(all, key, std::move(value));
    if (locked) {
        if (write_to_file(all, reason)) {
            apply_changes(all, entries_);
            if (!unsaved_.empty())
                log(describe(path_) + ": saved what was unsaved");
            unsaved_.clear();
            unsaved_reason_.clear();
            return true;
        }
        store_detail::roll_back(connection);
    }
    if (unsaved_.empty() && !all.empty()) {
        log(describe(path_) + ": cannot save " + join(keys_of(all)) + ": " + reason +
            "; keeping it unsaved and trying again later");
    }
    unsaved_ = std::move(all);
    unsaved_reason_ = std::move(reason);
    return unsaved_.empty();
}

bool ProgressStore::write_to_file(const StoreChanges& changes, std::string& reason) {
    store_detail::Connection& connection = *connection_;
    if (!store_detail::write_changes(connection, changes) ||
        !store_detail::run(connection.commit.get())) {
        reason = store_detail::last_error(connection);
        return false;
    }
    // Our own commit leaves data_version alone, so the copy stays current.
    return true;
}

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
    return transaction([](StoreTransaction&) {});
}

std::vector<std::string> ProgressStore::unsaved_keys() const {
    return keys_of(unsaved_);
}

std::vector<StoreEntry> ProgressStore::entries() const {
    refresh();
    StoreEntries all = entries_;
    apply_changes(unsaved_, all);
    std::vector<StoreEntry> result;
    result.reserve(all.size());
    for (auto& [key, value] : all)
        result.push_back({key, std::move(value)});
    return result;
}

}  // namespace kw::engine
