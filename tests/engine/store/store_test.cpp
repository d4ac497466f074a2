/*
 * Exercises the key-value store on real files in a temporary directory: round trips, crashes,
 * damaged files, locks, links and disk errors. Most tests open a store through the fixture, set
 * values, flush or destroy the store, and then reopen it to see what reached the file. A store
 * holds its data directory while it lives, so it has to be destroyed before the same directory is
 * opened again. Crash tests run the store in forked children, and disk errors come from a
 * fault-injecting SQLite file layer or a file size limit. The shared log is captured rather than
 * echoed, and tests count its lines, so leftovers must be taken out before a count.
 */
#include "engine/store/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <variant>

#include "engine/core/log.h"
#include "support/fault_vfs.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using dovo::Store;
using dovo::StoreType;

namespace {

// Reads the whole file in binary, nul bytes included. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the bytes are in the file when this returns.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs `body` in a forked child and returns its wait status; a body that returns exits with
// the number it returns.
int RunInChild(const std::function<int()>& body) {
    // Emptying the stdio buffers before the fork keeps the child from inheriting pending output
    // and printing it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // _exit skips the exit handlers and static destructors inherited from the test program. Locals
    // of `body` are still destroyed when it returns, so a store opened there flushes on the way
    // out unless the child is killed first.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Runs SQL on a file directly, as another program would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives each test a fresh root and a data directory path below it. `dir_` is not created here, so
// a first open also covers making it. Tests that need files outside the data directory put them in
// `root_`.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_ = std::make_unique<dovo::test::TempDir>("store");
        root_ = temp_->path();
        dir_ = root_ / "data";
        dovo::Log::Get().SetEcho(false);
        // Drops lines logged before the test, which would otherwise spoil its line counts.
        dovo::Log::Get().TakeCaptured();
    }
    void TearDown() override {
        dovo::Log::Get().SetEcho(true);
        temp_.reset();
    }

    // Opens the store where success is expected, with no error text. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value, so the result may still be null after a
    // failure. A result that is not kept is destroyed at the end of the statement, which flushes
    // it and frees the directory.
    std::unique_ptr<Store> OpenStore() {
        std::string error;
        auto store = Store::Open(dir_, error);
        EXPECT_NE(store, nullptr) << error;
        EXPECT_EQ(error, "");
        return store;
    }
    fs::path StoreFile() const { return dir_ / Store::kFileName; }
    // Lists the files the store has set aside as unreadable, sorted by name because directory
    // order is unspecified. The directory must exist, or the iterator throws.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().starts_with("progress.db.corrupt-")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    std::unique_ptr<dovo::test::TempDir> temp_;
    fs::path root_;
    fs::path dir_;
};

using Value = std::variant<int, std::string>;

// Checks a key's type and value, and also that reading it as the other type gives the caller's
// default. The defaults -7 and "default" are not among the values the tests store, so a default
// cannot pass for a stored value.
void ExpectHolds(const Store& store, const std::string& key, const Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        EXPECT_EQ(store.TypeOf(key), StoreType::Int) << key;
        EXPECT_EQ(store.GetInt(key, -7), *number) << key;
        EXPECT_EQ(store.GetString(key, "default"), "default") << key;
    } else {
        EXPECT_EQ(store.TypeOf(key), StoreType::String) << key;
        EXPECT_EQ(store.GetString(key, "default"), std::get<std::string>(value)) << key;
        EXPECT_EQ(store.GetInt(key, -7), -7) << key;
    }
}

