#include "kvo/routes/waypoint_file.h"

#include <filesystem>
#include <map>

#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/text_lines.h"

namespace kvo::routes {

namespace {

// Files of an older version read this run, by path, with the tag they had:
// the first save over one keeps a copy of it as it was.
std::map<std::string, std::string>& OlderVersions() {
    static std::map<std::string, std::string> files;
    return files;
}

std::string VersionKey(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

}  // namespace

std::string ToFileLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

WaypointFileResult ReadWaypointFile(const std::string& path,
                                    std::vector<std::unique_ptr<CWaypoint>>& out) {
    WaypointFileResult result;
    auto text = ReadWholeFile(path, &result.error);
    if (!text) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) KeepUnreadFile(path, result.error);
        return result;
    }
    ForgetUnreadFile(path);
    StartReading(path);
    result.opened = true;
    TextLines file(std::move(*text));
    std::string line;
    if (!file.Next(line)) return result;
    result.version = line;
    // One reading of the tag for the archive decision and the layout, so a
    // tag with blanks around it is the version it names.
    const std::string tag = TrimBlanks(line);
    const std::filesystem::path where(path);
    const std::string file_name = where.filename().string();
    // A file of an older version is rewritten in the current one when it is
    // next saved: a copy of it as it was goes into "archived" then, not at
    // every reading.
    if (ToLower(tag) != "kvo.3")
        OlderVersions()[VersionKey(path)] = tag;
    else
        OlderVersions().erase(VersionKey(path));

    CWaypoint::RecordProblem problem;
    while (!file.RestIsBlank()) {
        auto wp = std::make_unique<CWaypoint>();
        if (wp->ReadRecord(tag, file, &problem)) {
            wp->source_file = file_name;
            wp->deleted = 0;
            wp->visible = wp->autoload;
            out.push_back(std::move(wp));
            ++result.read;
            continue;
        }
        ++result.bad;
        ReportBadLine(path, problem.line, "waypoint record skipped: " + problem.what);
        // When the record stopped short of its "---", the next record starts
        // after the next such line.
        if (!problem.ended) {
            while (file.Next(line) && line != "---") {
            }
        }
    }
    return result;
}

bool WriteWaypointFile(const std::string& path, const std::vector<CWaypoint*>& waypoints,
                       std::string* error) {
    std::string text = "kVo.3\n";
    for (CWaypoint* wp : waypoints) text += wp->WriteRecord("kVo.3");
    if (!KeepBackupIfUnreadable(path)) {
        if (error) *error = "no backup of the file with unreadable lines could be made";
        return false;
    }
    if (!KeepBackupIfMarkup(path)) {
        if (error) *error = "no backup of the file, which is no waypoint file, could be made";
        return false;
    }
    // The tag becomes part of the copy's name, so it is reduced to safe
    // characters.
    const auto older = OlderVersions().find(VersionKey(path));
    std::error_code ec;
    if (older != OlderVersions().end() && std::filesystem::is_regular_file(path, ec)) {
        const std::filesystem::path where(path);
        ArchiveCopy(where.parent_path().string() + "/", where.filename().string(),
                    "[" + SafeFileName(older->second.substr(0, 40)) + "]");
    }
    if (!AtomicWriteFile(path, ToFileLineEnds(text), error)) return false;
    if (older != OlderVersions().end()) OlderVersions().erase(older);
    return true;
}

}  // namespace kvo::routes
