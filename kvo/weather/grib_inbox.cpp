#include "kvo/weather/grib_inbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/grib_files_form.h"
#include "kvo/weather/grib_viewer_form.h"

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The block the copy moves at a time.
constexpr size_t kCopyBlock = 5000;

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Copies into a file made new at `target` (never an existing file or a
// link's target); removes it again on any error.
std::string CopyInto(const std::string& source, const std::string& target, bool& taken) {
    taken = false;
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) return std::strerror(errno);
    const int fd =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        taken = errno == EEXIST;
        return std::strerror(errno);
    }
    File out(::fdopen(fd, "wb"));
    if (!out) {
        ::close(fd);
        ::unlink(target.c_str());
        return std::strerror(errno);
    }
    std::string error;
    char block[kCopyBlock];
    while (true) {
        const size_t got = std::fread(block, 1, sizeof block, in.get());
        if (got && std::fwrite(block, 1, got, out.get()) != got) {
            error = std::string("write error: ") + std::strerror(errno);
            break;
        }
        if (got < sizeof block) {
            // A short block is the end only when no error came with it.
            if (std::ferror(in.get())) error = "read error";
            break;
        }
    }
    if (error.empty() && std::fclose(out.release()) != 0)
        error = std::string("write error: ") + std::strerror(errno);
    if (!error.empty()) {
        out.reset();
        ::unlink(target.c_str());
    }
    return error;
}

}  // namespace

int IsGribFile(const std::string& path) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return kGribFileUnreadable;
    char head[4] = {};
    const size_t got = std::fread(head, 1, sizeof head, f.get());
    return got == 4 && std::memcmp(head, "GRIB", 4) == 0 ? kIsGribFile : kNotGribFile;
}

std::string SafeInboxName(const std::string& path, const std::string& fallback) {
    std::string name = path;
    const size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    std::string clean;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F && !std::strchr("<>:\"|?*", c)) clean += static_cast<char>(c);
    for (size_t at; (at = clean.find("..")) != std::string::npos;) clean.erase(at, 2);
    // No hidden file: a name of dots and blanks only is no name.
    const size_t first = clean.find_first_not_of(". ");
    return first == std::string::npos ? fallback : clean.substr(first);
}

std::string FreeInboxName(const std::string& folder, const std::string& name) {
    struct stat st {};
    if (::lstat((folder + name).c_str(), &st) != 0) return name;
    const std::string ext = CUtils::GetFileNamePart(name, 2);
    const std::string next =
        CUtils::MakeNextFileName(folder, CUtils::GetFileNamePart(name, 1), ext, 0);
    return next.empty() ? std::string() : next + ext;
}

InboxCopy BringIntoInbox(const std::string& source, const std::string& folder, bool move) {
    InboxCopy r;
    if (SameFolder(fs::path(source).parent_path().string(), folder)) {
        r.ok = true;
        r.path = source;
        return r;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string name = SafeInboxName(source);
    // A name taken meanwhile (another program, a race) gives the next one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string free = FreeInboxName(folder, name);
        if (free.empty()) {
            r.error = "no free name in the inbox";
            return r;
        }
        r.path = folder + free;
        bool taken = false;
        if (move) {
            int err = 0;
            if (PutFileInPlace(source, r.path, false, &err)) {
                r.ok = true;
                return r;
            }
            taken = err == EEXIST;
            if (!taken && err != EXDEV && err != EPERM) {
                r.error = std::strerror(err);
                return r;
            }
            if (!taken) {
                // Another file system: a copy, then the source goes.
                r.error = CopyInto(source, r.path, taken);
                if (r.error.empty()) {
                    ::unlink(source.c_str());
                    r.ok = true;
                    return r;
                }
            }
        } else {
            r.error = CopyInto(source, r.path, taken);
            if (r.error.empty()) {
                r.ok = true;
                return r;
            }
        }
        if (!taken) return r;
    }
    r.error = "no free name in the inbox";
    return r;
}

std::string AddGribFile(GribFilesForm& form, const std::string& path, int show) {
    if (form.m_InboxFolder.empty()) form.m_InboxFolder = CUtils::DataRootFile("GRIBS/INBOX/");
    std::string folder = form.m_InboxFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // Dropped and named files are copied: the file the user pointed at
    // stays where it was.
    const InboxCopy copy = BringIntoInbox(path, folder, false);
    if (!copy.ok) {
        if (copy.error == "no free name in the inbox") {
            BeepError();
            return "\nFile already exists:\t" + path;
        }
        return "\nFailed to move file:\t" + CUtils::GetFileNamePart(path, 0);
    }
    form.BuildTree(copy.path, 1);
    const std::string report = "\nGRIB File Added:\t" + path;
    if (!show || form.m_ItemCount < 1) return report;
    const GribTreeItem last = form.m_Items[static_cast<size_t>(form.m_ItemCount)];
    form.ToggleTreeItem(form.m_Tree.Parent(last));
    const GribMessage* record = form.m_Tree.Record(last);
    if (!record || record->m_FilePath != copy.path) {
        BeepError();
        return report;
    }
    if (form.m_ZoomToArea)
        form.m_ZoomToArea(record->m_FirstLon, record->m_LastLon, record->m_FirstLat,
                          record->m_LastLat);
    GribViewerForm& viewer = g_DlgGribViewer;
    viewer.m_Visible = true;
    SelectGribIssue(record->m_RefTime);
    viewer.m_Settings.m_Animate = 1;
    viewer.m_RedrawFlag = 1;
    if (viewer.m_ShowWindow) viewer.m_ShowWindow();
    if (viewer.m_InvalidateView) viewer.m_InvalidateView();
    BeepClick();
    return report;
}
