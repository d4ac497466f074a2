#pragma once
// A failing disk for the store's tests: an SQLite VFS that passes everything to the system's
// "unix" VFS but fails chosen calls with an SQLite code and the errno a real disk would leave
// (EIO for a bad sector, ENOSPC for a full disk). While a FaultVfs lives it is SQLite's
// default VFS, so every store the test opens in this process goes through it.
//
//   FaultVfs disk;
//   disk.FailReads(1, EIO);    // the next read fails, the one after works
//   auto store = Store::Open(dir, error);
#include <sqlite3.h>

namespace dovo::test {

class FaultVfs {
public:
    /// The calls that can be made to fail.
    enum class Call { Read, Write, Sync, Delete };

    FaultVfs();
    /// Unregisters the VFS; the system's becomes the default again.
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// The next `count` calls of `call` (after `skip` that succeed) fail with errno `error`
    /// and the matching SQLite code (SQLITE_FULL for ENOSPC, else the call's SQLITE_IOERR_*);
    /// count -1 fails every one from then on.
    void Fail(Call call, int count, int error, int skip = 0);
    void FailReads(int count, int error, int skip = 0) { Fail(Call::Read, count, error, skip); }
    /// Every call succeeds again.
    void Heal();
    /// How many calls of `call` failed so far.
    int failed(Call call) const { return faults_[Index(call)].failed; }
    /// How many calls of `call` were made so far (failed or not).
    int calls(Call call) const { return faults_[Index(call)].calls; }

private:
    struct Fault {
        int skip = 0;
        int count = 0;
        int error = 0;
        int failed = 0;
        int calls = 0;
    };
    static constexpr int Index(Call call) { return static_cast<int>(call); }
    // Whether this call of `call` fails; sets errno when it does.
    bool Trip(Call call);
    static int Code(Call call, int error);

    struct File;
    static int Open(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*);
    static int Delete(sqlite3_vfs*, const char*, int);
    static int Access(sqlite3_vfs*, const char*, int, int*);
    static int FullPathname(sqlite3_vfs*, const char*, int, char*);
    static int Randomness(sqlite3_vfs*, int, char*);
    static int Sleep(sqlite3_vfs*, int);
    static int CurrentTime(sqlite3_vfs*, double*);
    static int GetLastError(sqlite3_vfs*, int, char*);
    static int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64*);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    Fault faults_[4];
    int lastError_ = 0;
};

}  // namespace dovo::test
