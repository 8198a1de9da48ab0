#include "kvo/routes/data_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/routes/text_lines.h"

namespace fs = std::filesystem;

namespace kvo::routes {

namespace {

std::set<std::string>& UnreadableFiles() {
    static std::set<std::string> files;
    return files;
}

std::set<std::string>& KeptFiles() {
    static std::set<std::string> files;
    return files;
}

std::string Key(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

}  // namespace

bool AtomicWriteFile(const std::string& path, const std::string& text, std::string* error) {
    return WriteFileAtomically(path, text, error);
}

namespace {

// A bad line is quoted in part only, and a file of bad lines names its
// first ones: a damaged file of many megabytes must not fill the panel.
constexpr size_t kDuzReportBytes = 200;
constexpr int kDuzReportsPerFile = 50;

std::string Shortened(const std::string& what) {
    if (what.size() <= kDuzReportBytes) return what;
    size_t cut = kDuzReportBytes;
    while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80) --cut;
    return what.substr(0, cut) + "...";
}

std::map<std::string, int>& Reported() {
    static std::map<std::string, int> reported;
    return reported;
}

}  // namespace

void StartReading(const std::string& path) {
    Reported().erase(Key(path));
}

void ReportBadLine(const std::string& path, int line, const std::string& what) {
    MarkFileUnreadable(path);
    const int n = ++Reported()[Key(path)];
    if (n > kDuzReportsPerFile + 1) return;
    if (n == kDuzReportsPerFile + 1) {
        PostMessagesPanel(path + ": more unreadable lines are not listed", 0, 0x000000C0, false);
        return;
    }
    char head[32];
    std::snprintf(head, sizeof head, " (line %i): ", line);
    PostMessagesPanel(path + head + Shortened(what), 0, 0x000000C0, false);
}

void MarkFileUnreadable(const std::string& path) {
    UnreadableFiles().insert(Key(path));
}

bool HasUnreadableLines(const std::string& path) {
    return UnreadableFiles().count(Key(path)) > 0;
}

void KeepUnreadFile(const std::string& path, const std::string& why) {
    if (!KeptFiles().insert(Key(path)).second) return;
    PostMessagesPanel(path + " could not be read" + (why.empty() ? "" : " (" + why + ")") +
                          ": it is kept as it is and not saved to until it can be read",
                      0, 0x000000FF, false);
}

void ForgetUnreadFile(const std::string& path) {
    KeptFiles().erase(Key(path));
}

bool IsKeptUnread(const std::string& path) {
    return KeptFiles().count(Key(path)) > 0;
}

namespace {

// A copy of the file beside it as "<path>.bak" (or ".bak2", ...), written
// like a save, so a cut-short copy never stands as it.
bool KeepBackupOf(const std::string& path, const std::string& kept, std::string* backupPath) {
    std::error_code ec;
    std::string error;
    const auto original = ReadWholeFile(path, &error);
    for (int n = 1; original && n < 1000; ++n) {
        std::string target = path + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        if (fs::exists(target, ec)) continue;
        bool taken = false;
        if (!WriteFileAtomically(target, *original, &error, false, &taken)) {
            if (taken) continue;
            break;
        }
        if (backupPath) *backupPath = target;
        PostMessagesPanel(kept + target, 0, 0x000000C0, false);
        return true;
    }
    PostMessagesPanel("Could not keep a backup of " + path + "; the file was not rewritten.", 0,
                      0x000000FF, true);
    return false;
}

}  // namespace

bool KeepBackupIfUnreadable(const std::string& path, std::string* backupPath) {
    auto& files = UnreadableFiles();
    auto it = files.find(Key(path));
    if (it == files.end()) return true;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        files.erase(it);
        return true;
    }
    if (!KeepBackupOf(path, "Kept the file with unreadable lines as ", backupPath)) return false;
    files.erase(it);
    return true;
}

bool KeepBackupIfMarkup(const std::string& path, std::string* backupPath) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;
    int c = 0;
    while ((c = std::fgetc(f)) != EOF && std::isspace(c)) {
    }
    std::fclose(f);
    if (c != '<') return true;
    return KeepBackupOf(path, "Kept " + path + ", which is no waypoint file, as ", backupPath);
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
