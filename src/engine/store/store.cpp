#include "engine/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace dovo {
namespace {

static_assert(std::numeric_limits<int>::digits == 31, "the store holds 32-bit integers");

// "Dovo" in the file header, so another program's SQLite file is never taken for a store.
constexpr int kApplicationId = 0x446F766F;
constexpr int kSchemaVersion = 1;
// How long opening or flushing waits for another process's lock before giving up.
constexpr int kBusyTimeoutMs = 1000;
// Compared verbatim with the schema of a file being opened: anything else is not our store.
constexpr const char* kCreateTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL)), "
    "CHECK (int_value BETWEEN -2147483648 AND 2147483647)) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, int_value, text_value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, "
    "text_value = excluded.text_value";
// Files SQLite keeps next to the database; they belong to it and move with it.
constexpr const char* kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Prepared() const { return rc_ == SQLITE_OK; }
    // SQLITE_ROW, SQLITE_DONE or the error; an unprepared statement returns its prepare error.
    int Step() { return Prepared() ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text && bytes > 0 ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// SQLITE_OK or the (extended) code of the failure.
int Exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// SQLite's own name of an extended result code, which a developer can look up; the codes a
// store on a local disk can meet are named, any other is given by number.
std::string CodeName(int rc) {
    static const std::pair<int, const char*> kNames[] = {
        {SQLITE_ERROR, "SQLITE_ERROR"},
        {SQLITE_PERM, "SQLITE_PERM"},
        {SQLITE_BUSY, "SQLITE_BUSY"},
        {SQLITE_LOCKED, "SQLITE_LOCKED"},
        {SQLITE_NOMEM, "SQLITE_NOMEM"},
        {SQLITE_READONLY, "SQLITE_READONLY"},
        {SQLITE_IOERR, "SQLITE_IOERR"},
        {SQLITE_IOERR_READ, "SQLITE_IOERR_READ"},
        {SQLITE_IOERR_SHORT_READ, "SQLITE_IOERR_SHORT_READ"},
        {SQLITE_IOERR_WRITE, "SQLITE_IOERR_WRITE"},
        {SQLITE_IOERR_FSYNC, "SQLITE_IOERR_FSYNC"},
        {SQLITE_IOERR_DIR_FSYNC, "SQLITE_IOERR_DIR_FSYNC"},
        {SQLITE_IOERR_TRUNCATE, "SQLITE_IOERR_TRUNCATE"},
        {SQLITE_IOERR_FSTAT, "SQLITE_IOERR_FSTAT"},
        {SQLITE_IOERR_UNLOCK, "SQLITE_IOERR_UNLOCK"},
        {SQLITE_IOERR_RDLOCK, "SQLITE_IOERR_RDLOCK"},
        {SQLITE_IOERR_DELETE, "SQLITE_IOERR_DELETE"},
        {SQLITE_IOERR_NOMEM, "SQLITE_IOERR_NOMEM"},
        {SQLITE_IOERR_ACCESS, "SQLITE_IOERR_ACCESS"},
        {SQLITE_IOERR_LOCK, "SQLITE_IOERR_LOCK"},
        {SQLITE_IOERR_CLOSE, "SQLITE_IOERR_CLOSE"},
        {SQLITE_IOERR_SEEK, "SQLITE_IOERR_SEEK"},
        {SQLITE_IOERR_DELETE_NOENT, "SQLITE_IOERR_DELETE_NOENT"},
        {SQLITE_CORRUPT, "SQLITE_CORRUPT"},
        {SQLITE_FULL, "SQLITE_FULL"},
        {SQLITE_CANTOPEN, "SQLITE_CANTOPEN"},
        {SQLITE_PROTOCOL, "SQLITE_PROTOCOL"},
        {SQLITE_NOTADB, "SQLITE_NOTADB"},
    };
    for (const auto& [code, name] : kNames)
        if (code == rc) return name;
    return "SQLite code " + std::to_string(rc);
}

// "TEXT (CODE: the system's error)", the system's error left out when there is none.
std::string Describe(std::string text, int rc, int system) {
    text += " (" + CodeName(rc);
    if (system != 0) text += std::string(": ") + std::strerror(system);
    return text + ")";
}

// Why `rc` happened on `db`, as precisely as SQLite and the system can say: "disk I/O error
// (SQLITE_IOERR_FSYNC: Input/output error)", "database or disk is full (SQLITE_FULL)". Called
// right after the call that failed: the system's error is errno as that call left it, which is
// what SQLite's own VFS reports as the last error (it keeps it only for some of its calls).
std::string ErrorText(sqlite3* db, int rc) {
    const int system = errno;
    const int primary = rc & 0xff;
    const bool fromTheSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    return Describe(sqlite3_extended_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc),
                    rc, fromTheSystem ? system : 0);
}

