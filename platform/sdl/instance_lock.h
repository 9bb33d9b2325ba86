// One game at a time: an exclusive flock on a lock file, held for the life of the object. The
// kernel drops the lock when the process ends, so a crashed game never leaves the next one locked out.
#pragma once

#include <filesystem>
#include <memory>

namespace host {

class InstanceLock {
public:
    // Null when another process (or another open of the same file) holds the lock, or when the
    // file cannot be opened; the directory is created when missing.
    static std::unique_ptr<InstanceLock> acquire(const std::filesystem::path& file);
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
