// The File Management window's file operations: the outside folder's pane,
// dropped files, and renaming, archiving and deleting the selected
// message's file, with the tree kept in step.

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_files_form.h"
#include "kvo/weather/grib_inbox.h"
#include "platform/profile/profile_store.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Settings\\GRIBS";
constexpr const char* kAppTitle = "KVO";
constexpr const char* kNoFiles = "<< no GRIB files found >>";
constexpr const char* kContinue = "Do you wish to continue";

std::string WithSlash(std::string folder) {
    for (size_t at; (at = folder.find("//")) != std::string::npos;) folder.erase(at, 1);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The desktop's download folder ($XDG_DOWNLOAD_DIR, else that of
// user-dirs.dirs), else ~/Downloads.
std::string DownloadFolder() {
    if (const char* download = std::getenv("XDG_DOWNLOAD_DIR"); download && *download)
        return WithSlash(download);
    const char* h = std::getenv("HOME");
    const std::string home = h ? h : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs((config && *config ? std::string(config) : home + "/.config") +
                       "/user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_DOWNLOAD_DIR=\"";
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return WithSlash(value);
    }
    return WithSlash(home + "/Downloads");
}

std::string MoveFailure(const std::string& name, const std::string& inbox) {
    return "The file:\n\n'" + name + "'\n\nmay already exist in KVO's folder:\n\"" + inbox +
           "\"\n\nUse the desktop's file manager to manage your files.";
}

}  // namespace

void GribFilesForm::LoadFileSettings(const kvo::profile::ProfileStore& profile) {
    m_SplitHeight = profile.GetInt(kSection, "Files_SplitHgt", 188);
    m_OutsideFolder = WithSlash(profile.GetString(kSection, "Files_Airmail", DownloadFolder()));
    m_Lat1 = profile.GetString(kSection, "Lat1", m_Lat1);
    m_Lat2 = profile.GetString(kSection, "Lat2", m_Lat2);
    m_Lng1 = profile.GetString(kSection, "Lng1", m_Lng1);
    m_Lng2 = profile.GetString(kSection, "Lng2", m_Lng2);
}

void GribFilesForm::OnRequestNew(kvo::profile::ProfileStore& profile) {
    GribRequestForm request(profile);
    request.m_Lat1 = m_Lat1;
    request.m_Lat2 = m_Lat2;
    request.m_Lng1 = m_Lng1;
    request.m_Lng2 = m_Lng2;
    if (m_RunRequest) m_RunRequest(request);
    request.Save(profile);
}

std::string GribFilesForm::FolderCaption() const {
    return "Files in Folder : " + CUtils::AbbreviateMiddle(m_OutsideFolder, 50);
}

void GribFilesForm::RefreshFolderList() {
    m_Busy = true;
    m_FolderList.clear();
    m_FolderSelection = -1;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(m_OutsideFolder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        if (IsGribFile(e.path().string()) == kIsGribFile)
            m_FolderList.push_back(e.path().filename().string());
    }
    if (m_FolderList.empty()) m_FolderList = {kNoFiles};
    m_FolderLoadEnabled = false;
    m_Busy = false;
}

void GribFilesForm::OnChangeFolder() {
    const std::string chosen = AskUserForFolder("Select a GRIB Folder or File...");
    if (!chosen.empty()) m_OutsideFolder = WithSlash(chosen);
    RefreshFolderList();
}

void GribFilesForm::OnFolderClick(int index) {
    m_FolderSelection = index;
    m_FolderLoadEnabled = index >= 0 && index < static_cast<int>(m_FolderList.size()) &&
                          m_FolderList[static_cast<size_t>(index)] != kNoFiles;
}

void GribFilesForm::OnLoadFolder() {
    const std::string name =
        m_FolderSelection >= 0 && m_FolderSelection < static_cast<int>(m_FolderList.size())
            ? m_FolderList[static_cast<size_t>(m_FolderSelection)]
            : std::string();
    if (name.empty() || name == kNoFiles || !CUtils::FileExists(m_OutsideFolder + name)) {
        RefreshFolderList();
        return;
    }
    // Straight to a free name in the inbox: the file keeps its own name
    // where it was until it is moved.
    const InboxCopy moved = BringIntoInbox(m_OutsideFolder + name, InboxFolder(), true);
    if (!moved.ok) {
        AskUser(MoveFailure(name, InboxFolder()), "Failed to move file");
        RefreshFolderList();
        return;
    }
    BuildTree(moved.path, 1);
    m_FolderList.erase(m_FolderList.begin() + m_FolderSelection);
    m_FolderSelection = -1;
    m_FolderLoadEnabled = false;
}

void GribFilesForm::RemoveFileItems(const std::string& path, GribTreeItem group) {
    bool removed = false;
    for (int slot = 1; slot <= m_ItemCount;) {
        const GribMessage* r = m_Tree.Record(m_Items[static_cast<size_t>(slot)]);
        if (r && r->m_FilePath == path) {
            std::unique_ptr<GribMessage> record;
            RemoveMessageItem(slot, &record);
            FreeGribMessage(record);
            removed = true;
            slot = 1;
            continue;
        }
        ++slot;
    }
    if (removed && group && m_Tree.Exists(group) && m_Tree.Children(group).empty())
        m_Tree.Delete(group);
    if (!m_Tree.Exists(m_Selected)) {
        m_Selected = 0;
        m_InfoEnabled = m_RenameEnabled = m_ArchiveEnabled = m_DeleteEnabled = false;
    }
}