TEST_F(StoreTest, AbsentKeysReadTheirDefaults) {
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetInt("Coins", 42), 42);
    EXPECT_EQ(store->GetString("Gdpr"), "");
    EXPECT_EQ(store->GetString("IsPrivacyPolicyAccepted", "No"), "No");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->TypeOf("Coins"), StoreType::Absent);
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(StoreTest, ValuesRoundTripThroughTheFile) {
    // Keys and values chosen to upset quoting, case folding, text encoding and length handling.
    // The two strings with a nul inside pass their length (10 and 3), because the plain
    // constructor would stop at the nul.
    const std::vector<std::pair<std::string, Value>> cases = {
        {"Coins", INT_MAX},
        {"coins", INT_MIN},  // keys differ by case only
        {"COINS", std::string("upper")},
        {"Zero", 0},
        {"Empty", std::string()},
        {"", std::string("the empty key")},
        {"Level 1IsLock", 1},
        {"it's; DROP TABLE entries; --\"", std::string("x'); DELETE FROM entries; --")},
        {"Ünïcødé 钥匙 🚚", std::string("värde ✓")},
        {"tab\tnew\nline", std::string("two\nlines")},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"Long", std::string(100000, 'x')},
    };
    {
        // The scope closes this store before the reopen below, which would otherwise be refused.
        auto store = OpenStore();
        for (const auto& [key, value] : cases) {
            if (const int* number = std::get_if<int>(&value)) {
                store->SetInt(key, *number);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
        for (const auto& [key, value] : cases) ExpectHolds(*store, key, value);  // before flush
        EXPECT_TRUE(store->Flush());
    }
    auto reopened = OpenStore();
    for (const auto& [key, value] : cases) ExpectHolds(*reopened, key, value);
    std::vector<std::string> keys;
    for (const auto& entry : cases) keys.push_back(entry.first);
    // Keys() is expected in byte order, as std::string compares: the empty key first, then "COINS"
    // before "Coins" before "coins".
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(reopened->Keys(), keys);
}

TEST_F(StoreTest, WritingOneTypeReplacesTheOther) {
    {
        auto store = OpenStore();
        store->SetString("Gdpr", "ShowRelevant");
        store->Flush();
        // The string is already in the file, so this change of type has to replace a stored row.
        // The changes to "Mode" below replace each other while still pending. Nothing flushes them
        // explicitly; the destructor does.
        store->SetInt("Gdpr", 3);
        ExpectHolds(*store, "Gdpr", 3);
        store->SetString("Mode", "x");
        store->SetInt("Mode", 2);
        store->SetString("Mode", "open");  // replaced twice before one flush
    }
    {
        auto store = OpenStore();
        ExpectHolds(*store, "Gdpr", 3);
        ExpectHolds(*store, "Mode", std::string("open"));
        store->SetString("Gdpr", "ShowLessRelevant");
    }
    ExpectHolds(*OpenStore(), "Gdpr", std::string("ShowLessRelevant"));
}

TEST_F(StoreTest, DestructorFlushesAndAnIdleFlushLeavesTheFileAlone) {
    {
        auto store = OpenStore();
        store->SetInt("Coins", 300);
    }

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 300);
    // The header's change counter moves with every commit.
    const auto counter = [&] { return ReadBytes(StoreFile()).substr(24, 4); };
    const std::string before = counter();
    EXPECT_TRUE(store->Flush());
    // Setting the value a key already has must not lead to a commit: the counter is compared after
    // this flush too. The 301 below then shows that the counter does move on a real change.
    store->SetInt("Coins", 300);  // unchanged value
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(counter(), before);
    store->SetInt("Coins", 301);
    EXPECT_TRUE(store->Flush());
    EXPECT_NE(counter(), before);
}

