// The data root folder: where every data file of the program lives.
#include "kvo/core/util/data_root.h"

#include <filesystem>
#include <system_error>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kValidDataFolderRequired = 37041,
};

}  // namespace

namespace fs = std::filesystem;

namespace {

// The last root found, for the whole process (UI thread only).
std::string g_dataRoot;
std::string g_programPathForTests;

constexpr int kExitNoDataRoot = 667;
constexpr const char* kRootValue = "RootDataPath";

std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A data root is a folder holding "LogFiles" (in any letter case).
bool HoldsLogFiles(const std::string& folder) {
    std::error_code ec;
    return fs::is_directory(CUtils::ResolveNoCase(folder, "LogFiles"), ec);
}

}  // namespace

namespace kvo::util {
std::string CachedDataRoot() {
    return g_dataRoot;
}
void SetProgramPathForTests(const std::string& programFile) {
    g_programPathForTests = programFile;
}
}  // namespace kvo::util

std::string CUtils::GetProgramFolder() {
    fs::path program;
    if (!g_programPathForTests.empty()) {
        program = g_programPathForTests;
    } else {
        std::error_code ec;
        program = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            KvoTrace("CUtils::GetProgramFolder: cannot read /proc/self/exe: %s",
                     ec.message().c_str());
            return "";
        }
    }
    const std::string folder = WithoutTrailingSlashes(program.parent_path().string());
    return folder == "/" ? folder : folder + "/";
}

std::string CUtils::BrowseForDataRoot() {
    return AskUserForFolder("Select the KVO Data Root-Folder ...");
}

std::string CUtils::GetDataRootPath() {
    std::string candidate = WithoutTrailingSlashes(GetProgramFolder());
    if (candidate.empty() || !HoldsLogFiles(candidate)) {
        candidate = WithoutTrailingSlashes(
            Slashes(kvo::profile::AppProfile().GetString("", kRootValue, "")));
        if (candidate.empty() || !HoldsLogFiles(candidate)) {
            candidate = WithoutTrailingSlashes(Slashes(BrowseForDataRoot()));
            if (!candidate.empty()) {
                kvo::profile::AppProfile().WriteString("", kRootValue, candidate);
                // The chosen folder becomes a data root at once; without its
                // "LogFiles" every later call would ask the user again.
                if (!HoldsLogFiles(candidate)) {
                    std::error_code ec;
                    fs::create_directories(fs::path(candidate) / "LogFiles", ec);
                    if (ec) {
                        KvoTrace("CUtils::GetDataRootPath: cannot make %s/LogFiles: %s",
                                 candidate.c_str(), ec.message().c_str());
                        candidate.clear();
                    }
                }
            }
        }
    }
    if (candidate.empty()) {
        AskUser(ResString(kValidDataFolderRequired), "KVO Message", UserPrompt::kOk);
        RequestAppQuit(kExitNoDataRoot);
        return "";
    }
    g_dataRoot = candidate;
    return candidate == "/" ? candidate : candidate + "/";
}

std::string CUtils::DataRootFile(const std::string& relative) {
    const std::string root = GetDataRootPath();
    if (root.empty()) return "";
    return ResolveNoCase(root, relative);
}