int GribFilesForm::ArchiveOrDeleteFile(const std::string& folder, int mode) {
    const GribMessage* record = m_Tree.Record(m_Selected);
    if ((mode != 1 && mode != 2) || !record || !CUtils::FileExists(record->m_FilePath)) return 0;
    const std::string path = record->m_FilePath;
    std::error_code ec;
    if (mode == 2) return fs::remove(path, ec) && !ec ? 1 : 0;
    const std::string archived = WithSlash(folder) + "archived/";
    fs::create_directories(archived, ec);
    const std::string target = archived + CUtils::GetFileNamePart(path, 0);
    int err = 0;
    if (PutFileInPlace(path, target, false, &err)) return 1;
    const std::string question =
        StrPrintf("File already exists in '%s' folder", "archived") + ".\n\n" +
        StrPrintf("If you continue, \n'%s'\nwill replace the previously archived file",
                  path.c_str()) +
        ".\n\n" + kContinue + " ...";
    if (!AskUser(question, kAppTitle, UserPrompt::kYesNo)) return 0;
    if (!fs::remove(target, ec) || ec) return 0;
    return PutFileInPlace(path, target, false, &err) ? 1 : 0;
}

void GribFilesForm::OnArchive() {
    const GribMessage* record = m_Tree.Record(m_Selected);
    if (!record) return;
    const std::string path = record->m_FilePath;
    const std::string question =
        StrPrintf(
            "The file: '%s'\n\nwill be copied to the 'archive' folder and all messages\n"
            "contained in this file will be removed from the list",
            CUtils::GetFileNamePart(path, 0).c_str()) +
        ".\n\n" + kContinue + "?";
    if (!AskUser(question, "GRIB File Archive", UserPrompt::kYesNo)) return;
    const GribTreeItem group = m_Tree.Parent(m_Selected);
    if (!ArchiveOrDeleteFile(InboxFolder(), 1)) return;
    RemoveFileItems(path, group);
}

void GribFilesForm::OnDelete() {
    const GribMessage* record = m_Tree.Record(m_Selected);
    if (!record) return;
    const std::string path = record->m_FilePath;
    const std::string question =
        StrPrintf(
            "The file: '%s'\n\nwill be permanently deleted and all messages\n"
            "contained in this file will be deleted from the list",
            CUtils::GetFileNamePart(path, 0).c_str()) +
        ".\n\n" + kContinue + "?";
    if (!AskUser(question, "GRIB File Delete", UserPrompt::kYesNo)) return;
    const GribTreeItem group = m_Tree.Parent(m_Selected);
    if (!ArchiveOrDeleteFile(InboxFolder(), 2)) return;
    RemoveFileItems(path, group);
}

void GribFilesForm::OnRename() {
    const GribMessage* record = m_Tree.Record(m_Selected);
    if (!record) return;
    const std::string path = record->m_FilePath;
    const std::string folder = CUtils::GetFolder(path);
    const std::time_t issued = static_cast<std::time_t>(record->m_RefTime);
    std::tm t{};
    // Reference times hold the file's UTC clock as local time.
    localtime_r(&issued, &t);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &t);
    std::string name = std::string(date) + "_" + MakeFileSummary(*record) + ".grb";
    for (size_t at; (at = name.find("_.")) != std::string::npos;) name.replace(at, 2, ".");
    if (!AskUser("Rename to: " + name, kAppTitle, UserPrompt::kYesNo)) return;
    const std::string target = WithSlash(folder) + name;
    if (target == path) return;
    // The copy never replaces another file of that name.
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        AskUser(MoveFailure(name, WithSlash(folder)), "Failed to move file");
        return;
    }
    std::error_code ec;
    if (!fs::copy_file(path, target, fs::copy_options::none, ec) || ec) {
        AskUser(MoveFailure(name, WithSlash(folder)), "Failed to move file");
        return;
    }
    OnDelete();
    if (!CUtils::FileExists(path)) BuildTree(target, 1);
}

void GribFilesForm::OnDropFiles(const std::vector<std::string>& paths) {
    std::string report;
    for (const std::string& path : paths) {
        switch (IsGribFile(path)) {
            case kIsGribFile:
                report += "\nAdding...\t" + path + AddGribFile(*this, path, 0);
                break;
            case kNotGribFile:
                report += "\nNot a GRIB file:\t" + path;
                break;
            case kGribFileUnreadable:
                report += "\nCan't open file:\t" + path;
                break;
            default:
                report += "\nUnknown error:\t" + path;
                break;
        }
    }
    if (!report.empty())
        AskUser(report,
                paths.size() == 1 ? "Result of File Drag&Drop" : "Result of Files Drag&Drop");
}
