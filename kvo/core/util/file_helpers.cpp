// File helpers: existence, path parts, numbered names, archive copies, file
// names from user text, opening documents and recognising route files.
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "platform/shell/shell_open.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kFileNotFoundText = 35504,
    kWarningFileImportant = 37011,
};

}  // namespace

namespace fs = std::filesystem;

namespace {

// An empty path counts as missing. stat follows links, so a link whose target is gone counts as
// missing too, while a folder counts as existing.
bool Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Folds only the letters A to Z. Other bytes, such as those of accented letters in UTF-8, must
// match exactly.
bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// An empty folder yields the bare name, so a relative path stays relative instead of gaining a
// leading slash and pointing at the root.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The position after the folder part (after the last '/' or '\\').
size_t NameStart(const std::string& path) {
    const size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? 0 : p + 1;
}

// A path as the file system has it: exact when it exists, else each missing
// part matched without regard to letter case.
std::string Resolve(const std::string& path) {
    const std::string p = Slashes(path);
    if (Exists(p)) return p;
    // The root goes in as the folder because ResolveNoCase skips empty parts and would otherwise
    // lose the leading slash.
    if (!p.empty() && p[0] == '/') return CUtils::ResolveNoCase("/", p.substr(1));
    return CUtils::ResolveNoCase("", p);
}

}  // namespace

// Walks relative part by part, keeping in base the path found so far. With folder "/data" and
// relative "charts\a.txt", a disk that holds "Charts" gives "/data/Charts/a.txt". Once a part has
// no match, the rest is appended as written, so the result is always a path but need not exist.
std::string CUtils::ResolveNoCase(const std::string& folder, const std::string& relative) {
    std::string base = Slashes(folder);
    const std::string rel = Slashes(relative);
    bool searching = true;
    size_t pos = 0;
    // The <= lets the last part through: it sets pos to size + 1, which ends the loop. An empty
    // relative makes one pass with an empty part.
    while (pos <= rel.size()) {
        size_t end = rel.find('/', pos);
        if (end == std::string::npos) end = rel.size();
        const std::string part = rel.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty()) continue;
        std::string next = Join(base, part);
        if (searching && !Exists(next)) {
            searching = false;
            std::error_code ec;
            // The error_code forms make an unreadable folder end the search instead of throwing.
            // If two entries differ only in case, the first one listed wins, and that order is
            // unspecified.
            for (fs::directory_iterator it(base.empty() ? "." : base, ec), last; !ec && it != last;
                 it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (EqualNoCase(name, part)) {
                    next = Join(base, name);
                    searching = true;
                    break;
                }
            }
        }
        base = next;
    }
    // The loop drops the empty part after a trailing slash, so the slash is put back here.
    if (!rel.empty() && rel.back() == '/' && (base.empty() || base.back() != '/')) base += '/';
    return base;
}

bool CUtils::PathExists(const std::string& path) {
    return Exists(Resolve(path));
}

// A folder of that name passes as well, since this is the same test as PathExists.
bool CUtils::FileExists(const std::string& path) {
    return PathExists(path);
}

// Cuts at the last dot of the name: "a.b.txt" gives "a.b", and ".cfg" gives an empty title.
std::string CUtils::GetFileTitlePart(const std::string& path) {
    const std::string name = path.substr(NameStart(path));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The dot stays with the extension, so title plus extension rebuilds the name exactly. A dot in a
// folder name does not count.
std::string CUtils::GetFileExtPart(const std::string& path) {
    const std::string name = path.substr(NameStart(path));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot);
}

// Keeps the trailing separator; a bare file name gives an empty string.
std::string CUtils::GetFolderPart(const std::string& path) {
    return path.substr(0, NameStart(path));
}

std::string CUtils::GetFolder(const std::string& path) {
    return GetFolderPart(path);
}

std::string CUtils::GetFileNamePart(const std::string& path, int kind) {
    switch (kind) {
        case 0:
        case 3:
            return GetFileTitlePart(path) + GetFileExtPart(path);
        case 1:
            return GetFileTitlePart(path);
        case 2:
            return GetFileExtPart(path);
        default:
            return "";
    }
}

