/*
 * Wraps SQLite's default VFS in a second one that consults a shared set of fault switches before
 * forwarding each call. Opening a file builds a wrapper with the real file stored right behind it,
 * and from then on SQLite reaches the real file through the wrapper's method table. The switches
 * and the counters of refused calls sit in one static state, read on each call, so a change also
 * reaches files already open. That state is reset by the constructor, so only one instance should
 * live at a time.
 */
#include "testing/failing_vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::test {
namespace {

struct State {
    sqlite3_vfs* real = nullptr;
    FailingVfs::Faults faults;
    int refusedWrites = 0;
    int refusedSyncs = 0;
};

// Set by the first constructor to a function-local static and never cleared, so it stays valid
// after the destructor; null before any instance exists.
State* g_state = nullptr;

// A file of ours: the real file follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite hands back a sqlite3_file pointer, which the callbacks
    // cast to File.
    sqlite3_file base;
    sqlite3_file* real;
    char* path;  // the main database's name (for its shared-memory index), or null
};

sqlite3_file* realOf(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

const FailingVfs::Faults& faults() {
    return g_state->faults;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Answers -1 for a missing file, which is below any size a caller may need.
int64_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// The real file closes first, and its result is what SQLite sees; the path copy made by vfsOpen is
// freed whatever that result is.
int fileClose(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    std::free(file->path);
    file->path = nullptr;
    return rc;
}

int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (faults().failReads) return SQLITE_IOERR_READ;
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}

int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Only growth is refused; rewriting existing bytes still works, as on a full disk. With a
    // 4096-byte file, 4096 bytes at offset 0 end at 4096 and pass, while the same write at offset
    // 4096 would end at 8192 and gets SQLITE_FULL. A failed size query refuses the write too.
    if (faults().diskFull) {
        sqlite3_int64 size = 0;
        if (realOf(f)->pMethods->xFileSize(realOf(f), &size) != SQLITE_OK || offset + amount > size) {
            ++g_state->refusedWrites;
            return SQLITE_FULL;
        }
    }
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}

// Shrinking, or keeping the same size, goes through even on a full disk; only a truncate that
// would lengthen the file is refused, and it counts as a refused write.
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 current = 0;
    if (faults().diskFull && realOf(f)->pMethods->xFileSize(realOf(f), &current) == SQLITE_OK &&
        size > current) {
        ++g_state->refusedWrites;
        return SQLITE_FULL;
    }
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}

int fileSync(sqlite3_file* f, int flags) {
    if (faults().failSyncs) {
        ++g_state->refusedSyncs;
        return SQLITE_IOERR_FSYNC;
    }
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}

int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

int fileShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    const File* file = reinterpret_cast<File*>(f);
    const std::string index = std::string(file->path ? file->path : "") + "-shm";
    if (faults().readOnlyDirectory && !exists(index)) return SQLITE_CANTOPEN;  // cannot be created
    // Pages count from 0, so page 1 of 32768 bytes needs an index of 65536 bytes; a missing index
    // gives -1 and is refused as well. Without extend SQLite is only asking for what is there, so
    // the call passes.
    if (faults().diskFull && extend && sizeOf(index) < static_cast<int64_t>(page + 1) * pageSize) {
        ++g_state->refusedWrites;
        return SQLITE_IOERR_SHMSIZE;
    }
    return realOf(f)->pMethods->xShmMap(realOf(f), page, pageSize, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// The entries are positional and must follow the order in sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory and the fetch methods are present.
const sqlite3_io_methods kFileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // Null methods tell SQLite that the file is not open, so it does not call xClose after a
    // failed open. They are cleared before the first early return.
    file->base.pMethods = nullptr;
    // The real file's storage starts right after our struct; szOsFile, set in the constructor,
    // reserves room for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->path = nullptr;
    if (faults().failOpens) return SQLITE_CANTOPEN;
    // A null name means a temporary file that SQLite leaves unnamed, and those are exempt from
    // this fault.
    if (faults().readOnlyDirectory && name) {
        if (!exists(name)) return SQLITE_CANTOPEN;
        // The read-write, create and delete-on-close flags must go, because SQLite's open modes
        // exclude one another and a read-only open may not create.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_DELETEONCLOSE)) |
                SQLITE_OPEN_READONLY;
    }
    const int rc = g_state->real->xOpen(g_state->real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    // Only the main database has a shared-memory index, whose name fileShmMap derives from this
    // path. The copy belongs to the File and is freed in fileClose.
    if ((flags & SQLITE_OPEN_MAIN_DB) && name) file->path = strdup(name);
    // Set last, once the real open has succeeded, so SQLite never calls into a half-built file.
    file->base.pMethods = &kFileMethods;
    return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (faults().readOnlyDirectory) return SQLITE_IOERR_DELETE;
    return g_state->real->xDelete(g_state->real, name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    // The query itself succeeds and the answer is "not writable". Plain existence checks still
    // reach the real VFS.
    if (faults().readOnlyDirectory && flags == SQLITE_ACCESS_READWRITE) {
        *out = 0;
        return SQLITE_OK;
    }
    return g_state->real->xAccess(g_state->real, name, flags, out);
}

// From here on the calls are plain forwards. The real VFS is passed as the first argument in place
// of ours, since its functions expect their own object.
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_state->real->xFullPathname(g_state->real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_state->real->xDlOpen(g_state->real, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    g_state->real->xDlError(g_state->real, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_state->real->xDlSym(g_state->real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    g_state->real->xDlClose(g_state->real, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return g_state->real->xRandomness(g_state->real, size, out);
}
int vfsSleep(sqlite3_vfs*, int micros) {
    return g_state->real->xSleep(g_state->real, micros);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
    return g_state->real->xCurrentTime(g_state->real, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_state->real->xGetLastError(g_state->real, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return g_state->real->xCurrentTimeInt64(g_state->real, out);
}

// Static because SQLite keeps this pointer, and links it into its list, for as long as it is
// registered.
sqlite3_vfs g_vfs = {};

}  // namespace

FailingVfs::FailingVfs() {
    static State state;
    // The static outlives each instance, so faults and counters left by an earlier one are wiped
    // here.
    state = State{};
    state.real = sqlite3_vfs_find(nullptr);
    g_state = &state;
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per file: our wrapper plus whatever the real VFS needs.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
    g_vfs.mxPathname = state.real->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 0 keeps the machine's VFS as the default, so only databases opened with kName meet the
    // faults.
    sqlite3_vfs_register(&g_vfs, 0);
}

FailingVfs::~FailingVfs() {
    sqlite3_vfs_unregister(&g_vfs);
    // Files still open keep calling through this state; with the faults cleared they simply reach
    // the real file.
    g_state->faults = Faults{};
}

FailingVfs::Faults& FailingVfs::faults() {
    return g_state->faults;
}

int FailingVfs::refusedWrites() const {
    return g_state->refusedWrites;
}

int FailingVfs::refusedSyncs() const {
    return g_state->refusedSyncs;
}

}  // namespace engine::test