// A read or I/O error says nothing about what the file holds.
bool IsIoError(int rc) { return (rc & 0xff) == SQLITE_IOERR; }

// Corruption and "not a database" mean the file's content is bad; every other failure (locks,
// permissions, I/O) says nothing about the content, so such a file is never moved aside.
bool IsContentError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// ReadFailed: a read or I/O error, which says nothing about what the file holds.
enum class Verdict { Loaded, Empty, NotAStore, ReadFailed, Failed };

struct Inspection {
    Verdict verdict = Verdict::Failed;
    std::string reason;
};

Inspection FromError(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return {Verdict::Failed, "it is locked by another process"};
    }
    if (IsContentError(rc)) return {Verdict::NotAStore, sqlite3_errmsg(db)};
    return {IsIoError(rc) ? Verdict::ReadFailed : Verdict::Failed, ErrorText(db, rc)};
}

// Runs a query returning one integer (a pragma or a count).
int QueryInt(sqlite3* db, const char* sql, int& out) {
    Statement query(db, sql);
    const int rc = query.Step();
    if (rc != SQLITE_ROW) return rc;
    out = sqlite3_column_int(query.Get(), 0);
    return SQLITE_OK;
}

// Checks that `db` is an intact store of ours and reads every entry into `values`.
template <typename Map>
Inspection Inspect(sqlite3* db, Map& values) {
    {
        Statement check(db, "PRAGMA quick_check");
        const int rc = check.Step();
        if (rc != SQLITE_ROW) return FromError(db, rc);
        const std::string result = ColumnText(check.Get(), 0);
        if (result != "ok") return {Verdict::NotAStore, "integrity check failed: " + result};
    }
    int applicationId = 0, version = 0, objects = 0;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &applicationId},
                            std::pair{"PRAGMA user_version", &version},
                            std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        if (const int rc = QueryInt(db, sql, *out); rc != SQLITE_OK) return FromError(db, rc);
    }
    if (applicationId == 0 && version == 0 && objects == 0) return {Verdict::Empty, {}};
    if (applicationId != kApplicationId) {
        return {Verdict::NotAStore, "it is an SQLite file of another program"};
    }
    if (version != kSchemaVersion) {
        return {Verdict::NotAStore, "unknown store version " + std::to_string(version)};
    }
    {
        Statement schema(db, "SELECT sql FROM sqlite_schema WHERE name = 'entries'");
        const int rc = schema.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return FromError(db, rc);
        if (objects != 1 || rc != SQLITE_ROW || ColumnText(schema.Get(), 0) != kCreateTable) {
            return {Verdict::NotAStore, "its tables are not those of a store"};
        }
    }
    Statement rows(db, "SELECT key, int_value, text_value FROM entries");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* row = rows.Get();
        const int keyType = sqlite3_column_type(row, 0);
        const int intType = sqlite3_column_type(row, 1);
        const int textType = sqlite3_column_type(row, 2);
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        std::string key = ColumnText(row, 0);
        if (keyType == SQLITE_TEXT && intType == SQLITE_INTEGER && textType == SQLITE_NULL &&
            number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            values.emplace(std::move(key), static_cast<int>(number));
        } else if (keyType == SQLITE_TEXT && intType == SQLITE_NULL && textType == SQLITE_TEXT) {
            values.emplace(std::move(key), ColumnText(row, 2));
        } else {
            return {Verdict::NotAStore, "it holds an entry that is neither an integer nor a text"};
        }
    }
    if (rc != SQLITE_DONE) return FromError(db, rc);
    return {Verdict::Loaded, {}};
}

