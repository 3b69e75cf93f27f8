/*
 * Runs the prepared statements of an open connection and converts between SQLite's column types
 * and StoreValue. SQLite failures come back as false or nullopt, with the text available from
 * last_error. Each function that steps a statement also resets it, because one left in mid-step
 * would keep its transaction from ending. Callers wrap write_all between the begin and commit
 * statements and use roll_back when a step fails.
 */
#include "platform/engine/store/store_database.hpp"

#include <sqlite3.h>

#include <type_traits>
#include <variant>

namespace kw::engine::store_detail {

void CloseDatabase::operator()(sqlite3* db) const {
    // close_v2 waits for statements still alive, which a move assignment can leave behind.
    sqlite3_close_v2(db);
}

void FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::string describe(const std::filesystem::path& file) {
    return "Progress store " + file.string();
}

namespace {

// A null view (a default std::string_view) would otherwise bind SQL NULL.
int bind_text(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the text must live until
    // step_once has cleared the bindings. The explicit length keeps embedded NUL characters.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

int bind_value(sqlite3_stmt* statement, int index, const StoreValue& value) {
    return std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::int64_t>) {
                return sqlite3_bind_int64(statement, index, held);
            } else if constexpr (std::is_same_v<Held, double>) {
                return sqlite3_bind_double(statement, index, held);
            } else {
                return bind_text(statement, index, held);
            }
        },
        value);
}

std::string column_text(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length: this call may convert the value to UTF-8, and
    // sqlite3_column_bytes then counts the converted bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text == nullptr ? "" : text,
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Steps once; the binding result `code` short-cuts a failed bind. Resets either way.
bool step_once(sqlite3_stmt* statement, int code) {
    if (code == SQLITE_OK)
        code = sqlite3_step(statement);
    sqlite3_reset(statement);
    // Reset alone keeps bindings, which would leave pointers to the caller's text in the
    // statement.
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

}  // namespace

// Numbers are comparable only within one connection, and its own commits do not change them. A
// failed step gives nullopt, so "unknown" differs from any version.
std::optional<std::int64_t> data_version(Connection& connection) {
    sqlite3_stmt* statement = connection.data_version.get();
    std::optional<std::int64_t> version;
    if (sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_reset(statement);
    return version;
}

std::optional<StoreEntries> load_entries(Connection& connection) {
    sqlite3_stmt* statement = connection.select_all.get();
    StoreEntries entries;
    int step = SQLITE_ROW;
    bool typed = true;
    while (typed && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        StoreValue value;
        // Asked before the value is read, since SQLite leaves the type undefined once a read has
        // converted it.
        switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER:
                value = static_cast<std::int64_t>(sqlite3_column_int64(statement, 1));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(statement, 1);
                break;
            case SQLITE_TEXT:
                value = column_text(statement, 1);
                break;
            default:
                typed = false;  // the table's CHECK keeps these out of any intact file
        }
        entries.emplace(column_text(statement, 0), std::move(value));
    }
    sqlite3_reset(statement);
    // A partial map is never returned: if two rows load and the third step fails, the result is
    // nullopt, not two entries.
    if (!typed || step != SQLITE_DONE)
        return std::nullopt;
    return entries;
}

bool run(sqlite3_stmt* statement) {
    return step_once(statement, SQLITE_OK);
}

bool write_all(Connection& connection, const StoreWrites& writes) {
    for (const auto& [key, value] : writes) {
        // An empty value stands for a removal, whose statement takes the key alone.
        sqlite3_stmt* statement = value ? connection.upsert.get() : connection.remove.get();
        int code = bind_text(statement, 1, key);
        if (code == SQLITE_OK && value)
            code = bind_value(statement, 2, *value);
        // Stops at the first failure with earlier writes still in the open transaction, so the
        // caller has to roll back.
        if (!step_once(statement, code))
            return false;
    }
    return true;
}

void roll_back(Connection& connection) {
    // Autocommit is off only inside a transaction. SQLite may already have ended it after a severe
    // error such as a full disk, and a second ROLLBACK would fail.
    if (sqlite3_get_autocommit(connection.db.get()) == 0)
        step_once(connection.rollback.get(), SQLITE_OK);
}

// Describes the connection's latest failed call, so read it before roll_back or another statement
// replaces it.
std::string last_error(const Connection& connection) {
    return sqlite3_errmsg(connection.db.get());
}

}  // namespace kw::engine::store_detail
