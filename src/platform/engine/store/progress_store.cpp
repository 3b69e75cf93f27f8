#include "platform/engine/store/progress_store.hpp"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/set_aside.hpp"

namespace kw::engine {
namespace fs = std::filesystem;

void store_detail::CloseDatabase::operator()(sqlite3* db) const {
    // close_v2 waits for statements still alive, which a move assignment can leave behind.
    sqlite3_close_v2(db);
}

void store_detail::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

namespace {

using store_detail::Statement;

// "KWPS" in the header marks the file as a Kestrelwatch progress store.
constexpr int kApplicationId = 0x4b575053;
constexpr int kSchemaVersion = 1;
// Another process (a dump while the game runs) may hold a lock for a moment.
constexpr int kBusyTimeoutMs = 250;

// The CHECK keeps out NULLs and blobs, which have no typed reading.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK "
    "(typeof(value) IN ('integer', 'real', 'text'))) STRICT, WITHOUT ROWID";

// Thrown while opening when the file is not a store of ours; caught by the constructor.
struct InvalidStore {};

std::string describe(const fs::path& file) {
    return "Progress store " + file.string();
}

[[noreturn]] void fail_open(sqlite3* db, const fs::path& file) {
    const int code = sqlite3_errcode(db) & 0xff;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        throw InvalidStore{};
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

enum class Contents { empty, ours };

// Throws InvalidStore unless the file is an empty database or an intact store of ours.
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

// SQLite reads a file shorter than one page as an empty database and would write over it, so
// such files and any without the SQLite header are caught before it opens them.
bool has_database_header(const fs::path& file) {
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    constexpr std::uintmax_t kSmallestPage = 512;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size == 0)
        return true;  // missing or empty: SQLite starts a fresh database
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

std::int64_t truncate_to_int(double value) {
    constexpr double kLimit = 0x1p63;
    if (value >= kLimit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// A null view (a default std::string_view) would otherwise bind SQL NULL.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

// Steps a bound write statement once (`code` is the binding result) and resets it; throws
// StoreError if binding or stepping failed.
void run(sqlite3* db, sqlite3_stmt* statement, int code, const fs::path& file,
         std::string_view verb, std::string_view key) {
    if (code == SQLITE_OK)
        code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        sqlite3_reset(statement);
        return;
    }
    const std::string reason = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    throw StoreError(describe(file) + ": cannot " + std::string(verb) + " \"" + std::string(key) +
                     "\": " + reason);
}

std::optional<fs::path> absolute_from_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

}  // namespace

ProgressStore::ProgressStore(fs::path file)
    : ProgressStore(std::move(file), Mode::create_or_replace) {}

ProgressStore::ProgressStore(fs::path file, Mode mode) : path_(std::move(file)) {
    if (mode == Mode::create_or_replace)
        create_parent(path_);
    std::error_code ignored;
    if (fs::is_directory(path_, ignored)) {
        throw StoreError(describe(path_) + " cannot be opened: it is a folder");
    }
    try {
        open(mode);
        return;
    } catch (const InvalidStore&) {
        close();
    }
    if (mode == Mode::existing_only)
        throw StoreError(describe(path_) + " is not a valid store");
    const fs::path moved = set_aside(path_, std::chrono::system_clock::now());
    log(describe(path_) + " is not a valid store; moved it to " + moved.string() +
        " and started a fresh one");
    try {
        open(mode);
    } catch (const InvalidStore&) {
        close();
        throw StoreError(describe(path_) + " is still not a valid store after moving it aside");
    }
}

std::optional<ProgressStore> ProgressStore::read_existing(const fs::path& file) {
    std::error_code error;
    const bool present = fs::exists(file, error);
    if (error)
        throw StoreError(describe(file) + " cannot be opened: " + error.message());
    if (!present)
        return std::nullopt;
    return ProgressStore(file, Mode::existing_only);
}

ProgressStore::~ProgressStore() = default;

void ProgressStore::open(Mode mode) {
    if (!has_database_header(path_))
        throw InvalidStore{};
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::create_or_replace)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (code != SQLITE_OK) {
        throw StoreError(describe(path_) + " cannot be opened: " +
                         (raw == nullptr ? sqlite3_errstr(code) : sqlite3_errmsg(raw)));
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    const Contents contents = classify(raw, path_);
    if (single(raw, "PRAGMA journal_mode = WAL", path_) != "wal") {
        throw StoreError(describe(path_) + " cannot be opened: the file system refuses WAL mode");
    }
    execute(raw, "PRAGMA synchronous = NORMAL", path_);
    if (contents == Contents::empty) {
        execute(raw,
                std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                    "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                    "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT",
                path_);
    }

    const Statement select = prepare(raw, "SELECT key, value FROM entries", path_);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key_text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        std::string key(key_text == nullptr ? "" : key_text,
                        static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        StoreValue value;
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER:
                value = static_cast<std::int64_t>(sqlite3_column_int64(select.get(), 1));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(select.get(), 1);
                break;
            case SQLITE_TEXT: {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
                value =
                    std::string(text == nullptr ? "" : text,
                                static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1)));
                break;
            }
            default:
                throw InvalidStore{};
        }
        entries_.emplace(std::move(key), std::move(value));
    }
    if (step != SQLITE_DONE)
        fail_open(raw, path_);

