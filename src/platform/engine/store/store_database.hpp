#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/store/store_value.hpp"

struct sqlite3;
struct sqlite3_stmt;

// The SQLite side of the progress store: opening, creating and checking the file.
namespace kw::engine::store_detail {

struct CloseDatabase {
    void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

enum class OpenMode { create_or_replace, existing_only };

// An open store file with the statements the store runs on it.
struct Connection {
    // Declared first so that the statements are finalized before it closes.
    Database db;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement upsert;
    Statement remove;
    Statement select_all;
    Statement data_version;
};

// "Progress store <file>", the start of every message about it.
std::string describe(const std::filesystem::path& file);

// Opens the store at `file` as ProgressStore's constructors promise. Throws StoreError.
std::unique_ptr<Connection> open_store(const std::filesystem::path& file, OpenMode mode);

// SQLite's data_version of the connection: changes whenever another connection commits.
std::optional<std::int64_t> data_version(Connection& connection);
// Every entry of the file; nullopt if reading fails.
std::optional<StoreEntries> load_entries(Connection& connection);

// Runs a statement without results once and resets it; false on failure.
bool run(sqlite3_stmt* statement);
// Writes `writes` inside the connection's open transaction; false on failure.
bool write_all(Connection& connection, const StoreWrites& writes);
// Rolls back the connection's transaction if one is open.
void roll_back(Connection& connection);
std::string last_error(const Connection& connection);

}  // namespace kw::engine::store_detail
