/*
 * Puts a thin layer between SQLite and its "unix" VFS that can make reads, writes, syncs and
 * deletes fail on demand. SQLite calls the static functions here, which reach the one live
 * FaultVfs through g_disk. The four that can fail ask Trip first, and either return an error code
 * without touching the real file or pass the call on; the others go straight through. Since open
 * files depend on g_disk, each store opened through this VFS has to be closed before the FaultVfs
 * is destroyed.
 */
#include "support/fault_vfs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace dovo::test {
namespace {

FaultVfs* g_disk = nullptr;  // the one FaultVfs alive; SQLite's callbacks find it here

}  // namespace

// Our file as SQLite sees it, with the real file of the unix VFS right behind it.
struct FaultVfs::File {
    // Has to stay the first member: SQLite passes a pointer to it, which Real casts back to File.
    sqlite3_file base;
    // Allocated by Open and freed by Close, because its size is known only at run time from the
    // real VFS.
    sqlite3_file* real;

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
    static int Close(sqlite3_file* f) {
        sqlite3_file* real = Real(f);
        const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        std::free(real);
        return rc;
    }
    // Trip has just set errno to the planned error, which Code turns into the SQLite result. A
    // planned failure leaves the buffer as it was.
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        if (g_disk->Trip(Call::Read)) return Code(Call::Read, errno);
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    }
    // A planned failure returns before the real write, so no part of the data reaches the file.
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (g_disk->Trip(Call::Write)) return Code(Call::Write, errno);
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    // Not a call that can be planned to fail: it succeeds or fails as the real file does, even
    // while writes are failing.
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        if (g_disk->Trip(Call::Sync)) return Code(Call::Sync, errno);
        return Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    // Pages that SQLite maps through here do not pass Trip, so read faults and read counts cover
    // xRead alone.
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
    }

    // Filled by position, so the order must follow sqlite3_io_methods. Version 3 tells SQLite that
    // the shared memory calls and the Fetch pair are present.
    static constexpr sqlite3_io_methods kMethods = {3,
                                                    Close,
                                                    Read,
                                                    Write,
                                                    Truncate,
                                                    Sync,
                                                    FileSize,
                                                    Lock,
                                                    Unlock,
                                                    CheckReservedLock,
                                                    FileControl,
                                                    SectorSize,
                                                    DeviceCharacteristics,
                                                    ShmMap,
                                                    ShmLock,
                                                    ShmBarrier,
                                                    ShmUnmap,
                                                    Fetch,
                                                    Unfetch};
};

FaultVfs::FaultVfs() {
    if (g_disk) throw std::logic_error("one FaultVfs at a time");
    real_ = sqlite3_vfs_find("unix");
    if (!real_) throw std::runtime_error("SQLite has no unix VFS");
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file it opens, which covers our File but not the
    // real one it points to.
    vfs_.szOsFile = static_cast<int>(sizeof(File));
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "dovo-fault";
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // Set before registering, since callbacks may arrive as soon as SQLite knows the VFS. The 1
    // below makes it the default.
    g_disk = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    g_disk = nullptr;
}

// Replaces any earlier plan for this call but keeps its counters. With count 2 and skip 1, the
// first call works, the second and third fail, and the fourth works again.
void FaultVfs::Fail(Call call, int count, int error, int skip) {
    Fault& fault = faults_[Index(call)];
    fault.skip = skip;
    fault.count = count;
    fault.error = error;
}

// A count of 0 is enough to disarm a plan, as Trip tests it before skip. The totals of calls and
// failures are kept.
void FaultVfs::Heal() {
    for (Fault& fault : faults_) fault.count = 0;
    lastError_ = 0;
}

bool FaultVfs::Trip(Call call) {
    Fault& fault = faults_[Index(call)];
    // Counted before any decision, so calls() includes the skipped and the failed ones.
    ++fault.calls;
    if (fault.count == 0) return false;
    if (fault.skip > 0) {
        --fault.skip;
        return false;
    }
    // A count of -1 is never lowered, so it never reaches 0 and the failures go on until Heal or a
    // new plan.
    if (fault.count > 0) --fault.count;
    ++fault.failed;
    // Kept besides errno because later system calls may overwrite errno before SQLite asks for the
    // last error.
    lastError_ = fault.error;
    errno = fault.error;
    return true;
}

// A full disk matters only to calls that change it, so a read planned with ENOSPC still reports
// SQLITE_IOERR_READ.
int FaultVfs::Code(Call call, int error) {
    if (error == ENOSPC && call != Call::Read) return SQLITE_FULL;
    switch (call) {
        case Call::Read:
            return SQLITE_IOERR_READ;
        case Call::Write:
            return SQLITE_IOERR_WRITE;
        case Call::Sync:
            return SQLITE_IOERR_FSYNC;
        case Call::Delete:
            return SQLITE_IOERR_DELETE;
    }
    return SQLITE_IOERR;
}

int FaultVfs::Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* outFlags) {
    auto* ours = reinterpret_cast<File*>(file);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. It therefore stays
    // null on each error path and is filled in only once the real file is open.
    ours->base.pMethods = nullptr;
    // Zeroed memory leaves the real file's pMethods null, so the failure path can tell whether the
    // real open had set it.
    ours->real =
        static_cast<sqlite3_file*>(std::calloc(1, static_cast<size_t>(g_disk->real_->szOsFile)));
    if (!ours->real) return SQLITE_NOMEM;
    const int rc = g_disk->real_->xOpen(g_disk->real_, name, ours->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite calls xClose only on files that opened; the real one may still hold methods.
        if (ours->real->pMethods) ours->real->pMethods->xClose(ours->real);
        std::free(ours->real);
        ours->real = nullptr;
        return rc;
    }
    ours->base.pMethods = &File::kMethods;
    return SQLITE_OK;
}

// A planned failure leaves the file in place.
int FaultVfs::Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (g_disk->Trip(Call::Delete)) return Code(Call::Delete, errno);
    return g_disk->real_->xDelete(g_disk->real_, name, syncDir);
}

// The real VFS is passed as the first argument here and in the functions below, because its
// functions expect their own sqlite3_vfs and not ours.
int FaultVfs::Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_disk->real_->xAccess(g_disk->real_, name, flags, out);
}

int FaultVfs::FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_disk->real_->xFullPathname(g_disk->real_, name, size, out);
}

int FaultVfs::Randomness(sqlite3_vfs*, int size, char* out) {
    return g_disk->real_->xRandomness(g_disk->real_, size, out);
}

// Really sleeps, so any waiting SQLite does on a lock takes real time in the test.
int FaultVfs::Sleep(sqlite3_vfs*, int microseconds) {
    return g_disk->real_->xSleep(g_disk->real_, microseconds);
}

int FaultVfs::CurrentTime(sqlite3_vfs*, double* out) {
    return g_disk->real_->xCurrentTime(g_disk->real_, out);
}

// A planned error is reported until Heal clears it or another failure replaces it, even if calls
// have succeeded since. The message buffer is left untouched; only the number is returned.
int FaultVfs::GetLastError(sqlite3_vfs*, int, char*) {
    // What the system said about the call that failed, as the unix VFS reports errno.
    return g_disk->lastError_ ? g_disk->lastError_ : errno;
}

int FaultVfs::CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_disk->real_->xCurrentTimeInt64(g_disk->real_, out);
}

}  // namespace dovo::test
