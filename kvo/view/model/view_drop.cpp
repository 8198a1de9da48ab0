#include "kvo/view/model/view_drop.h"

#include <algorithm>
#include <filesystem>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/route.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/lifecycle/view_replay.h"
#include "kvo/weather/grib_inbox.h"
#include "kvo/weather/grib_viewer_form.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFilesCaption = "Result of Files Drag&Drop";
constexpr const char* kMailCaption = "Result of File Drag&Drop";

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Two folder names of one folder (either may lack its trailing '/').
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

std::string CantOpen(const std::string& path) {
    BeepError();
    return "\nCan't open file:\t" + path;
}

std::string OpenWaypointFile(ChartViewModel& view, const std::string& folder,
                             const std::string& file) {
    const int count = LoadDroppedWaypointFile(view, folder, file);
    if (count <= 0) {
        BeepError();
        return {};
    }
    view.FullRedraw();
    BeepClick();
    return StrPrintf("\n%i wpts loaded from %s", count, file.c_str());
}

std::string OpenRouteFile(ChartViewModel& view, const std::string& path, const std::string& file) {
    int read = 0;
    CRoute* route = view.m_Routes.LoadRouteFile(path, &read);
    if (!route) {
        BeepError();
        return "\nError adding route";
    }
    if (read < 0) return CantOpen(path);
    route->ClearSelection();
    view.m_Routes.SetSelectedRoute(nullptr);
    view.FullRedraw();
    BeepClick();
    return "\nRoute loaded : " + file;
}

std::string OpenLogFile(ChartViewModel&, const std::string& path, const std::string&) {
    if (StartLogReplay(path) != 1) return CantOpen(path);
    BeepClick();
    return {};
}

std::string OpenOtherFile(const std::string& path) {
    switch (IsGribFile(path)) {
        case kIsGribFile:
            return AddGribFile(g_DlgGribViewer.m_Files, path, 1);
        case kNotGribFile:
            BeepError();
            return "\nNot a GRIB file:\t" + path;
        case kGribFileUnreadable:
            return CantOpen(path);
        default:
            BeepError();
            return "\nUnknown error:\t" + path;
    }
}

// A dropped text that is a whole mail message rather than its attachment.
bool IsMailMessage(const std::string& text) {
    return text.find("From") != std::string::npos && text.find("To") != std::string::npos &&
           text.find("Subject") != std::string::npos;
}

}  // namespace

int LoadDroppedWaypointFile(ChartViewModel& view, const std::string& folder,
                            const std::string& name) {
    const std::string own = kvo::routes::WaypointsFolder(false);
    const std::string source_folder = SameFolder(folder, own) ? std::string() : folder;
    CWaypointList& list = view.m_Waypoints;
    for (const auto& wp : list.All()) {
        if (wp->deleted || wp->source_file != name) continue;
        if (wp->source_folder == source_folder ||
            SameFolder(wp->source_folder.empty() ? own : wp->source_folder, folder))
            return 0;
    }
    const size_t before = list.All().size();
    const int count = CWaypointsAll(&list).LoadWaypointFile(folder, name);
    for (size_t i = before; i < list.All().size(); ++i)
        list.All()[i]->source_folder = source_folder;
    return count;
}

std::string OpenFileByExtension(ChartViewModel& view, const std::string& path) {
    if (path.empty()) {
        BeepError();
        return "\nNo filename";
    }
    if (!CUtils::FileExists(path)) {
        BeepError();
        return "\nFile not found:\t" + path;
    }
    const std::string folder = CUtils::GetFolder(path);
    const std::string file = CUtils::GetFileNamePart(path, 0);
    const std::string ext = Upper(CUtils::GetFileNamePart(path, 2));
    if (ext == ".WPT") return OpenWaypointFile(view, folder, file);
    if (ext == ".RTE") return OpenRouteFile(view, path, file);
    if (ext == ".LOG") return OpenLogFile(view, path, file);
    // Track, text, XML and GPX files are opened from their own forms.
    if (ext == ".TRK" || ext == ".TXT" || ext == ".XML" || ext == ".GPX") {
        BeepError();
        return {};
    }
    return OpenOtherFile(path);
}

bool DropOnChart(ChartViewModel& view, const DroppedData& data) {
    // A file opens into the lists and forms the start-up makes.
    view.FinishStartup();
    if (data.has_files) {
        std::string report;
        for (const std::string& file : data.files) report += "\n" + OpenFileByExtension(view, file);
        // One file tells its outcome by its beep.
        if (data.files.size() > 1 && !report.empty()) AskUser(report, kFilesCaption);
        return true;
    }
    if (data.has_text) {
        if (IsMailMessage(data.text)) {
            BeepError();
            AskUser(
                "You have dropped an entire mail message:\n"
                "-------------------------------------------------------------------\n" +
                    data.text + "\n\n\n" +
                    "Please drag the attached file contained within a GRIB message...",
                kMailCaption);
        } else {
            // A path copied from a terminal or an editor comes with its line end.
            const size_t end = data.text.find_last_not_of(" \t\r\n");
            if (end != std::string::npos) OpenFileByExtension(view, data.text.substr(0, end + 1));
        }
        return true;
    }
    return false;
}