// Continues the number at the end of base: "route007" becomes stem "route" and counter 7, so
// "route008" is tried first. Without a positive number in the last three characters, "001" is
// appended. The result has neither folder nor extension, and is empty once the counter reaches
// 3000.
std::string CUtils::MakeNextFileName(const std::string& folder, const std::string& base,
                                     const std::string& ext, int withDate) {
    std::string stem = base;
    int counter = 0;
    if (stem.size() >= 3) {
        const int n = std::atoi(stem.substr(stem.size() - 3).c_str());
        if (n > 0) {
            stem.erase(stem.size() - 3);
            counter = n;
        }
    }
    if (withDate) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        stem +=
            StrPrintf("(%04i-%02i-%02i) ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }
    std::string name;
    do {
        ++counter;
        name = stem + StrPrintf("%03i", counter);
    } while (FileExists(Join(folder, name + ext)) && counter <= 3000);
    if (counter >= 3000) return "";
    return name;
}

// Copies the file into the "archived" subfolder and leaves the source in place. Returns 1 when the
// copy is written, else 0. Only the folder part of path is used, so a folder must be passed with
// its trailing slash: "/data/routes" would mean "/data/".
int CUtils::ArchiveFile(const std::string& path, const std::string& file_name,
                        const std::string& prefix) {
    std::string folder = path.empty() ? GetDataRootPath() : Slashes(GetFolderPart(path));
    if (folder.empty()) return 0;
    if (folder.back() != '/') folder += '/';
    const std::string source = ResolveNoCase(folder, file_name);
    if (!Exists(source)) return 0;

    // Resolving first reuses an existing folder such as "Archived" instead of creating a second
    // one beside it.
    std::string archived = ResolveNoCase(folder, "archived");
    std::error_code ec;
    fs::create_directories(archived, ec);
    if (archived.back() != '/') archived += '/';
    std::string target = archived + prefix + GetFileNamePart(file_name, 0);

    // The copy is written like a save (a temporary file, flushed, then put in
    // place): a copy cut short never stands as the archived file.
    std::ifstream in(source, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // An empty source still passes: inserting no characters marks content as failed, not in.
    if (!in) return 0;
    const std::string text = content.str();
    // At most 51 retries after the first attempt.
    for (int retry = 0; retry <= 51; ++retry) {
        bool taken = false;
        if (WriteFileAtomically(target, text, nullptr, false, &taken)) return 1;
        // Another name helps only when the target name was taken; after a different failure the
        // loop gives up.
        if (!taken) return 0;
        const std::string ext = GetFileExtPart(target);
        // The new name is numbered from the target just refused, so each round moves on even if
        // someone else takes a name between the check and the write.
        const std::string next = MakeNextFileName(archived, GetFileTitlePart(target), ext, 0);
        if (next.empty()) return 0;
        target = archived + next + ext;
    }
    return 0;
}

// Drops the listed characters without putting anything in their place, so "a/b" and "ab" give the
// same name and a text made up of them gives an empty one.
std::string CUtils::MakeValidFileName(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::string_view("/\\<>:\"|?*").find(c) == std::string_view::npos) out += c;
    return out;
}

int CUtils::ShellOpenFile(const std::string& path) {
    if (!FileExists(path)) {
        AskUser(path + "\n\n" + ResString(kWarningFileImportant) + "\n",
                ResString(kFileNotFoundText), UserPrompt::kOk);
        return 0;
    }
    if (kvo::shell::Opener().Open(Resolve(path), "")) return 1;
    AskUser("No program found to open " + path, ResString(kFileNotFoundText),
            UserPrompt::kOkCancel);
    return 0;
}

// Returns 1 whether or not the file exists or opens, so the result says nothing about success.
int CUtils::ShellOpenIfExists(const std::string& folder, const std::string& file_name) {
    const std::string path = ResolveNoCase(folder, file_name);
    if (Exists(path)) kvo::shell::Opener().Open(path, Slashes(folder));
    return 1;
}

// Judges by the first line, without regard to case, and returns 0 for an unreadable, empty or
// unrecognised file. A "software name and version" line settles the answer together with the
// second line; the later marks are then not tried.
int CUtils::SniffRouteFileCreator(const std::string& path) {
    std::ifstream in(Resolve(path), std::ios::binary);
    std::string first;
    if (!in || !std::getline(in, first)) return 0;
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    };
    first = lower(first);
    if (first.find("software name and version") != std::string::npos) {
        std::string second;
        std::getline(in, second);
        return lower(second).find("gpsu") != std::string::npos ? 10 : 0;
    }
    if (first.find("tmq cplot") != std::string::npos) return 11;
    if (first.find("x.1") != std::string::npos || first.find("kvo.2") != std::string::npos ||
        first.find("kvo.3") != std::string::npos)
        return 9;
    return 0;
}
