// The default waypoint style, "Waypoints/!default.sav": one "kvo.3" record
// without a tag line, read by every new waypoint.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"

namespace {

constexpr const char* kDefaultStyleFile = "!default.sav";

// Every new waypoint takes the default style, and a file load constructs one
// waypoint per record: the file is read once and kept, and looked at again
// only when its path, time or size changed (checked at most once a second).
struct StyleCache {
    std::string root;
    std::string path;
    bool exists = false;
    int64_t mtime = 0;
    int64_t size = -1;
    std::string text;
    std::chrono::steady_clock::time_point checked{};
    bool valid = false;
};

StyleCache& Cache() {
    static StyleCache cache;
    return cache;
}

const std::string* DefaultStyleText() {
    StyleCache& c = Cache();
    auto now = std::chrono::steady_clock::now();
    std::string root = kvo::util::CachedDataRoot();
    if (c.valid && c.root == root && now - c.checked < std::chrono::seconds(1))
        return c.exists ? &c.text : nullptr;
    c.root = root;
    std::string folder = kvo::routes::WaypointsFolder(false);
    std::string path =
        folder.empty() ? std::string() : CUtils::ResolveNoCase(folder, kDefaultStyleFile);
    struct stat st {};
    bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    int64_t mtime =
        exists ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    int64_t size = exists ? static_cast<int64_t>(st.st_size) : -1;
    if (!c.valid || c.path != path || c.exists != exists || c.mtime != mtime || c.size != size) {
        c.path = path;
        c.exists = exists;
        c.mtime = mtime;
        c.size = size;
        c.text.clear();
        if (exists) {
            auto text = kvo::routes::ReadWholeFile(path);
            if (text) {
                c.text = std::move(*text);
            } else {
                c.exists = false;
            }
        }
    }
    c.valid = true;
    c.checked = now;
    return c.exists ? &c.text : nullptr;
}

}  // namespace

void CWaypoint::LoadDefaultWpt() {
    // A missing file or folder is no error: the constructor's values stay.
    const std::string* text = DefaultStyleText();
    if (!text) return;
    kvo::routes::TextLines lines(*text);
    ReadRecord("kVo.3", lines);
}

bool CWaypoint::SaveDefaultStyle(std::string* error) {
    std::string folder = kvo::routes::WaypointsFolder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        if (error) *error = "File Not Found: " + folder + ":" + kDefaultStyleFile;
        return false;
    }
    kvo::routes::ArchiveCopy(folder, kDefaultStyleFile);
    std::string path = folder + kDefaultStyleFile;
    std::string text = kvo::routes::ToFileLineEnds(WriteRecord("kVo.3"));
    std::string why;
    if (!kvo::routes::AtomicWriteFile(path, text, &why)) {
        if (error) *error = "Error saving: " + path + " (" + why + ")";
        return false;
    }
    Cache().valid = false;
    return true;
}

void kvo::routes::ForgetDefaultStyleForTests() {
    Cache().valid = false;
}