int Configure(sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A rollback journal synced in full: a commit is durable once Flush returns, and a kill at
    // any point leaves either the old or the new state, never a half-written file.
    const int rc = Exec(db, "PRAGMA journal_mode = DELETE");
    return rc != SQLITE_OK ? rc : Exec(db, "PRAGMA synchronous = FULL");
}

// Opens `file`, the store's path with its directory resolved (see Store::Open), so that SQLite
// can refuse a link in its place. SQLITE_OK, or the code of the failure with `reason` filled
// (opening reads the file's header already).
template <typename Handle>
int OpenConnection(const fs::path& file, int flags, Handle& db, std::string& reason) {
    sqlite3* raw = nullptr;
    errno = 0;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    db.reset(raw);  // a failed open still hands back a handle that must be closed
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        return rc;
    }
    if (raw) rc = sqlite3_extended_errcode(raw);
    reason = raw ? ErrorText(raw, rc) : sqlite3_errstr(rc);
    db.reset();
    return rc;
}

template <typename Handle>
bool CreateFresh(const fs::path& path, const fs::path& file, Handle& db, std::string& error) {
    std::string reason;
    if (OpenConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, reason) != SQLITE_OK) {
        error = "store: cannot open " + path.string() + ": " + reason;
        return false;
    }
    const std::string init =
        "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " + kCreateTable +
        "; COMMIT";
    errno = 0;
    int rc = Configure(db.get());
    if (rc == SQLITE_OK) rc = Exec(db.get(), init);
    if (rc == SQLITE_OK) return true;
    error = "store: cannot create " + path.string() + ": " + ErrorText(db.get(), rc);
    db.reset();
    return false;
}

// Opens the store file at `file` and inspects it; on Loaded, `db` is the configured
// connection and `values` holds every entry.
template <typename Handle, typename Map>
Inspection Examine(const fs::path& file, Handle& db, Map& values) {
    db.reset();
    values.clear();
    std::string reason;
    if (const int rc = OpenConnection(file, SQLITE_OPEN_READWRITE, db, reason); rc != SQLITE_OK)
        return {IsIoError(rc) ? Verdict::ReadFailed : Verdict::Failed, reason};
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    errno = 0;
    Inspection inspection = Inspect(db.get(), values);
    if (inspection.verdict == Verdict::Loaded) {
        if (const int rc = Configure(db.get()); rc != SQLITE_OK)
            inspection = FromError(db.get(), rc);
    }
    // SQLite quietly opens a write-protected file read-only; every flush would then fail.
    if (inspection.verdict != Verdict::NotAStore && sqlite3_db_readonly(db.get(), "main") == 1) {
        inspection = {Verdict::Failed, "the file is read-only"};
    }
    return inspection;
}

