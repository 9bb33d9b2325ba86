// One game at a time: an exclusive flock on a lock file, held for the life of the object. The
// kernel drops the lock when the process ends, so a crashed game never leaves the next one locked out.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace host {

// Why a lock was not had: another game holds it (with the pid it wrote, 0 when unreadable), or the
// file could not be made at all (with the reason).
struct LockRefusal {
    bool heldByAnother = false;
    long holderPid = 0;
    std::string reason;
};

class InstanceLock {
public:
    // Null when another process (or another open of the same file) holds the lock, or when the
    // file cannot be opened; the directory is created when missing. `why` tells which.
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& file, LockRefusal* why = nullptr);
    // $XDG_RUNTIME_DIR/nursery.lock when that directory is set, else `dataDir`/nursery.lock.
    static std::filesystem::path defaultFile(const std::filesystem::path& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace host
