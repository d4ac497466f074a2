#pragma once
// The progress store: the game's only persistent state, a flat map from case-sensitive text
// keys to 32-bit signed integers or strings, kept in an SQLite file in the data directory.
//
// Reads and writes go to an in-memory map, so a write is visible to every later read at once.
// Flush makes every write since the previous flush durable in one SQLite transaction (rollback
// journal, synchronous=FULL): a kill at any moment loses at most the unflushed writes and never
// leaves the file unreadable. The destructor flushes, which covers an orderly exit.
//
// A world keeps its store (Install), and its objects reach it through the world (Find, or
// Prefs::Of for the six operations of game code). Main thread only. The data directory is held
// by one process at a time (advisory locks on progress.lock and on the directory itself, held
// while the store is open): a second opener fails with a message naming the process that holds
// it.
#include <sys/types.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/world.h"

struct sqlite3;

namespace dovo {

/// What a key currently holds.
enum class StoreType { Absent, Int, String };

class Store final : public Subsystem {
public:
    /// The file name of the store inside the data directory.
    static constexpr const char* kFileName = "progress.db";
    /// The lock file beside it; it holds the id of the process that has the directory.
    static constexpr const char* kLockFileName = "progress.lock";

    /// Opens (creating if missing) dataDir/progress.db, creating dataDir if missing; the
    /// directories on the way may be links, the file and its journal may not. A file that SQLite
    /// reads whole and finds is not a store is moved aside as progress.db.corrupt-<UTC time>
    /// (never overwriting an earlier one, never deleted), a warning is logged and a fresh store
    /// starts. Returns nullptr and fills `error` when the directory cannot be created or
    /// written, is held by another process, or the file cannot be opened or read (a read error
    /// is tried once more, and the file is left as it is).
    static std::unique_ptr<Store> Open(const std::filesystem::path& dataDir, std::string& error);

    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    /// Flushes pending writes.
    ~Store() override;

    /// Hands `store` to `world`, which keeps it until the world goes, after its objects (their
    /// OnDestroy may still write). Returns it.
    static Store& Install(World& world, std::unique_ptr<Store> store);
    /// The progress store of `world`; null when it has none.
    static Store* Find(const World& world) { return world.GetSubsystem<Store>(); }

    /// The integer under `key`; `defaultValue` when the key is absent or holds a string.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores an integer under `key`, replacing whatever the key held. Durable after Flush.
    void SetInt(std::string_view key, int value);
    /// The string under `key`; `defaultValue` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores a string under `key`, replacing whatever the key held. Durable after Flush.
    void SetString(std::string_view key, std::string_view value);
    /// True when `key` holds a value of either type.
    bool HasKey(std::string_view key) const;
    /// The type `key` holds (Absent when it holds nothing), for readers that print any value.
    StoreType TypeOf(std::string_view key) const;
    /// Every key, sorted by byte value (diagnostics).
    std::vector<std::string> Keys() const;

    /// Commits every write since the last successful flush in one transaction; does nothing
    /// when none is pending. On failure logs an error, keeps the writes pending for the next
    /// flush and returns false; the log says so once until a flush succeeds again. If the file
    /// was removed meanwhile it is written again in full
    /// from memory; if another file took its place, nothing is written to either.
    bool Flush();
    /// Called after every flush that wrote something, once SQLite has committed it: where the
    /// file system is not yet the durable place (the browser's, kept in IndexedDB), the
    /// platform carries the file on from there. Unset: the commit is the end of it.
    void SetOnFlushed(std::function<void()> hook) { onFlushed_ = std::move(hook); }
    /// Number of writes waiting for the next flush (one per key).
    size_t PendingCount() const { return dirty_.size(); }
    /// True while the last flush failed (its writes are still pending).
    bool FlushFailed() const { return flushFailed_; }
    /// The store file.
    const std::filesystem::path& Path() const { return path_; }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
    using Value = std::variant<int, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;
    // The file we opened, to notice when it is removed or replaced behind our back.
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
    };
    // The descriptors that hold the directory: the lock file's, and the directory's own.
    class LockHandle {
    public:
        explicit LockHandle(std::array<int, 2> fds) : fds_(fds) {}
        LockHandle(LockHandle&& other) noexcept : fds_(std::exchange(other.fds_, {-1, -1})) {}
        LockHandle& operator=(LockHandle&&) = delete;
        ~LockHandle() { reset(); }
        explicit operator bool() const { return fds_[0] >= 0; }
        void reset();

    private:
        std::array<int, 2> fds_;
    };
    // The store file as given (messages, checks) and as SQLite opens it (its directory
    // resolved).
    struct Paths {
        std::filesystem::path path;
        std::filesystem::path file;
    };
    // Only Open constructs a store.
    struct Token {
        explicit Token() = default;
    };

public:
    /// Use Open.
    Store(Token, Paths paths, DbHandle db, FileId id, ValueMap values, LockHandle lock);

private:
    static bool ReadFileId(const std::filesystem::path& path, FileId& id);
    void Set(std::string_view key, Value value);
    bool EnsureFileIsOurs();
    bool WritePending();
    void ReportFailure(const std::string& message) const;

    LockHandle lock_;  // first: released after the database is closed
    std::filesystem::path path_;
    std::filesystem::path file_;
    DbHandle db_;
    FileId fileId_;
    ValueMap values_;
    std::set<std::string, std::less<>> dirty_;
    bool flushFailed_ = false;
    std::function<void()> onFlushed_;
};

}  // namespace dovo