// Whether every byte of the file reads, through the VFS that SQLite reads it with. The
// integrity check reports a page it could not fetch as a fault of the file, and a failing disk
// must not make an intact store look corrupt.
Inspection ReadThrough(const fs::path& file) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs) return {Verdict::ReadFailed, "SQLite has no file system"};
    // The VFS reads options from a database name, so the name must be one SQLite made.
    const sqlite3_filename name = sqlite3_create_filename(file.c_str(), "", "", 0, nullptr);
    std::vector<std::max_align_t> space(
        static_cast<size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
    auto* handle = reinterpret_cast<sqlite3_file*>(space.data());
    int flags = 0;
    int rc = name
                 ? vfs->xOpen(vfs, name, handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags)
                 : SQLITE_NOMEM;
    sqlite3_int64 size = 0;
    if (rc == SQLITE_OK) {
        rc = handle->pMethods->xFileSize(handle, &size);
        std::vector<char> chunk(64 * 1024);
        for (sqlite3_int64 at = 0; rc == SQLITE_OK && at < size;
             at += static_cast<sqlite3_int64>(chunk.size())) {
            rc = handle->pMethods->xRead(handle, chunk.data(), static_cast<int>(chunk.size()), at);
            if (rc == SQLITE_IOERR_SHORT_READ) rc = SQLITE_OK;  // the last piece
        }
    }
    const int system = rc == SQLITE_OK ? 0 : vfs->xGetLastError(vfs, 0, nullptr);
    if (handle->pMethods) handle->pMethods->xClose(handle);
    sqlite3_free_filename(name);
    if (rc == SQLITE_OK) return {Verdict::NotAStore, {}};
    return {Verdict::ReadFailed, Describe(sqlite3_errstr(rc), rc, system)};
}

bool PrepareDirectory(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "store: no data directory (HOME is not set and none was given)";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "store: cannot create data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "store: data directory " + dir.string() + " is not a directory";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error =
            "store: data directory " + dir.string() + " is not writable: " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string InUse(const fs::path& dir, const std::string& holder) {
    return "store: data directory " + dir.string() + " is in use by another copy of the game (" +
           holder + ")";
}

// Holds the data directory for this process: a second copy of the game on the same directory
// would silently undo this one's writes with its own. The kernel drops the locks when the
// process ends, however it ends, so a kill never leaves the directory held. Returns the
// descriptors that hold them (the directory's is -1 where its file system cannot lock it), or
// {-1, -1} with `error` filled.
std::array<int, 2> TakeDirectoryLock(const fs::path& dir, std::string& error) {
    const fs::path path = dir / Store::kLockFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "store: cannot open the lock " + path.string() + ": " + std::strerror(errno);
        return {-1, -1};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char text[32] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        ::close(fd);
        std::string holder = got > 0 ? std::string(text, static_cast<size_t>(got)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        if (why == EWOULDBLOCK) {
            error = InUse(dir, (holder.empty() ? std::string("a process") : "process " + holder) +
                                   " holds the lock " + path.string());
        } else {
            error = "store: cannot lock " + path.string() + ": " + std::strerror(why);
        }
        return {-1, -1};
    }
    // The lock file alone would admit a second copy once someone deletes it while the first
    // runs; every copy must open the directory itself, so that is locked as well. Where its
    // file system cannot lock a directory (some network file systems), the file still holds.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0 && ::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(dirFd);
        dirFd = -1;
        if (why == EWOULDBLOCK) {
            ::close(fd);
            error = InUse(dir, "a process holds the directory; its " +
                                   std::string(Store::kLockFileName) + " was removed");
            return {-1, -1};
        }
    }
    // Who holds it, for the message the next copy prints; the lock works without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return {fd, dirFd};
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool AnyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kSidecarSuffixes) {
        if (fs::exists(fs::symlink_status(base.string() + suffix, ec))) return true;
    }
    return false;
}

// Renames the store file (and its journal, if any) to a free "corrupt" name; returns that name,
// or an empty path with `error` filled.
fs::path MoveAside(const fs::path& path, std::string& error) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; AnyExists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    for (const char* suffix : kSidecarSuffixes) {
        const fs::path sidecar = path.string() + suffix;
        if (!ec && fs::exists(fs::symlink_status(sidecar, ec))) {
            fs::rename(sidecar, target.string() + suffix, ec);
        }
        if (ec == std::errc::no_such_file_or_directory) ec.clear();
    }
    if (!ec) return target;
    error = "store: " + path.string() +
            " is not a readable store and cannot be moved aside: " + ec.message();
    return {};
}

}  // namespace

