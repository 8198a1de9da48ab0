#include "platform/instance/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace kvo::instance {

InstanceLock::InstanceLock(std::string name) : m_Name(std::move(name)) {}

InstanceLock::~InstanceLock() {
    if (m_Fd >= 0) {
        // Unlocking before close keeps the order plain; close alone would do.
        flock(m_Fd, LOCK_UN);
        close(m_Fd);
    }
}

std::filesystem::path InstanceLock::RuntimeFolder() {
    if (const char* dir = std::getenv("KVO_RUNTIME_DIR"); dir && *dir) return dir;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return std::filesystem::path(dir) / "tidewisp";
    std::error_code ec;
    std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
    if (ec) tmp = "/tmp";
    return tmp / ("tidewisp-" + std::to_string(getuid()));
}

std::filesystem::path InstanceLock::file() const {
    return RuntimeFolder() / (m_Name + ".lock");
}

LockResult InstanceLock::TryAcquire() {
    if (m_Fd >= 0) return LockResult::kAcquired;
    std::filesystem::path folder = RuntimeFolder();
    // Owner-only folder: in a shared /tmp another user must not be able to
    // pre-create our lock file and so keep us from starting.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        m_Error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return LockResult::kUnavailable;
    }
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) {
        m_Error = folder.string() + " is not a folder of this user";
        return LockResult::kUnavailable;
    }
    std::filesystem::path path = file();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_Error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return LockResult::kUnavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) return LockResult::kAlreadyHeld;
        m_Error = "cannot lock " + path.string() + ": " + std::strerror(err);
        return LockResult::kUnavailable;
    }
    // The holder's pid, for a person looking at the folder; never read back.
    if (ftruncate(fd, 0) == 0) {
        std::string pid = std::to_string(getpid()) + "\n";
        if (write(fd, pid.data(), pid.size()) < 0) {
            // The lock holds without the note.
        }
    }
    m_Fd = fd;
    return LockResult::kAcquired;
}

}  // namespace kvo::instance
