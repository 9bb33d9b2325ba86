// The lock file: opened close-on-exec, flocked without waiting, our pid written in for people.
#include "platform/sdl/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace host {

// Takes an advisory, machine-wide lock through a single non-blocking flock. A caller usually gets
// a path here, preferring the runtime directory when it exists, and hands it to acquire. That
// either returns an object owning the locked descriptor or returns null with the refusal filled
// in. The descriptor is the whole state: the lock lasts until the destructor closes it.
std::filesystem::path InstanceLock::defaultFile(const std::filesystem::path& dataDir) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && std::filesystem::is_directory(runtime))
        return std::filesystem::path(runtime) / "nursery.lock";
    return dataDir / "nursery.lock";
}

std::unique_ptr<InstanceLock> InstanceLock::acquire(const std::filesystem::path& file, LockRefusal* why) {
    LockRefusal ignored;
    LockRefusal& r = why ? *why : ignored;
    r = {};
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // There is no O_TRUNC because the file may belong to a running holder, whose pid must survive
    // to be read below.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        r.reason = ec ? "cannot make its folder: " + ec.message() : std::string(std::strerror(errno));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            r.heldByAnother = true;
            char buf[32] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            if (n > 0) r.holderPid = std::strtol(buf, nullptr, 10);
        } else {
            r.reason = std::strerror(err);
        }
        ::close(fd);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptying the file first keeps a short pid from leaving old digits behind: "99\n" over
    // "12345\n" would give "99\n45\n".
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        // The pid is only a note for people; the lock is what counts.
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
}

}  // namespace host