void Store::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

bool Store::ReadFileId(const fs::path& path, FileId& id) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

std::unique_ptr<Store> Store::Open(const fs::path& dataDir, std::string& error) {
    error.clear();
    if (!PrepareDirectory(dataDir, error)) return nullptr;
    const fs::path path = dataDir / kFileName;
    std::error_code ec;
    // Never followed: a link could lead the game's writes to a file outside its directory.
    for (const fs::path& file : {path, fs::path(path.string() + "-journal")}) {
        if (fs::is_symlink(fs::symlink_status(file, ec))) {
            error = "store: " + file.string() +
                    " is a symbolic link; the store is kept only in the data directory itself";
            return nullptr;
        }
    }
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        error = "store: cannot open " + path.string() + ": " + ec.message();
        return nullptr;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "store: " + path.string() + " exists but is not a regular file";
        return nullptr;
    }
    // SQLite refuses a path with any link in it; the directories above the store may be links
    // (many home directories are), so it is given the path with them resolved, and still
    // refuses a link in the store's own place.
    const fs::path resolved = fs::canonical(dataDir, ec);
    if (ec) {
        error = "store: cannot open data directory " + dataDir.string() + ": " + ec.message();
        return nullptr;
    }
    const fs::path file = resolved / kFileName;
    // Taken before the file is read or created, so two copies starting at once on a fresh
    // directory cannot both create it.
    LockHandle lock(TakeDirectoryLock(dataDir, error));
    if (!lock) return nullptr;
    DbHandle db;
    ValueMap values;
    if (fs::exists(status)) {
        Inspection inspection = Examine(file, db, values);
        // A read that failed, or a check that could not fetch a page, may be a passing fault of
        // the disk rather than of the file: it is looked at once more before it is judged, and
        // it is moved aside only when every byte of it reads.
        if (inspection.verdict == Verdict::ReadFailed || inspection.verdict == Verdict::NotAStore) {
            inspection = Examine(file, db, values);
        }
        if (inspection.verdict == Verdict::NotAStore) {
            if (Inspection read = ReadThrough(file); read.verdict == Verdict::ReadFailed)
                inspection = read;
        }
        switch (inspection.verdict) {
            case Verdict::Loaded:
                break;
            case Verdict::ReadFailed:
                error = "store: cannot read " + path.string() + ": " + inspection.reason +
                        "; the file is left as it is";
                return nullptr;
            case Verdict::Failed:
                error = "store: cannot open " + path.string() + ": " + inspection.reason;
                return nullptr;
            case Verdict::Empty:
                db.reset();  // a kill during creation leaves an empty file: nothing to keep
                break;
            case Verdict::NotAStore: {
                db.reset();
                values.clear();
                const fs::path aside = MoveAside(path, error);
                if (aside.empty()) return nullptr;
                LogWarning("store: " + path.string() + " is not a readable store (" +
                           inspection.reason + "); moved it to " + aside.string() +
                           " and started a fresh store");
                break;
            }
        }
    }
    if (!db && !CreateFresh(path, file, db, error)) return nullptr;
    FileId id;
    if (!ReadFileId(path, id)) {
        error = "store: cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<Store>(Token{}, Paths{path, file}, std::move(db), id, std::move(values),
                                   std::move(lock));
}

Store::Store(Token, Paths paths, DbHandle db, FileId id, ValueMap values, LockHandle lock)
    : lock_(std::move(lock)),
      path_(std::move(paths.path)),
      file_(std::move(paths.file)),
      db_(std::move(db)),
      fileId_(id),
      values_(std::move(values)) {}

void Store::LockHandle::reset() {
    for (int& fd : fds_) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

Store::~Store() { Flush(); }

Store& Store::Install(World& world, std::unique_ptr<Store> store) {
    return world.AddSubsystem(std::shared_ptr<Store>(std::move(store)));
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

void Store::SetInt(std::string_view key, int value) { Set(key, value); }

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(it->second);
}

void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

StoreType Store::TypeOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return StoreType::Absent;
    return std::holds_alternative<int>(it->second) ? StoreType::Int : StoreType::String;
}