TEST_F(StoreTest, KillLosesExactlyTheUnflushedWrites) {
    const int status = RunInChild([&] {
        std::string error;
        auto store = Store::Open(dir_, error);
        if (!store) return 1;
        store->SetInt("Coins", 300);
        store->SetString("Gdpr", "ShowRelevant");
        store->SetInt("Level1IsLock", 1);
        store->Flush();
        // These three are set after the flush: two overwrite flushed values and one adds a key.
        // After the kill the first two must read as flushed and the third must be absent.
        store->SetInt("Coins", 999);
        store->SetString("Gdpr", "ShowLessRelevant");
        store->SetInt("Truck2IsLocked", 1);
        // SIGKILL cannot be caught, so the store's destructor gets no chance to flush. The return
        // below only serves the lambda's type; reaching it would fail the signal check in the
        // parent.
        raise(SIGKILL);
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 300);
    EXPECT_EQ(store->GetString("Gdpr"), "ShowRelevant");
    EXPECT_EQ(store->GetInt("Level1IsLock"), 1);
    EXPECT_FALSE(store->HasKey("Truck2IsLocked"));
    // A store left behind by a killed process must open as a normal one, neither set aside nor
    // logged about.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

// A child flushes generation after generation of 50 keys and is killed at varying moments,
// mostly inside a flush: each reopen must find one whole generation, never a mix.
TEST_F(StoreTest, KillDuringFlushesLeavesTheLastWholeFlush) {
    constexpr int kKeys = 50;
    int lastGeneration = 0;
    for (int round = 0; round < 8; ++round) {
        // Forks directly instead of using RunInChild, because the parent has to go on running to
        // send the kill while the child is still writing.
        const pid_t pid = fork();
        if (pid == 0) {
            std::string error;
            auto store = Store::Open(dir_, error);
            if (!store) _exit(1);
            // Carries on from the generation found in the file, so the numbers grow from round to
            // round. The loop has no end of its own: only the kill stops it.
            for (int generation = store->GetInt("generation") + 1;; ++generation) {
                for (int i = 0; i < kKeys; ++i) store->SetInt("k" + std::to_string(i), generation);
                store->SetInt("generation", generation);
                store->Flush();
            }
        }
        // The delay grows from 20 ms in round 0 to 83 ms in round 7 (20000 + 7 * 9000
        // microseconds), so the kills land at different points of the child's work.
        usleep(static_cast<useconds_t>(20000 + round * 9000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that could not open the store has exited by itself and shows here as not
        // signalled. It stays unreaped until waitpid, so the kill above cannot reach an unrelated
        // process.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child failed to open the store, round " << round;

        auto store = OpenStore();
        const int generation = store->GetInt("generation");
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(store->GetInt("k" + std::to_string(i)), generation) << "round " << round;
        }
        // Equal is allowed: the child may be killed before its first flush of the round, which
        // leaves the previous generation in place.
        EXPECT_GE(generation, lastGeneration);
        lastGeneration = generation;
    }
    EXPECT_GT(lastGeneration, 0);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

// Random SIGKILLs against a child that flushes as fast as it can and reports each flush that
// returned: every reported flush must survive (0 lost flushed writes) and every reopen must
// read (0 unreadable stores). DOVO_KILL_ROUNDS sets the count (make fuzz runs 1,000).
TEST_F(StoreTest, RandomKillsLoseNoFlushedWriteAndNeverLeaveAnUnreadableStore) {
    const char* env = std::getenv("DOVO_KILL_ROUNDS");
    // A value that is not a number becomes 0 through atoi and is raised to 1, so at least one
    // round runs.
    const int rounds = env ? std::max(1, std::atoi(env)) : 30;
    // The fixed seed repeats the same delays from run to run; where in the child's work each kill
    // lands still depends on scheduling.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> delay(0, 30000);
    int lost = 0, unreadable = 0, reported = 0, previous = 0;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            std::string error;
            auto store = Store::Open(dir_, error);
            if (!store) _exit(1);
            for (int generation = store->GetInt("generation") + 1;; ++generation) {
                // The text's length follows from the generation (generation % 97), so the parent
                // can tell from the two values whether they belong to the same flush.
                store->SetInt("generation", generation);
                store->SetString("text", std::string(static_cast<size_t>(generation % 97), 't'));
                if (!store->Flush()) _exit(2);
                // Reported only after Flush has returned true, so each number in the pipe stands
                // for a write the store has promised to keep.
                if (write(pipeFds[1], &generation, sizeof generation) != sizeof generation)
                    _exit(3);
            }
        }
        // The parent must close its own write end, or the read loop below would wait forever
        // instead of seeing the end of the pipe once the child is dead.
        close(pipeFds[1]);
        usleep(static_cast<useconds_t>(2000 + delay(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        int flushed = 0, generation = 0;
        // Reports stay in the pipe after the child dies, so reading them after waitpid loses none.
        // The last one read is the newest flush known to have returned.
        while (read(pipeFds[0], &generation, sizeof generation) == sizeof generation)
            flushed = generation;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed on its own, round " << round;

        // Opens directly instead of through OpenStore, so that a failure is counted as an
        // unreadable store.
        std::string error;
        auto store = Store::Open(dir_, error);
        if (!store || !AsideFiles().empty()) {
            ++unreadable;
            break;
        }
        const int found = store->GetInt("generation");
        // The kill may land after a commit and before its report: one more than known is fine.
        const int known = std::max(flushed, previous);
        previous = found;
        if (found < known || found > known + 1 ||
            store->GetString("text") != std::string(static_cast<size_t>(found % 97), 't'))
            ++lost;
        // Counts rounds with at least one reported flush. Without the check that it is above zero,
        // a run in which each child died too early would pass without having tested anything.
        reported += flushed > 0;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(unreadable, 0);
    EXPECT_GT(reported, 0);
    std::printf("[ figures  ] %d random kills: %d lost flushed writes, %d unreadable stores\n",
                rounds, lost, unreadable);
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideAndKept) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // Writes a proper store for a case to damage. The local store is destroyed on return, so the
    // file is complete and the directory free before the damage is done.
    const auto validStore = [&](int entries) {
        auto store = OpenStore();
        for (int i = 0; i < entries; ++i) {
            store->SetString("key" + std::to_string(i), std::string(200, 'v'));
        }
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const fs::path& file) {
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             WriteBytes(file, bytes);
         }},
        {"a short text file", [](const fs::path& file) { WriteBytes(file, "Coins=300\n"); }},
        {"a truncated store",
         [&](const fs::path& file) {
             // 300 values of 200 bytes come to some 60,000 bytes, so cutting the file in half
             // removes real data and not just slack.
             validStore(300);
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"another program's database",
         [](const fs::path& file) {
             // Has a table named like the store's own, but made with other columns: a matching
             // table name must not be enough to accept the file.
             RunSql(file,
                    "CREATE TABLE entries (key TEXT, value); INSERT INTO entries "
                    "VALUES ('Coins', 5)");
         }},
        {"a store with a foreign table",
         [&](const fs::path& file) {
             validStore(1);
             // The store's own data is intact here; the extra table alone must make the file count
             // as someone else's.
             RunSql(file, "CREATE TABLE spy (x)");
         }},
    };
    // The expected name is a UTC time to the second, with an optional number for a name already in
    // use.
    const std::regex asideName(R"(progress\.db\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        std::vector<std::string> originals;
        // Twice within the same second: the second file must not replace the first.
        for (int round = 0; round < 2; ++round) {
            // Some cases write the file without opening a store first, so the directory must
            // exist. The remove below clears the fresh store that the previous round left behind.
            fs::create_directories(dir_);
            fs::remove(StoreFile());
            c.make(StoreFile());
            // Read before the open, since these are the bytes the file set aside must still have.
            originals.push_back(ReadBytes(StoreFile()));
            // Building a damaged file may open stores of its own; clearing the log makes the count
            // below cover only the open under test.
            dovo::Log::Get().TakeCaptured();

            auto store = OpenStore();
            ASSERT_NE(store, nullptr);
            const auto aside = AsideFiles();
            ASSERT_EQ(aside.size(), originals.size());
            const auto lines = dovo::Log::Get().TakeCaptured();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines[0].starts_with("store: ")) << lines[0];
            EXPECT_NE(lines[0].find("not a readable store"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(aside.back().string()), std::string::npos) << lines[0];

            EXPECT_TRUE(store->Keys().empty());
            store->SetInt("Coins", round);
            // Writes the pending value and frees the directory for the reopen on the next line.
            // The -1 default there tells an absent key from round 0's stored 0.
            store.reset();
            EXPECT_EQ(OpenStore()->GetInt("Coins", -1), round);
            EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
        }
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 2u);
        std::vector<std::string> kept;
        for (const auto& path : aside) {
            EXPECT_TRUE(std::regex_match(path.filename().string(), asideName)) << path;
            kept.push_back(ReadBytes(path));
        }
        // Sorted names put the first one moved first (no suffix before "-2").
        EXPECT_EQ(kept, originals);
    }
}

TEST_F(StoreTest, UnusableDataDirectoryFailsWithoutCreatingAnything) {
    const fs::path file = root_ / "file";
    WriteBytes(file, "keep me");
    fs::create_directories(root_ / "dirstore" / Store::kFileName);
    // In order: a plain file, a path below a plain file, a directory in which the store's own file
    // name is taken by a directory, and an empty path.
    const std::vector<fs::path> dirs = {file, file / "sub" / "dovovozuzu", root_ / "dirstore", ""};
    // Lists everything below the root, sorted so that two listings can be compared whole. Any
    // directory, lock file or store left by a refused open would show up as a difference.
    const auto listing = [&] {
        std::vector<fs::path> all;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) all.push_back(entry);
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = listing();
    for (const auto& dir : dirs) {
        std::string error;
        EXPECT_EQ(Store::Open(dir, error), nullptr) << dir;
        EXPECT_TRUE(error.starts_with("store: ")) << error;
        // An empty path has nothing to name, so its error has words of its own; the others must
        // name the directory.
        EXPECT_NE(error.find(dir.empty() ? "no data directory" : dir.string()), std::string::npos)
            << error;
    }
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(ReadBytes(file), "keep me");
}

TEST_F(StoreTest, FileLockedByAnotherProcessIsNotTakenForCorrupt) {
    // The temporary store writes its value and lets go of the directory at the end of this
    // statement, before the other connection takes its lock.
    OpenStore()->SetInt("Coins", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    // A second connection in this process is enough here: SQLite's exclusive lock shuts out other
    // connections, wherever they live.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::string error;
    EXPECT_EQ(Store::Open(dir_, error), nullptr);
    EXPECT_NE(error.find("locked"), std::string::npos) << error;

    // The lock must be gone before the store is opened again below, which shows that the file kept
    // its value.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(OpenStore()->GetInt("Coins"), 5);
}

TEST_F(StoreTest, FailedFlushKeepsItsWritesForTheNextFlush) {
    // A file size limit makes the disk look full to this child only.
    const int status = RunInChild([&] {
        std::string error;
        auto store = Store::Open(dir_, error);
        if (!store) return 10;
        store->SetInt("Coins", 1);
        if (!store->Flush()) return 11;
        dovo::Log::Get().TakeCaptured();
        // Going over the file size limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored, the write fails with an error instead, as the store must see it.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // The limit is the file's present size, so the file cannot grow and the 200,000 bytes
        // below cannot fit. Only the soft limit is lowered, which lets the child raise it again
        // later.
        limit.rlim_cur = fs::file_size(StoreFile());
        setrlimit(RLIMIT_FSIZE, &limit);

        store->SetString("Big", std::string(200000, 'b'));
        store->SetInt("Coins", 2);
        if (store->Flush()) return 12;
        // Both writes must still be pending, and reads must give the new value although the file
        // does not have it.
        if (store->PendingCount() != 2 || store->GetInt("Coins") != 2) return 13;
        const auto lines = dovo::Log::Get().TakeCaptured();
        if (lines.size() != 1 || !lines[0].starts_with("store: flush")) return 14;

        limit.rlim_cur = unlimited;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store->Flush() || store->PendingCount() != 0) return 15;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 2);
    EXPECT_EQ(store->GetString("Big").size(), 200000u);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(StoreTest, FileRemovedWhileOpenIsWrittenAgainInFull) {
    auto store = OpenStore();
    store->SetInt("Coins", 300);
    ASSERT_TRUE(store->Flush());
    fs::remove(StoreFile());
    // Only this key is pending when the flush finds the file gone. Coins was flushed earlier and
    // is expected in the new file too, so the store has to write all it holds and not just the
    // changes.
    store->SetInt("Level1IsLock", 1);
    EXPECT_TRUE(store->Flush());
    const auto lines = dovo::Log::Get().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("was removed"), std::string::npos) << lines[0];
    store.reset();

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("Coins"), 300);
    EXPECT_EQ(reopened->GetInt("Level1IsLock"), 1);
}

TEST_F(StoreTest, FileReplacedWhileOpenIsNotOverwritten) {
    auto store = OpenStore();
    store->SetInt("Coins", 300);
    ASSERT_TRUE(store->Flush());
    const fs::path saved = dir_ / "saved";
    // Renaming keeps the original file whole, so it can be put back below while the store is still
    // open.
    fs::rename(StoreFile(), saved);
    WriteBytes(StoreFile(), "someone else's file");

    store->SetInt("Coins", 600);
    EXPECT_FALSE(store->Flush());
    // The refused write stays pending; the flush after the original file returns is the one that
    // stores it.
    EXPECT_EQ(store->PendingCount(), 1u);
    EXPECT_EQ(ReadBytes(StoreFile()), "someone else's file");
    const auto lines = dovo::Log::Get().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("replaced"), std::string::npos) << lines[0];

    fs::rename(saved, StoreFile());  // our file is back: the kept write goes in
    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("Coins"), 600);
}

// Where the file system is not the durable place (the browser's, kept in IndexedDB), the
// platform carries each committed flush on: the hook hears every flush that wrote, once the
// file holds it, and no other.
TEST_F(StoreTest, TheFlushedHookHearsEveryFlushThatWroteAndNoOther) {
    auto store = OpenStore();
    std::vector<int> heard;  // what the file held each time the hook ran
    // Reads the file through a separate read-only connection, so the value recorded is what
    // another reader would see at that moment, not what the store has in memory. It stays -1 if
    // the file cannot be opened or has no such row. A connection is closed even after a failed
    // open, as SQLite requires.
    store->SetOnFlushed([&] {
        sqlite3* db = nullptr;
        int coins = -1;
        if (sqlite3_open_v2(StoreFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* row = nullptr;
            sqlite3_prepare_v2(db, "SELECT int_value FROM entries WHERE key = 'Coins'", -1, &row,
                               nullptr);
            if (row && sqlite3_step(row) == SQLITE_ROW) coins = sqlite3_column_int(row, 0);
            sqlite3_finalize(row);
        }
        sqlite3_close(db);
        heard.push_back(coins);
    });
    EXPECT_TRUE(store->Flush());  // nothing pending
    store->SetInt("Coins", 300);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Flush());  // nothing pending again
    store->SetInt("Coins", 600);
    EXPECT_TRUE(store->Flush());
    // Four flushes but two entries: the two with nothing pending did not run the hook. The values
    // show that each commit was complete before the hook ran.
    EXPECT_EQ(heard, (std::vector<int>{300, 600}));

    // A flush that fails writes nothing, and the hook does not hear of it.
    const fs::path saved = dir_ / "saved";
    fs::rename(StoreFile(), saved);
    WriteBytes(StoreFile(), "someone else's file");
    store->SetInt("Coins", 900);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(heard.size(), 2u);
    dovo::Log::Get().TakeCaptured();
    fs::rename(saved, StoreFile());
    // This flush must leave nothing pending. `heard` is destroyed before `store`, whose destructor
    // flushes and would otherwise run the hook on a vector that is gone.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(heard, (std::vector<int>{300, 600, 900}));
}

// Two copies on one directory would undo each other's writes: the second is refused, names the
// holder, and may open once the first is gone.
TEST_F(StoreTest, ASecondOpenerIsRefusedWhileTheFirstHoldsTheDirectory) {
    auto first = OpenStore();
    first->SetInt("Coins", 1);
    std::string error;
    EXPECT_EQ(Store::Open(dir_, error), nullptr);
    // The process named is this one, because both opens happen here: the lock also holds between
    // two stores in a single process.
    EXPECT_EQ(error, "store: data directory " + dir_.string() +
                         " is in use by another copy of the game (process " +
                         std::to_string(getpid()) + " holds the lock " +
                         (dir_ / Store::kLockFileName).string() + ")");
    // Deleting the lock file does not let a second copy in: the directory itself is held.
    fs::remove(dir_ / Store::kLockFileName);
    EXPECT_EQ(Store::Open(dir_, error), nullptr);
    // Only the start is compared now: with the lock file deleted, the words in the brackets may
    // differ.
    EXPECT_TRUE(error.starts_with("store: data directory " + dir_.string() +
                                  " is in use by another copy of the game ("))
        << error;
    // The first store must still be able to write after its lock file was deleted and two others
    // were turned away.
    first->SetInt("Coins", 2);
    first.reset();
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 2);
    EXPECT_TRUE(AsideFiles().empty());
}