    upsert_ = prepare(raw, "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)", path_);
    delete_ = prepare(raw, "DELETE FROM entries WHERE key = ?1", path_);
}

void ProgressStore::close() {
    delete_.reset();
    upsert_.reset();
    db_.reset();
    entries_.clear();
}

fs::path ProgressStore::default_path() {
    if (auto data = absolute_from_environment("XDG_DATA_HOME")) {
        return *data / "kestrelwatch" / "progress.db";
    }
    if (auto home = absolute_from_environment("HOME")) {
        return *home / ".local" / "share" / "kestrelwatch" / "progress.db";
    }
    return fs::path(".") / "progress.db";
}

std::int64_t ProgressStore::get_int(std::string_view key, std::int64_t fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return fallback;
    if (const auto* integer = std::get_if<std::int64_t>(&found->second))
        return *integer;
    if (const auto* real = std::get_if<double>(&found->second))
        return truncate_to_int(*real);
    return fallback;
}

double ProgressStore::get_float(std::string_view key, double fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return fallback;
    if (const auto* real = std::get_if<double>(&found->second))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&found->second)) {
        return static_cast<double>(*integer);
    }
    return fallback;
}

std::string ProgressStore::get_string(std::string_view key, std::string_view fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return std::string(fallback);
    if (const auto* text = std::get_if<std::string>(&found->second))
        return *text;
    return std::string(fallback);
}

bool ProgressStore::has(std::string_view key) const {
    return entries_.contains(key);
}

void ProgressStore::set_int(std::string_view key, std::int64_t value) {
    write(key, value);
}

void ProgressStore::set_float(std::string_view key, double value) {
    if (std::isnan(value)) {
        throw StoreError(describe(path_) + ": cannot write \"" + std::string(key) +
                         "\": not a number");
    }
    write(key, value);
}

void ProgressStore::set_string(std::string_view key, std::string_view value) {
    write(key, std::string(value));
}

void ProgressStore::write(std::string_view key, StoreValue value) {
    sqlite3_stmt* statement = upsert_.get();
    int code = bind_text(statement, 1, key);
    if (code == SQLITE_OK) {
        code = std::visit(
            [statement](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, std::int64_t>) {
                    return sqlite3_bind_int64(statement, 2, held);
                } else if constexpr (std::is_same_v<Held, double>) {
                    return sqlite3_bind_double(statement, 2, held);
                } else {
                    return bind_text(statement, 2, held);
                }
            },
            value);
    }
    run(db_.get(), statement, code, path_, "write", key);
    if (const auto found = entries_.find(key); found != entries_.end()) {
        found->second = std::move(value);
    } else {
        entries_.emplace(std::string(key), std::move(value));
    }
}

void ProgressStore::remove(std::string_view key) {
    sqlite3_stmt* statement = delete_.get();
    run(db_.get(), statement, bind_text(statement, 1, key), path_, "remove", key);
    if (const auto found = entries_.find(key); found != entries_.end())
        entries_.erase(found);
}

std::vector<StoreEntry> ProgressStore::entries() const {
    std::vector<StoreEntry> result;
    result.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        result.push_back({key, value});
    return result;
}

}  // namespace kw::engine
