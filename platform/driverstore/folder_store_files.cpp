// The store's file operations: Windows file names, which match without
// regard to case, on a file system that tells cases apart.
#include <algorithm>
#include <filesystem>

#include "platform/driverstore/folder_store.h"
#include "platform/driverstore/text_case.h"

namespace kvo::driverstore {

namespace fs = std::filesystem;

std::string ResolveCase(const std::string& path) {
    const fs::path given(path);
    fs::path out = given.root_path();
    for (const fs::path& part : given.relative_path()) {
        fs::path next = out / part;
        std::error_code ec;
        if (!fs::exists(next, ec) && part != "." && part != "..") {
            const fs::path folder = out.empty() ? fs::path(".") : out;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                if (EqualsNoCase(entry.path().filename().string(), part.string())) {
                    next = out / entry.path().filename();
                    break;
                }
            }
        }
        out = next;
    }
    return out.string();
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Greedy match with one back-tracking point: the last "*" seen.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || EqualsNoCase(pattern.substr(p, 1), name.substr(n, 1)))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool FolderDriverStore::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(ResolveCase(path), ec);
}

bool FolderDriverStore::ClearReadOnly(const std::string& path) {
    std::error_code ec;
    fs::permissions(ResolveCase(path), fs::perms::owner_write, fs::perm_options::add, ec);
    return !ec;
}

bool FolderDriverStore::DeleteFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(ResolveCase(path), ec);
}

bool FolderDriverStore::CopyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(ResolveCase(from), ResolveCase(to), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::vector<std::string> FolderDriverStore::FindFiles(const std::string& folder,
                                                      const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ResolveCase(folder), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && WildcardMatch(pattern, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kvo::driverstore
