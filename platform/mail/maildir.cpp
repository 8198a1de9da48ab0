#include "platform/mail/maildir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/mail/mime.h"

namespace kvo::mail {
namespace {

// A header block longer than this is not a mail's.
constexpr size_t kHeaderLimit = 256 * 1024;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A regular file only: a link or a device in the mailbox is not a message.
int OpenMessage(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Up to the first empty line (the end of the header block), or the whole
// file when `whole`.
bool ReadText(const std::string& path, bool whole, std::string& out) {
    const int fd = OpenMessage(path);
    if (fd < 0) return false;
    out.clear();
    char block[8192];
    size_t searched = 0;
    while (true) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        out.append(block, static_cast<size_t>(got));
        if (whole) continue;
        const size_t from = searched > 3 ? searched - 3 : 0;
        const size_t lf = out.find("\n\n", from), crlf = out.find("\r\n\r\n", from);
        const size_t end = std::min(lf, crlf);
        if (end != std::string::npos) {
            out.resize(end + (end == lf ? 2 : 4));
            break;
        }
        searched = out.size();
        if (out.size() > kHeaderLimit) break;
    }
    ::close(fd);
    return true;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
}

std::string Unique(const std::string& name) {
    return name.substr(0, name.find(':'));
}

// The flags of "<unique>:2,<flags>", with `flag` added, in ASCII order.
std::string WithFlag(const std::string& name, char flag) {
    const size_t info = name.find(":2,");
    std::string flags = info == std::string::npos ? "" : name.substr(info + 3);
    if (flags.find(flag) == std::string::npos) flags += flag;
    std::sort(flags.begin(), flags.end());
    return Unique(name) + ":2," + flags;
}

bool Seen(const std::string& name) {
    const size_t info = name.find(":2,");
    return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
}

}  // namespace

Maildir::Maildir(std::string folder) : m_Folder(std::move(folder)) {
    if (!m_Folder.empty() && m_Folder.back() != '/') m_Folder += '/';
}

bool Maildir::Installed() const {
    return !m_Folder.empty() && IsFolder(m_Folder + "cur") && IsFolder(m_Folder + "new") &&
           IsFolder(m_Folder + "tmp");
}

bool Maildir::List(std::vector<MailHeader>& out, std::string& error) const {
    out.clear();
    if (!Installed()) {
        error = "no Maildir at " + m_Folder + " (it needs cur/, new/ and tmp/)";
        return false;
    }
    struct Entry {
        std::string unique, id;
    };
    std::vector<Entry> entries;
    for (const char* sub : {"new", "cur"})
        for (std::string& name : Names(m_Folder + sub))
            entries.push_back({Unique(name), std::string(sub) + "/" + name});
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.unique < b.unique; });
    std::string text;
    for (const Entry& e : entries) {
        MailHeader header;
        if (!ReadText(m_Folder + e.id, false, text) || !ParseMailHeader(text, header)) continue;
        header.m_Id = e.id;
        header.m_Seen = Seen(e.id);
        out.push_back(std::move(header));
    }
    return true;
}

std::string Maildir::Locate(const std::string& id) const {
    const size_t slash = id.find('/');
    if (slash == std::string::npos) return {};
    const std::string sub = id.substr(0, slash), name = id.substr(slash + 1);
    if ((sub != "new" && sub != "cur") || name.empty() || name[0] == '.' ||
        name.find('/') != std::string::npos)
        return {};
    struct stat st {};
    if (::lstat((m_Folder + id).c_str(), &st) == 0) return m_Folder + id;
    // Moved or re-flagged by another program since the listing.
    const std::string unique = Unique(name);
    for (const char* other : {"cur", "new"})
        for (const std::string& n : Names(m_Folder + other))
            if (Unique(n) == unique) return m_Folder + other + "/" + n;
    return {};
}

bool Maildir::Read(const std::string& id, MailMessage& out) const {
    const std::string path = Locate(id);
    std::string text;
    if (path.empty() || !ReadText(path, true, text) || !ParseMailMessage(text, out)) return false;
    out.m_Id = id;
    out.m_Seen = Seen(path);
    return true;
}

bool Maildir::MarkRead(const std::string& id) const {
    const std::string path = Locate(id);
    if (path.empty()) return false;
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string target = m_Folder + "cur/" + WithFlag(name, 'S');
    return target == path || ::rename(path.c_str(), target.c_str()) == 0;
}

bool Maildir::Delete(const std::string& id) const {
    const std::string path = Locate(id);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

}  // namespace kvo::mail