// Copies started together on a fresh directory: exactly one opens the store, the others are
// refused by the lock; none fails to create it ("table entries already exists").
TEST_F(StoreTest, CopiesStartingTogetherOnAFreshDirectoryNeverCollide) {
    for (int round = 0; round < 4; ++round) {
        fs::remove_all(dir_);
        // The pipe serves as a starting gate: nothing is written to it, and the children wait in
        // read until the last write end is closed.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 6; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Each child must close its inherited write end, or it would hold the gate shut
                // for itself and the others.
                close(ready[1]);
                char go = 0;
                if (read(ready[0], &go, 1) < 0) _exit(9);
                std::string error;
                auto store = Store::Open(dir_, error);
                if (store) {
                    usleep(50000);  // hold it while the others try
                    _exit(0);
                }
                // The exit code tells the parent the outcome: 0 opened, 1 refused because the
                // directory is in use, 2 failed for some other reason.
                _exit(error.find("is in use by another copy") != std::string::npos ? 1 : 2);
            }
            children.push_back(pid);
        }
        close(ready[0]);
        close(ready[1]);  // every child starts at once
        int opened = 0, refused = 0;
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 2) << "a copy failed for another reason";
            (WEXITSTATUS(status) == 0 ? opened : refused)++;
        }
        // More than one is allowed, because a child that is scheduled late may try after the first
        // has finished its 50 ms and gone.
        EXPECT_GE(opened, 1);
        EXPECT_EQ(opened + refused, 6);
        EXPECT_NE(OpenStore(), nullptr);
    }
}

