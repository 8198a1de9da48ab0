#pragma once
// The single-instance guard: one lock per user and lock name, in place of a
// named system mutex. The lock is an advisory file lock (flock) on a file in
// the user's runtime folder. The kernel drops the lock when the process ends,
// however it ends, so a stale lock file left by a crashed run never blocks a
// later start: only a living holder does.

#include <filesystem>
#include <string>

namespace kvo::instance {

enum class LockResult {
    kAcquired,     // we are the only copy
    kAlreadyHeld,  // another living process holds the lock
    kUnavailable,  // the lock file cannot be made (no runtime folder, no rights)
};

class InstanceLock {
  public:
    // `name` is the lock's name ("_KVO_ROCKS_"); the file is
    // RuntimeFolder() / (name + ".lock").
    explicit InstanceLock(std::string name);
    // Releases the lock when held.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries once, never waits. Calling it again while held returns kAcquired.
    LockResult TryAcquire();
    bool held() const { return m_Fd >= 0; }
    std::filesystem::path file() const;
    // What went wrong when TryAcquire gave kUnavailable.
    const std::string& error() const { return m_Error; }

    // $XDG_RUNTIME_DIR/tidewisp when the runtime folder is set, else
    // <temp>/tidewisp-<uid>; $KVO_RUNTIME_DIR replaces both (tests).
    static std::filesystem::path RuntimeFolder();

  private:
    std::string m_Name;
    int m_Fd = -1;
    std::string m_Error;
};

}  // namespace kvo::instance
