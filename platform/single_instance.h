#pragma once
// One running instance per program name: an exclusive lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder below the temporary folder). The lock is held until the
// process ends; the system releases it when the process ends in any way, a crash included.
#include <QString>

namespace platform {

class SingleInstanceLock {
public:
    // The lock file of a program name ("Ruduva_Rir28" -> "<runtime folder>/Ruduva_Rir28.lock").
    // Characters that cannot stand in a file name are replaced by "_".
    static QString lockFilePath(const QString& name);
    // Takes the lock for the rest of the process's life. False when another holder (another process,
    // or an earlier call in this process) has it, or when the lock file cannot be made. A lock held
    // only for another program's look (isHeld) is waited for, so an answer that a copy runs takes
    // half a second.
    static bool acquire(const QString& name);
    // True when a running process holds the lock of `name` (this process's own lock included); the
    // lock is only looked at, never kept.
    static bool isHeld(const QString& name);
};

}  // namespace platform

// True when another instance holds the lock of `name` or when the lock cannot be made; otherwise takes
// the lock, which stays held until the process ends, and answers false.
bool ISAPPRUNNING(const QString& name);
