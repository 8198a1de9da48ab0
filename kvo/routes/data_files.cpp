#include "kvo/routes/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "kvo/core/util/panel_messages.h"

namespace fs = std::filesystem;

namespace kvo::routes {

namespace {

std::set<std::string>& UnreadableFiles() {
    static std::set<std::string> files;
    return files;
}

std::string Key(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicWriteFile(const std::string& path, const std::string& text, std::string* error) {
    std::string tmpl = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmpl.data());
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
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(tmpl.c_str(), 0666 & ~mask);
        if (std::rename(tmpl.c_str(), path.c_str()) != 0) {
            ok = false;
            savedErrno = errno;
        }
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        if (error) *error = std::strerror(savedErrno);
        return false;
    }
    // The rename itself must survive a power cut too.
    std::string folder = fs::path(path).parent_path().string();
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void ReportBadLine(const std::string& path, int line, const std::string& what) {
    char head[32];
    std::snprintf(head, sizeof head, " (line %i): ", line);
    PostMessagesPanel(path + head + what, 0, 0x000000C0, false);
    MarkFileUnreadable(path);
}

void MarkFileUnreadable(const std::string& path) {
    UnreadableFiles().insert(Key(path));
}

bool HasUnreadableLines(const std::string& path) {
    return UnreadableFiles().count(Key(path)) > 0;
}

bool KeepBackupIfUnreadable(const std::string& path, std::string* backupPath) {
    auto& files = UnreadableFiles();
    auto it = files.find(Key(path));
    if (it == files.end()) return true;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        files.erase(it);
        return true;
    }
    for (int n = 1; n < 1000; ++n) {
        std::string target = path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        if (fs::exists(target, ec)) continue;
        if (!fs::copy_file(path, target, fs::copy_options::none, ec)) break;
        if (backupPath) *backupPath = target;
        PostMessagesPanel("Kept the file with unreadable lines as " + target, 0, 0x000000C0, false);
        files.erase(it);
        return true;
    }
    PostMessagesPanel("Could not keep a backup of " + path + "; the file was not rewritten.", 0,
                      0x000000FF, true);
    return false;
}

std::string SafeFileName(const std::string& name) {
    std::string s;
    s.reserve(name.size());
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) continue;
        if (std::strchr("/\\<>:\"|?*", c) && c != 0) continue;
        s.push_back(static_cast<char>(c));
    }
    size_t b = 0;
    while (b < s.size() && (s[b] == '.' || s[b] == ' ')) ++b;
    s.erase(0, b);
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
    if (s.size() > 200) {
        size_t cut = 200;
        // Never leave half a UTF-8 character behind.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        s.resize(cut);
        while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
    }
    return s;
}

bool IsBelowFolder(const std::string& path, const std::string& folder) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec).lexically_normal();
    if (ec) return false;
    fs::path f = fs::absolute(fs::path(folder), ec).lexically_normal();
    if (ec) return false;
    auto rel = p.lexically_relative(f);
    if (rel.empty()) return false;
    auto first = *rel.begin();
    return first != ".." && first != ".";
}

}  // namespace kvo::routes
