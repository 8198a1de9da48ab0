#include "kvo/core/util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

int (*g_Link)(const char*, const char*) = ::link;

// The umask can only be read by setting it, and a file another thread
// creates while it is 0 gets mode 0666: it is read once, from the kernel's
// report where there is one, else while the program starts (before any
// thread of its own runs).
mode_t UmaskAtStart() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned mask = 0;
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                std::fclose(status);
                return mode_t(mask);
            }
        }
        std::fclose(status);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

const mode_t g_Umask = UmaskAtStart();

}  // namespace

void SyncFolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void SetLinkForTests(int (*link)(const char*, const char*)) {
    g_Link = link ? link : ::link;
}

bool PutFileInPlace(const std::string& temp, const std::string& path, bool replace, int* err) {
    if (replace) {
        if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
        *err = errno;
        return false;
    }
    // A link fails when the name is taken, so an existing file is never
    // replaced by accident.
    if (g_Link(temp.c_str(), path.c_str()) == 0) {
        ::unlink(temp.c_str());
        return true;
    }
    *err = errno;
    if (*err == EEXIST) return false;
    // File systems without hard links (a memory stick's): look, then rename.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        *err = EEXIST;
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
    *err = errno;
    return false;
}

void RemoveStaleTemporaries(const std::string& path) {
    // The program runs once per user (the single-instance lock) and nothing
    // else writes its data files, so every temporary of the file is stale.
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
    }
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error,
                         bool replace, bool* exists) {
    if (exists) *exists = false;
    RemoveStaleTemporaries(path);
    std::string tmpl = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text);
    int savedErrno = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok) {
        // mkstemp makes the file 0600; data files are the user's ordinary files.
        ::chmod(tmpl.c_str(), 0666 & ~g_Umask);
        if (!PutFileInPlace(tmpl, path, replace, &savedErrno)) {
            ok = false;
            if (exists && savedErrno == EEXIST) *exists = true;
        }
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        if (error) *error = std::strerror(savedErrno);
        return false;
    }
    SyncFolderOf(path);
    return true;
}