// A link named progress.db could send every write to a file outside the data directory.
TEST_F(StoreTest, AStoreFileThatIsASymbolicLinkIsNotFollowed) {
    fs::create_directories(dir_);
    const fs::path outside = root_ / "outside.db";
    WriteBytes(outside, "not ours");
    // The second name is the one SQLite gives the database's rollback journal, which it writes
    // beside the file.
    for (const char* name : {Store::kFileName, "progress.db-journal"}) {
        fs::create_symlink(outside, dir_ / name);
        std::string error;
        EXPECT_EQ(Store::Open(dir_, error), nullptr) << name;
        EXPECT_EQ(error,
                  "store: " + (dir_ / name).string() +
                      " is a symbolic link; the store is kept only in the data directory itself");
        // Removes the link and not its target, so that the next name is tried alone.
        fs::remove(dir_ / name);
    }
    EXPECT_EQ(ReadBytes(outside), "not ours");
    EXPECT_TRUE(AsideFiles().empty());
}

// Many home directories are links, or lie below one: only the store file and its journal
// may not be links themselves.
TEST_F(StoreTest, ADataDirectoryBelowOrThroughALinkOpens) {
    fs::create_directories(root_ / "real" / "sub");
    fs::create_symlink(root_ / "real", root_ / "link");
    fs::create_symlink(root_ / "real" / "sub", root_ / "direct");
    // Three ways through a link: a directory below one, a link that is the data directory itself,
    // and directories below a link that have yet to be made. The first two lead to the same real
    // directory, so the second finds the store the first one left.
    for (const fs::path& dir :
         {root_ / "link" / "sub", root_ / "direct", root_ / "link" / "fresh" / "dovovozuzu"}) {
        SCOPED_TRACE(dir);
        // The fixture's helpers work on `dir_`, so pointing it at the case's directory makes them
        // open and search there.
        dir_ = dir;
        OpenStore()->SetInt("Coins", 300);
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Coins"), 300);
        // The path is reported as it was given, with the links left in it; the checks after the
        // loop look at the real places.
        EXPECT_EQ(store->Path(), dir / Store::kFileName);
        EXPECT_TRUE(AsideFiles().empty());
    }
    EXPECT_TRUE(fs::is_regular_file(root_ / "real" / "sub" / Store::kFileName));
    EXPECT_TRUE(fs::is_regular_file(root_ / "real" / "fresh" / "dovovozuzu" / Store::kFileName));
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

// A read that fails is the disk's fault, not the file's: once is looked past, and a read that
// keeps failing stops the game with the file left where it is; neither moves it aside.
TEST_F(StoreTest, AReadErrorWhileOpeningIsNotCorruption) {
    {
        // Enough data to spread over many pages, so that opening takes more than the ten reads
        // asked for below.
        auto store = OpenStore();
        for (int i = 0; i < 300; ++i)
            store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    const std::string bytes = ReadBytes(StoreFile());
    using Call = dovo::test::FaultVfs::Call;
    dovo::test::FaultVfs disk;
    // A run without faults, to count the reads it takes. The loop then places a fault at each of
    // those positions in turn.
    ASSERT_NE(OpenStore(), nullptr);
    const int reads = disk.calls(Call::Read);
    ASSERT_GT(reads, 10);
    for (int at = 0; at < reads; ++at) {
        SCOPED_TRACE("read " + std::to_string(at));
        disk.FailReads(1, EIO, at);
        auto store = OpenStore();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->Keys().size(), 300u);
        // Frees the directory; otherwise the next open would be refused by the lock before it came
        // to the failing read.
        store.reset();

        // With -1 the reads keep failing from this position on, where the call above failed just
        // one.
        disk.FailReads(-1, EIO, at);
        std::string error;
        EXPECT_EQ(Store::Open(dir_, error), nullptr);
        EXPECT_EQ(error,
                  "store: cannot read " + StoreFile().string() +
                      ": disk I/O error (SQLITE_IOERR_READ: Input/output error); the file is "
                      "left as it is");
        disk.Heal();
        EXPECT_TRUE(AsideFiles().empty());
        // Byte for byte the same after both the passing and the lasting error, so an open that
        // meets a bad read has not written to the file either.
        EXPECT_EQ(ReadBytes(StoreFile()), bytes);
    }
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

// A flush that fails says why, in SQLite's words and the system's, and keeps its writes.
TEST_F(StoreTest, AFailedFlushNamesItsCause) {
    using Call = dovo::test::FaultVfs::Call;
    // Each row makes one kind of disk call fail with a system error and gives the text expected
    // for it. The delete row matters because SQLite commits by deleting its rollback journal: if
    // that fails, the flush has failed although the data was written.
    const struct {
        Call call;
        int error;
        const char* cause;
    } cases[] = {
        {Call::Write, ENOSPC, "database or disk is full (SQLITE_FULL)"},
        {Call::Write, EIO, "disk I/O error (SQLITE_IOERR_WRITE: Input/output error)"},
        {Call::Sync, EIO, "disk I/O error (SQLITE_IOERR_FSYNC: Input/output error)"},
        {Call::Delete, EIO, "disk I/O error (SQLITE_IOERR_DELETE: Input/output error)"},
    };
    int coins = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        dovo::test::FaultVfs disk;
        auto store = OpenStore();
        // The counter gives both keys a new value in each case (1 and 5001 characters, then 2 and
        // 5002), so two writes are pending each time, as the message below expects. An unchanged
        // value would not be written.
        store->SetInt("Coins", ++coins);
        store->SetString("Gdpr", std::string(5000 + coins, 'g'));
        disk.Fail(c.call, -1, c.error);
        EXPECT_FALSE(store->Flush());
        // Makes sure the flush failed through the planted fault and not for another reason.
        EXPECT_GT(disk.failed(c.call), 0);
        const auto lines = dovo::Log::Get().TakeCaptured();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "store: flush to " + StoreFile().string() + " failed: " + c.cause +
                                "; 2 writes kept for the next flush");
        // With the disk working again, the same two writes must go in without being set anew.
        disk.Heal();
        EXPECT_TRUE(store->Flush());
        store.reset();
        EXPECT_EQ(OpenStore()->GetInt("Coins"), coins);
        dovo::Log::Get().TakeCaptured();
    }
    EXPECT_TRUE(AsideFiles().empty());
}

