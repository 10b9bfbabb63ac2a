// A SQLite file system for tests that fails on demand, over the machine's own one.
//
//   engine::test::FailingVfs vfs;                  // registered as FailingVfs::kName while it lives
//   vfs.faults().diskFull = true;                  // no file may grow from now on
//   auto store = engine::SqliteSettings::open(dir, engine::test::FailingVfs::kName);
//
// Each fault acts as the real condition would: a full disk refuses every write that would make a
// file (or the shared-memory index) longer, a failing sync answers an I/O error, unreadable files
// fail their reads, a failing open refuses every file, and a read-only directory opens existing
// files read-only and creates nothing. Faults can change at any time, also while a store is open.
#pragma once

namespace engine::test {

class FailingVfs {
public:
    static constexpr const char* kName = "orv-failing";

    struct Faults {
        bool diskFull = false;
        bool failSyncs = false;
        bool failReads = false;
        bool failOpens = false;
        bool readOnlyDirectory = false;
    };

    FailingVfs();
    ~FailingVfs();
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    Faults& faults();
    // Writes and syncs refused since construction.
    int refusedWrites() const;
    int refusedSyncs() const;
};

}  // namespace engine::test
