/*
 * Pins down how a progress store reads and writes values, copes with a file that refuses a write,
 * and shares that file with other connections. Many tests write through one store and then open
 * the path again, because the first store's reads also show values that have not been saved. A raw
 * SQLite connection plays the other process: it holds the write lock to make saves fail, or
 * commits changes that the store has to notice. Refused changes wait in memory until a later
 * write, transaction, retry or scene change gets them through. The closing tests cover opening,
 * moving and locating the file.
 */
#include "platform/engine/store/progress_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "platform/engine/core/log.hpp"
#include "platform/engine/store/store_system.hpp"
#include "store_test_support.hpp"

namespace kw::engine {
namespace {

using testing::StoreTest;
using Limits = std::numeric_limits<std::int64_t>;

TEST_F(StoreTest, MissingKeysReadAsTheirFallback) {
    ProgressStore store(file());
    EXPECT_FALSE(store.has("TotalScore"));
    EXPECT_EQ(store.get_int("TotalScore"), 0);
    EXPECT_EQ(store.get_int("TotalScore", -5), -5);
    EXPECT_EQ(store.get_float("Sensitivity", 1.5), 1.5);
    EXPECT_EQ(store.get_string("Name", "pilot"), "pilot");
    // Asking for missing keys, with or without a fallback, must not create entries for them.
    EXPECT_TRUE(store.entries().empty());
}

struct TypedCase {
    const char* name;
    StoreValue stored;
    std::int64_t as_int;    // read with fallback 99
    double as_float;        // read with fallback 0.5
    std::string as_string;  // read with fallback "none"
};

class TypedReads : public StoreTest, public ::testing::WithParamInterface<TypedCase> {};

void put(ProgressStore& store, const std::string& key, const StoreValue& value) {
    // The variant holds one alternative at a time, so one of these three branches runs and the
    // value keeps its own type on the way in.
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        store.set_int(key, *integer);
    if (const auto* real = std::get_if<double>(&value))
        store.set_float(key, *real);
    if (const auto* text = std::get_if<std::string>(&value))
        store.set_string(key, *text);
}

void expect_reads(const ProgressStore& store, const std::string& key, const TypedCase& c) {
    EXPECT_TRUE(store.has(key));
    EXPECT_EQ(store.get_int(key, 99), c.as_int);
    EXPECT_EQ(store.get_float(key, 0.5), c.as_float);
    EXPECT_EQ(store.get_string(key, "none"), c.as_string);
    // Reading the value as other types must neither add an entry nor convert the stored one. A
    // stored 3.0 reads as the integer 3 but is still listed as a double, and the comparison of
    // variants tells the two apart.
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries().front(), (StoreEntry{key, c.stored}));
}

// Each case is read from the live store and again after reopening, so a type that does not
// survive the file (a whole float coming back as an integer, say) shows up.
TEST_P(TypedReads, ReadBackTheSameBeforeAndAfterReopening) {
    const TypedCase& c = GetParam();
    // The key has a space and a two-byte UTF-8 letter in it, so each case also checks that such
    // keys survive the file.
    const std::string key = std::string("key \xC3\xA9 ") + c.name;
    {
        ProgressStore store(file());
        put(store, key, c.stored);
        expect_reads(store, key, c);
    }
    ProgressStore reopened(file());
    expect_reads(reopened, key, c);
}

const double kInf = std::numeric_limits<double>::infinity();

// Numbers convert to each other, and strings do not convert at all: "7" read as an integer gives
// the fallback 99. The largest integer, 2^63 - 1, has no exact double and reads as 2^63. Floats
// lose their fraction towards zero, so -2.75 gives -2, and those beyond the integer range stop at
// its ends. An empty string is a stored value, so it reads as "" and not as "none".
INSTANTIATE_TEST_SUITE_P(
    Values, TypedReads,
    ::testing::Values(
        TypedCase{"int", std::int64_t{42}, 42, 42.0, "none"},
        TypedCase{"int_max", Limits::max(), Limits::max(), 0x1p63, "none"},
        TypedCase{"int_min", Limits::min(), Limits::min(), -0x1p63, "none"},
        TypedCase{"whole_float", 3.0, 3, 3.0, "none"},
        TypedCase{"float_truncates_down", 2.75, 2, 2.75, "none"},
        TypedCase{"negative_float_truncates_up", -2.75, -2, -2.75, "none"},
        TypedCase{"huge_float_saturates", 1e30, Limits::max(), 1e30, "none"},
        TypedCase{"huge_negative_float_saturates", -1e30, Limits::min(), -1e30, "none"},
        TypedCase{"infinity", kInf, Limits::max(), kInf, "none"},
        TypedCase{"numeric_string", std::string("7"), 99, 0.5, "7"},
        TypedCase{"empty_string", std::string(), 99, 0.5, ""},
        TypedCase{"string_with_nul", std::string("a\0b", 3), 99, 0.5, std::string("a\0b", 3)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StoreTest, WritingAnotherTypeReplacesTheEntryForGood) {
    {
        ProgressStore store(file());
        store.set_int("gun", 3);
        store.set_string("gun", "rifle");
        // The string has replaced the integer, so this gives the fallback -1 and not the old 3.
        EXPECT_EQ(store.get_int("gun", -1), -1);
        store.set_float("gun", 0.25);
        store.set_int("cash", 10);
        store.set_int("cash", 20);
    }
    ProgressStore store(file());
    EXPECT_EQ(store.entries(),
              (std::vector<StoreEntry>{{"cash", std::int64_t{20}}, {"gun", 0.25}}));
}

TEST_F(StoreTest, EmptyAndNulContainingKeysAreDistinctEntries) {
    {
        ProgressStore store(file());
        // A default string_view has a null data pointer. It must name the same entry as the
        // literal "" used for reading below.
        store.set_int(std::string_view(), 1);
        // The length of 3 keeps the NUL and the b. Cut at the NUL, this key would become "a" and
        // the next write would overwrite it.
        store.set_int(std::string("a\0b", 3), 2);
        store.set_int("a", 3);
    }
    ProgressStore store(file());
    EXPECT_EQ(store.get_int(""), 1);
    EXPECT_EQ(store.get_int(std::string("a\0b", 3)), 2);
    EXPECT_EQ(store.get_int("a"), 3);
}

TEST_F(StoreTest, EntriesAreSortedByKeyBytes) {
    // Order goes by unsigned bytes: "B" (0x42) comes before "a" (0x61), "a" before the longer
    // "aa", and the accented letter, which starts with 0xC3, comes last. Compared as signed
    // characters it would land ahead of "B".
    const std::vector<StoreEntry> sorted = {
        {"", std::int64_t{0}}, {"B", std::int64_t{1}},   {"a", std::string("x")},
        {"aa", 2.5},           {"ab", std::int64_t{-4}}, {"\xC3\xA9", std::int64_t{5}}};
    {
        ProgressStore store(file());
        // Written in a mixed order, so a listing by time of writing would not pass.
        for (const std::size_t index : {3u, 5u, 0u, 2u, 4u, 1u}) {
            put(store, sorted[index].key, sorted[index].value);
        }
        EXPECT_EQ(store.entries(), sorted);
    }
    EXPECT_EQ(ProgressStore(file()).entries(), sorted);
}

TEST_F(StoreTest, RemoveDeletesTheEntryOnDisk) {
    {
        ProgressStore store(file());
        store.set_int("a", 1);
        store.set_int("b", 2);
        store.remove("a");
        // Removing a key that does not exist is allowed and leaves the other entries alone.
        store.remove("never-there");
        EXPECT_FALSE(store.has("a"));
    }
    EXPECT_EQ(ProgressStore(file()).entries(), (std::vector<StoreEntry>{{"b", std::int64_t{2}}}));
}

TEST_F(StoreTest, NotANumberIsRefusedAndTheOldValueKept) {
    ProgressStore store(file());
    store.set_float("volume", 0.5);
    EXPECT_THROW(store.set_float("volume", std::nan("")), StoreError);
    EXPECT_EQ(store.get_float("volume"), 0.5);
}

// Another connection of the file (another process, say), with SQL run on it directly.
class OtherConnection {
public:
    explicit OtherConnection(const std::filesystem::path& file) {
        // EXPECT and not ASSERT, because ASSERT returns from the function and a constructor does
        // not allow that.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    // Closing also rolls back a transaction left open, so a test that ends early does not keep the
    // file locked. Copying is ruled out below so that a handle is closed once.
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    void run(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

// Another connection holding the write lock makes every write fail once the busy wait runs
// out. The game must carry on with the new values, and the next write that gets through saves
// them all.
TEST_F(StoreTest, RefusedWritesStayReadableAndAreSavedByTheNextWrite) {
    ProgressStore store(file());
    store.set_int("cash", 5);
    store.set_string("name", "kes");

    LogCapture log;
    {
        OtherConnection other(file());
        // Takes the write lock without changing anything. Other connections can still read, but
        // their writes are refused until the ROLLBACK.
        other.run("BEGIN IMMEDIATE");
        EXPECT_FALSE(store.set_int("cash", 6));
        EXPECT_FALSE(store.set_string("gold", "x"));
        // A removal can be refused too. It then hides the entry from reads, although the file
        // still has it, and its key is listed as unsaved along with the others.
        EXPECT_FALSE(store.remove("name"));
        EXPECT_EQ(store.get_int("cash"), 6);
        EXPECT_EQ(store.get_string("gold"), "x");
        EXPECT_FALSE(store.has("name"));
        EXPECT_EQ(store.unsaved_keys(), (std::vector<std::string>{"cash", "gold", "name"}));
        EXPECT_EQ(store.unsaved_reason(), "database is locked");
        // A second store on the same path sees the committed 5, because the refused 6 is held by
        // the first store alone.
        EXPECT_EQ(ProgressStore::read_existing(file())->get_int("cash"), 5);
        other.run("ROLLBACK");
    }
    // Three changes were refused, but just the first, to cash, is logged.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Progress store " + file().string() +
                                  ": cannot save \"cash\": database is locked; keeping it "
                                  "unsaved and trying again later");

    // Writing an unrelated key takes the waiting changes with it: cash becomes 6, gold appears and
    // name is gone, along with the new levels.
    EXPECT_TRUE(store.set_int("levels", 2));
    EXPECT_TRUE(store.unsaved_keys().empty());
    EXPECT_EQ(log.lines().back(), "Progress store " + file().string() + ": saved what was unsaved");
    EXPECT_EQ(
        ProgressStore(file()).entries(),
        (std::vector<StoreEntry>{
            {"cash", std::int64_t{6}}, {"gold", std::string("x")}, {"levels", std::int64_t{2}}}));
}

TEST_F(StoreTest, ASceneChangeRetriesWhatIsUnsaved) {
    StoreSystem system(file());
    {
        OtherConnection other(file());
        other.run("BEGIN IMMEDIATE");
        EXPECT_FALSE(system.store().set_int("cash", 6));
        // The lock is still held, so this retry fails too, and the key has to stay on the list for
        // the next one.
        system.scene_loaded();
        EXPECT_EQ(system.store().unsaved_keys(), std::vector<std::string>{"cash"});
        other.run("ROLLBACK");
    }
    system.scene_loaded();
    EXPECT_TRUE(system.store().unsaved_keys().empty());
    EXPECT_EQ(ProgressStore(file()).get_int("cash"), 6);
}

// What another process commits shows in the next read, without reopening.
TEST_F(StoreTest, ReadsSeeAnotherConnectionsCommits) {
    ProgressStore store(file());
    store.set_int("cash", 5);
    store.set_int("gold", 1);
    OtherConnection other(file());
    // With no BEGIN before them, both statements are committed as soon as they have run.
    other.run("UPDATE entries SET value = 5000 WHERE key = 'cash'");
    other.run("DELETE FROM entries WHERE key = 'gold'");
    EXPECT_EQ(store.get_int("cash"), 5000);
    EXPECT_FALSE(store.has("gold"));
    EXPECT_EQ(store.entries(), (std::vector<StoreEntry>{{"cash", std::int64_t{5000}}}));
}

// In a running game reads look at the file once every few frames: another process's commit
// shows once that many frames have passed, the game's own writes at once.
TEST_F(StoreTest, AGamesReadsSeeOtherCommitsAFewFramesLater) {
    StoreSystem system(file());
    ProgressStore& store = system.store();
    store.set_int("cash", 5);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            system.end_of_frame();
    };
    // Runs one full interval before the outside change, so that the next look at the file is a
    // known number of frames away.
    frames(StoreSystem::kFramesPerLook);
    EXPECT_EQ(store.get_int("cash"), 5);
    OtherConnection other(file());
    other.run("UPDATE entries SET value = 5000 WHERE key = 'cash'");
    // One frame short of the next look, so the read still gives 5 although the file already holds
    // 5000. The single frame further down completes the interval.
    frames(StoreSystem::kFramesPerLook - 1);
    EXPECT_EQ(store.get_int("cash"), 5);
    store.set_int("gold", 2);
    EXPECT_EQ(store.get_int("gold"), 2);
    frames(1);
    EXPECT_EQ(store.get_int("cash"), 5000);
    EXPECT_EQ(store.get_int("gold"), 2);
}

// A purchase: debit and unlock together, on the file's balance at the time of the purchase.
bool buy(ProgressStore& store, std::int64_t price) {
    bool bought = false;
    store.transaction([&](StoreTransaction& t) {
        const std::int64_t gold = t.get_int("gold");
        // Too little gold leaves the body before anything is set, so nothing changes and the
        // result stays false.
        if (gold < price)
            return;
        t.set_int("gold", gold - price);
        t.set_int("rifle", 1);
        // Reads inside the transaction already see its own writes. With 30 gold and a price of 25,
        // this finds 5 and the rifle.
        bought = t.get_int("gold") == gold - price && t.has("rifle");
    });
    return bought;
}

TEST_F(StoreTest, ATransactionCommitsItsWritesTogetherOnTheFilesCurrentValues) {
    ProgressStore store(file());
    store.set_int("gold", 10);
    OtherConnection other(file());
    // The store itself wrote 10, which would not pay for a price of 25. The purchase can succeed
    // just because the transaction reads the 30 now in the file.
    other.run("UPDATE entries SET value = 30 WHERE key = 'gold'");
    EXPECT_TRUE(buy(store, 25));
    EXPECT_EQ(ProgressStore(file()).entries(),
              (std::vector<StoreEntry>{{"gold", std::int64_t{5}}, {"rifle", std::int64_t{1}}}));
    // Only 5 gold is left, so a second purchase is turned down and the balance stays as it is.
    EXPECT_FALSE(buy(store, 25));
    EXPECT_EQ(store.get_int("gold"), 5);
}

TEST_F(StoreTest, ATransactionWhoseBodyThrowsChangesNothing) {
    ProgressStore store(file());
    store.set_int("gold", 10);
    const auto failing = [](StoreTransaction& t) {
        t.set_int("gold", 0);
        t.set_int("rifle", 1);
        // The throw comes after two writes that were fine by themselves, so there is something to
        // undo.
        t.set_float("volume", std::nan(""));
    };
    EXPECT_THROW(store.transaction(failing), StoreError);
    EXPECT_EQ(store.entries(), (std::vector<StoreEntry>{{"gold", std::int64_t{10}}}));
    // A body that throws is dropped for good. That differs from a transaction refused by a locked
    // file, which is kept and tried again.
    EXPECT_TRUE(store.unsaved_keys().empty());
    // The lock was given back: another connection can write at once.
    OtherConnection other(file());
    // This connection has no busy wait, so BEGIN IMMEDIATE would fail at once if the store still
    // held the lock.
    other.run("BEGIN IMMEDIATE; UPDATE entries SET value = 11; COMMIT");
    EXPECT_EQ(store.get_int("gold"), 11);
}

// A balance change the file refused stays an addition: what another process adds meanwhile
// counts too, in the reads while it is unsaved and on the file once it is saved.
TEST_F(StoreTest, AnUnsavedAdditionKeepsWhatAnotherProcessAdded) {
    ProgressStore store(file());
    store.set_int("cash", 5);
    OtherConnection other(file());
    // Raises cash from 5 to 55 but does not commit yet, so the lock is held and other connections
    // still read 5.
    other.run("BEGIN IMMEDIATE; UPDATE entries SET value = value + 50");
    EXPECT_FALSE(store.transaction([](StoreTransaction& t) { t.add_int("cash", 100); }));
    // The waiting addition of 100 is put on top of the committed 5.
    EXPECT_EQ(store.get_int("cash"), 105);
    other.run("COMMIT");
    // The other connection's 55 is now committed, and the same addition gives 155. Had the sum of
    // 105 been kept instead, the 50 would be lost.
    EXPECT_EQ(store.get_int("cash"), 155);
    EXPECT_TRUE(store.transaction([](StoreTransaction& t) {
        t.add_int("cash", 1);
        t.add_int("cash", 2);
        // The waiting 100 is counted before this body's own 1 and 2, so 55 becomes 158. All of it
        // is saved by the one commit.
        EXPECT_EQ(t.get_int("cash"), 158);
    }));
    EXPECT_EQ(ProgressStore(file()).get_int("cash"), 158);
    EXPECT_TRUE(store.unsaved_keys().empty());
}

// Refused as a whole, kept as a whole: a later save never writes the debit without the unlock.
TEST_F(StoreTest, ARefusedTransactionIsKeptAndSavedWhole) {
    ProgressStore store(file());
    store.set_int("gold", 30);
    {
        OtherConnection other(file());
        other.run("BEGIN IMMEDIATE");
        EXPECT_FALSE(store.transaction([](StoreTransaction& t) {
            t.set_int("gold", 5);
            t.set_int("rifle", 1);
        }));
        EXPECT_EQ(store.unsaved_keys(), (std::vector<std::string>{"gold", "rifle"}));
        other.run("ROLLBACK");
    }
    EXPECT_TRUE(store.retry_unsaved());
    EXPECT_EQ(ProgressStore(file()).entries(),
              (std::vector<StoreEntry>{{"gold", std::int64_t{5}}, {"rifle", std::int64_t{1}}}));
}

TEST_F(StoreTest, CreatesMissingParentFolders) {
    const auto nested = dir() / "a" / "b" / "progress.db";
    // The temporary store is closed at the end of the statement, so the next line opens the file
    // anew.
    ProgressStore(nested).set_int("x", 1);
    EXPECT_EQ(ProgressStore(nested).get_int("x"), 1);
}

TEST_F(StoreTest, UnopenablePathsThrowNamingThePath) {
    // Two ways to block a path: a folder where the file should be, and a plain file where a parent
    // folder should be.
    std::filesystem::create_directory(dir() / "folder.db");
    testing::write_bytes(dir() / "plain", "not a folder");
    for (const auto& path : {dir() / "folder.db", dir() / "plain" / "progress.db"}) {
        SCOPED_TRACE(path.string());
        try {
            ProgressStore store(path);
            ADD_FAILURE() << "opened";
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
    }
    // A path that cannot be opened is not treated as an invalid store. What stands in the way is
    // neither moved nor written to.
    EXPECT_TRUE(std::filesystem::is_empty(dir() / "folder.db"));
    EXPECT_EQ(testing::read_bytes(dir() / "plain"), "not a folder");
}

TEST_F(StoreTest, ReadExistingOfAMissingStoreCreatesNothing) {
    // A missing store gives an empty result and not an exception, and its missing parent folder is
    // not made either.
    EXPECT_FALSE(ProgressStore::read_existing(dir() / "sub" / "progress.db").has_value());
    EXPECT_FALSE(ProgressStore::read_existing(file()).has_value());
    EXPECT_TRUE(std::filesystem::is_empty(dir()));
}

TEST_F(StoreTest, ReadExistingSeesTheEntriesAndLeavesNoCompanionFiles) {
    ProgressStore(file()).set_int("levels", 4);
    {
        std::optional<ProgressStore> store = ProgressStore::read_existing(file());
        ASSERT_TRUE(store.has_value());
        EXPECT_EQ(store->get_int("levels"), 4);
        EXPECT_EQ(store->path(), file());
    }
    // Checked after the block has closed the store, since a WAL database may have these files
    // beside it while it is open.
    EXPECT_FALSE(std::filesystem::exists(file().string() + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file().string() + "-shm"));
}

TEST_F(StoreTest, AMovedStoreKeepsWorking) {
    ProgressStore first(file());
    first.set_int("a", 1);
    ProgressStore second(std::move(first));
    second.set_int("b", 2);
    // Opened on another path on purpose: the assignment has to replace a store that is already in
    // use, and the later write must go to the file taken over.
    ProgressStore third(dir() / "other.db");
    third = std::move(second);
    third.set_int("c", 3);
    EXPECT_EQ(third.path(), file());
    // One entry came through each of the three stores, and all of them must be in the same file.
    EXPECT_EQ(ProgressStore(file()).entries().size(), 3u);
}

class DefaultPath : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer that getenv
            // returned. An unset variable is kept as nullopt, so that it can be told apart from an
            // empty one.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            set(name.c_str(), value);
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        // Tests whether there is a value, not whether it has any text: an empty string sets the
        // variable to empty, and nullopt removes it.
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative, it gives way to
    // HOME. An empty HOME is treated like an unset one, which leaves the current folder.
    const Case cases[] = {
        {"/data", "/home/p", "/data/kestrelwatch/progress.db"},
        {std::nullopt, "/home/p", "/home/p/.local/share/kestrelwatch/progress.db"},
        {"", "/home/p", "/home/p/.local/share/kestrelwatch/progress.db"},
        {"relative/data", "/home/p", "/home/p/.local/share/kestrelwatch/progress.db"},
        {std::nullopt, std::nullopt, "./progress.db"},
        {std::nullopt, "", "./progress.db"},
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(ProgressStore::default_path().string(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace kw::engine