// A disk that stays full fails every flush; the player is told once, and again only after a
// flush has worked in between.
TEST_F(StoreTest, AFailingFlushIsReportedOnceUntilOneSucceeds) {
    auto store = OpenStore();
    store->SetInt("Coins", 300);
    ASSERT_TRUE(store->Flush());
    const fs::path saved = dir_ / "saved";
    fs::rename(StoreFile(), saved);
    WriteBytes(StoreFile(), "someone else's file");
    dovo::Log::Get().TakeCaptured();
    for (int i = 0; i < 3; ++i) {
        // A new value each time keeps something pending, so each of the three flushes really tries
        // to write.
        store->SetInt("Coins", 301 + i);
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(store->FlushFailed());
    }
    EXPECT_EQ(dovo::Log::Get().TakeCaptured().size(), 1u);
    // The rename replaces the foreign file, so the store finds its own file again and the next
    // flush works.
    fs::rename(saved, StoreFile());
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->FlushFailed());
    // The same fault a second time. One line must appear again, because the success in between has
    // ended the first run of failures.
    fs::rename(StoreFile(), saved);
    WriteBytes(StoreFile(), "someone else's file");
    dovo::Log::Get().TakeCaptured();
    store->SetInt("Coins", 400);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(dovo::Log::Get().TakeCaptured().size(), 1u);
    fs::remove(StoreFile());
    fs::rename(saved, StoreFile());
    EXPECT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("Coins"), 400);
}

}  // namespace
