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

bool WriteAll(int fd, std::string_view text) {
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

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_Path(path) {
    RemoveStaleTemporaries(path);
    std::string tmpl = path + ".tmp-XXXXXX";
    m_Fd = ::mkstemp(tmpl.data());
    if (m_Fd < 0)
        m_Errno = errno;
    else
        m_Temp = tmpl;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (!m_Temp.empty()) ::unlink(m_Temp.c_str());
}

bool AtomicFileWriter::Write(std::string_view part) {
    if (m_Fd < 0 || m_Errno != 0) return false;
    if (!WriteAll(m_Fd, part)) {
        m_Errno = errno;
        return false;
    }
    // Starts the part's write-back without waiting for it: the flush at
    // the end then finds most of a large file already on the disk.
    ::sync_file_range(m_Fd, m_Written, static_cast<off_t>(part.size()), SYNC_FILE_RANGE_WRITE);
    m_Written += static_cast<long long>(part.size());
    return true;
}

bool AtomicFileWriter::Commit(std::string* error, bool replace, bool* exists) {
    if (exists) *exists = false;
    bool ok = m_Fd >= 0 && m_Errno == 0;
    int savedErrno = m_Errno;
    if (ok && ::fsync(m_Fd) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (m_Fd >= 0 && ::close(m_Fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    m_Fd = -1;
    if (ok) {
        // mkstemp makes the file 0600; data files are the user's ordinary files.
        ::chmod(m_Temp.c_str(), 0666 & ~g_Umask);
        if (!PutFileInPlace(m_Temp, m_Path, replace, &savedErrno)) {
            ok = false;
            if (exists && savedErrno == EEXIST) *exists = true;
        }
    }
    if (!ok) {
        if (!m_Temp.empty()) ::unlink(m_Temp.c_str());
        m_Temp.clear();
        if (error) *error = std::strerror(savedErrno);
        return false;
    }
    m_Temp.clear();
    SyncFolderOf(m_Path);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error,
                         bool replace, bool* exists) {
    AtomicFileWriter writer(path);
    writer.Write(text);
    return writer.Commit(error, replace, exists);
}
