/*
 * Feeds the progress store files that are not valid stores and checks what happens to them.
 * Opening one for writing must move it aside unchanged and start afresh, while opening it for
 * reading must throw and touch nothing; both tests run over the same table of bad files. The
 * remaining tests cover the borders of that rule: empty files that are accepted where they stand,
 * companion files that travel with a bad one, and the choice of a name not yet taken.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/store/set_aside.hpp"
#include "store_test_support.hpp"

namespace kw::engine {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::StoreTest;
using testing::write_bytes;

// Works on the file through SQLite directly, so it can make databases that ProgressStore itself
// would not write.
void run_sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store big enough to span many pages, cut in half.
void write_truncated_store(const fs::path& file) {
    {
        // The block closes the store before its bytes are read, so that the entries are in the
        // main file and not in a -wal beside it.
        ProgressStore store(file);
        for (int i = 0; i < 400; ++i) {
            store.set_string("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
    }
    const std::string bytes = read_bytes(file);
    // The 400 values alone come to 80000 bytes. This bound makes sure that the half kept is still
    // at least 8192 bytes, so the file is cut short but not tiny.
    ASSERT_GT(bytes.size(), 16384u);
    write_bytes(file, bytes.substr(0, bytes.size() / 2));
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores. The function gets the path at which to put the bad file.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class InvalidFile : public StoreTest, public ::testing::WithParamInterface<BadFile> {};

std::vector<fs::path> set_aside_files(const fs::path& dir) {
    // The whole name has to match: progress.db.corrupt-20240102T030405Z counts, but the same name
    // followed by -wal or -2 does not.
    static const std::regex pattern(R"(progress\.db\.corrupt-\d{8}T\d{6}Z)");
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(dir)) {
        if (std::regex_match(item.path().filename().string(), pattern))
            found.push_back(item.path());
    }
    return found;
}

TEST_P(InvalidFile, IsMovedAsideKeptByteForByteAndReplacedByAFreshStore) {
    GetParam().make(file());
    const std::string original = read_bytes(file());

    LogCapture log;
    {
        ProgressStore store(file());
        EXPECT_TRUE(store.entries().empty());
        store.set_int("TotalScore", 150);
    }
    // The log is still being captured here, so a replacement that was itself judged invalid on
    // reopening would show up as a second line.
    EXPECT_EQ(ProgressStore(file()).get_int("TotalScore"), 150);

    const std::vector<fs::path> moved = set_aside_files(dir());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(read_bytes(moved.front()) == original) << "the moved file differs";
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Progress store " + file().string() +
                                       " is not a valid store; moved it to " +
                                       moved.front().string() + " and started a fresh one"});
}

// The same files opened for reading only are refused and left alone.
TEST_P(InvalidFile, IsRefusedUntouchedByReadExisting) {
    GetParam().make(file());
    const std::string original = read_bytes(file());
    // Counts everything in the folder, so a companion file or a moved copy left by the refused
    // opening would change the number.
    const auto listing_before = std::distance(fs::directory_iterator(dir()), {});
    EXPECT_THROW(ProgressStore::read_existing(file()), StoreError);
    EXPECT_TRUE(read_bytes(file()) == original) << "the file was changed";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), {}), listing_before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, InvalidFile,
    ::testing::Values(
        BadFile{"garbage_text", [](const fs::path& f) { write_bytes(f, "cash=100\nlevels=3\n"); }},
        BadFile{"one_byte", [](const fs::path& f) { write_bytes(f, "x"); }},
        BadFile{"a_page_of_zeros",
                [](const fs::path& f) { write_bytes(f, std::string(4096, '\0')); }},
        BadFile{"sqlite_header_then_junk",
                [](const fs::path& f) {
                    // The explicit length of 16 keeps the NUL that ends the header; built from a
                    // plain C string it would be lost.
                    write_bytes(f,
                                std::string("SQLite format 3\0", 16) + std::string(8000, '\x7f'));
                }},
        BadFile{"truncated_store", write_truncated_store},
        BadFile{"foreign_database",
                [](const fs::path& f) {
                    // The table has the name and the columns that a store uses, which must not be
                    // enough to pass for one.
                    run_sql(f,
                            "CREATE TABLE entries (key TEXT, value); INSERT INTO entries "
                            "VALUES ('cash', 1)");
                }},
        BadFile{
            "foreign_database_with_application_id",
            [](const fs::path& f) { run_sql(f, "PRAGMA application_id = 7; CREATE TABLE t (x)"); }},
        BadFile{"store_of_a_newer_version",
                [](const fs::path& f) {
                    // A real store is written and closed first, so the version number is all that
                    // sets this file apart from a valid one.
                    ProgressStore(f).set_int("cash", 1);
                    run_sql(f, "PRAGMA user_version = 2");
                }},
        BadFile{"store_with_a_foreign_table",
                [](const fs::path& f) {
                    ProgressStore(f).set_int("cash", 1);
                    // The store's own table and entry stay intact; the additional table alone
                    // makes the file invalid.
                    run_sql(f, "CREATE TABLE extra (x)");
                }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreTest, EmptyFilesBecomeAStoreInPlace) {
    write_bytes(file(), "");
    run_sql(dir() / "blank.db", "PRAGMA user_version = 0");
    for (const fs::path& path : {file(), dir() / "blank.db"}) {
        LogCapture log;
        ProgressStore(path).set_int("a", 1);
        EXPECT_EQ(ProgressStore(path).get_int("a"), 1);
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_TRUE(set_aside_files(dir()).empty());
}

// A -wal left beside a bad file must go with it, or it would be replayed into the fresh store.
TEST_F(StoreTest, CompanionFilesMoveWithTheBadFile) {
    write_bytes(file(), "junk");
    write_bytes(file().string() + "-wal", "wal bytes");
    write_bytes(file().string() + "-shm", "shm bytes");
    ProgressStore(file()).set_int("a", 1);

    const std::vector<fs::path> moved = set_aside_files(dir());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(moved.front().string() + "-wal"), "wal bytes");
    EXPECT_EQ(read_bytes(moved.front().string() + "-shm"), "shm bytes");
    EXPECT_EQ(ProgressStore(file()).entries(), (std::vector<StoreEntry>{{"a", std::int64_t{1}}}));
}

TEST_F(StoreTest, SetAsideNamesByUtcTimeAndNeverOverwrites) {
    // 2024-01-02 03:04:05 UTC
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1704164645));
    const std::string stamped = file().string() + ".corrupt-20240102T030405Z";
    // The plain stamped name is taken, and -2 is taken too, though just by a -wal companion. The
    // first move therefore lands on -3, which pushes the second, made with the same time, to -4.
    write_bytes(stamped, "older");
    write_bytes(stamped + "-2-wal", "older wal");

    std::vector<std::string> results;
    for (const char* content : {"first", "second"}) {
        write_bytes(file(), content);
        results.push_back(set_aside(file(), when).string());
    }
    EXPECT_EQ(results, (std::vector<std::string>{stamped + "-3", stamped + "-4"}));
    EXPECT_EQ(read_bytes(stamped), "older");
    EXPECT_EQ(read_bytes(stamped + "-2-wal"), "older wal");
    EXPECT_EQ(read_bytes(stamped + "-3"), "first");
    EXPECT_EQ(read_bytes(stamped + "-4"), "second");
    EXPECT_FALSE(fs::exists(file()));
}

}  // namespace
}  // namespace kw::engine