std::vector<std::string> Store::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

void Store::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else if (it->second == value) {
        return;  // the file, or the pending write, already holds this value
    } else {
        it->second = std::move(value);
    }
    dirty_.insert(it->first);
}

bool Store::Flush() {
    if (dirty_.empty()) return true;
    if (!EnsureFileIsOurs() || !WritePending()) {
        flushFailed_ = true;
        return false;
    }
    dirty_.clear();
    if (flushFailed_) LogInfo("store: " + path_.string() + " saved again");
    flushFailed_ = false;
    if (onFlushed_) onFlushed_();
    return true;
}

void Store::ReportFailure(const std::string& message) const {
    // A full disk fails every flush until space comes back: once is enough to say so.
    if (!flushFailed_) LogError(message);
}

bool Store::EnsureFileIsOurs() {
    const std::string kept =
        "; " + std::to_string(dirty_.size()) + " writes kept for the next flush";
    FileId now;
    if (ReadFileId(path_, now)) {
        if (db_ && now.device == fileId_.device && now.inode == fileId_.inode) return true;
        ReportFailure("store: " + path_.string() +
                      " was replaced by another file while the game ran; not overwriting it" +
                      kept);
        return false;
    }
    if (errno != ENOENT) {
        ReportFailure("store: cannot check " + path_.string() + ": " + std::strerror(errno) + kept);
        return false;
    }
    // Writing on into the unlinked file would report success and lose everything at exit; the
    // map holds every value, so the file is written again in full.
    ReportFailure("store: " + path_.string() + " was removed while the game ran; writing it again");
    db_.reset();
    std::string error;
    std::error_code ec;
    fs::create_directories(path_.parent_path(), ec);
    if (!CreateFresh(path_, file_, db_, error) || !ReadFileId(path_, fileId_)) {
        db_.reset();
        ReportFailure(error.empty() ? "store: cannot recreate " + path_.string() + kept
                                    : error + kept);
        return false;
    }
    for (const auto& entry : values_) dirty_.insert(entry.first);
    return true;
}

bool Store::WritePending() {
    sqlite3* db = db_.get();
    std::string failure;  // taken where it happens: a later call on `db` replaces the error
    const auto failed = [&](int rc) {
        if (rc != SQLITE_OK && failure.empty()) failure = ErrorText(db, rc);
        return rc != SQLITE_OK;
    };
    errno = 0;
    if (!failed(Exec(db, "BEGIN IMMEDIATE"))) {
        Statement upsert(db, kUpsert);
        for (auto it = dirty_.begin(); failure.empty() && it != dirty_.end(); ++it) {
            const std::string& key = *it;
            const Value& value = values_.find(key)->second;
            sqlite3_stmt* stmt = upsert.Get();
            if (upsert.Prepared()) {
                sqlite3_reset(stmt);
                sqlite3_bind_text64(stmt, 1, key.c_str(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
                if (const int* number = std::get_if<int>(&value)) {
                    sqlite3_bind_int(stmt, 2, *number);
                    sqlite3_bind_null(stmt, 3);
                } else {
                    const std::string& text = std::get<std::string>(value);
                    sqlite3_bind_null(stmt, 2);
                    sqlite3_bind_text64(stmt, 3, text.c_str(), text.size(), SQLITE_STATIC,
                                        SQLITE_UTF8);
                }
            }
            const int rc = upsert.Step();
            failed(rc == SQLITE_DONE ? SQLITE_OK : rc);
        }
    }
    if (failure.empty() && !failed(Exec(db, "COMMIT"))) return true;
    if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    ReportFailure("store: flush to " + path_.string() + " failed: " + failure + "; " +
                  std::to_string(dirty_.size()) + " writes kept for the next flush");
    return false;
}

}  // namespace dovo
