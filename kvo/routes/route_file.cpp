// The route file (".rte", versions untagged and 1 to 4), the route text form
// used for card copies, the header skipper and the route name as a file name.

#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/route.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint_file.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kFileNotFoundText = 35504,
    kNoName = 36125,
};

}  // namespace

namespace fs = std::filesystem;
using kvo::routes::FormatFixed;
using kvo::routes::LenientDouble;
using kvo::routes::LenientInt;
using kvo::routes::LenientInt64;
using kvo::routes::TextLines;

namespace {

constexpr int kDuzMarks = 5000;

// 0 untagged, 1 to 4 the tagged versions; -1 for a text-form version that
// has no layout.
int FileVersion(const std::string& firstLine) {
    std::string t = kvo::routes::TrimBlanks(kvo::routes::ToLower(firstLine));
    if (t.rfind("kvo.", 0) != 0) return 0;
    if (t == "kvo.2") return 2;
    if (t == "kvo.3") return 3;
    if (t == "kvo.4") return 4;
    // Any other tag beginning with kvo., such as "KVO.9", is read with the version 1 layout.
    return 1;
}

// Stricter than FileVersion: nothing is trimmed and only an exact tag counts, in upper or lower
// case. "kvo.1", which a file may carry, gives -1 here.
int TextVersion(const std::string& version) {
    std::string v = kvo::routes::ToLower(version);
    if (v.empty()) return 0;
    if (v == "kvo.2") return 2;
    if (v == "kvo.3") return 3;
    if (v == "kvo.4") return 4;
    return -1;
}

// A name holding a line break would shift every following line.
std::string OneLine(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c != '\r' && c != '\n') s.push_back(c);
    }
    return s;
}

void Put(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}
void PutInt(std::string& out, long long v) {
    Put(out, std::to_string(v));
}

// The reader knows a setting only by its line, so the order here has to match GetFromFile and the
// number of lines SkipFileHeader: 7 lines untagged, 12 for version 2 and 16 for versions 3 and 4,
// tag included.
std::string HeaderText(const CRoute& r, int version) {
    std::string out;
    if (version >= 2) Put(out, "kVo." + std::to_string(version));
    Put(out, OneLine(r.m_Name));
    PutInt(out, r.m_ActualStart);
    PutInt(out, r.m_LabelMode);
    PutInt(out, r.m_Active);
    PutInt(out, r.m_Visible);
    // Written as a signed number, so a colour with its top bit set comes out negative; GetFromFile
    // reads an int and casts it back.
    PutInt(out, static_cast<int32_t>(r.m_Colour));
    PutInt(out, r.m_Width);
    if (version >= 2) {
        Put(out, FormatFixed(r.m_DefaultLegSpeed));
        PutInt(out, r.m_DrawArrows);
        PutInt(out, r.m_ShowMarkNames);
        Put(out, FormatFixed(r.m_XteGuideDistance));
    }
    if (version >= 3) {
        PutInt(out, r.m_PlannedDeparture);
        PutInt(out, r.m_PlannedArrival);
        PutInt(out, r.m_AftABeam);
    }
    if (version == 3) Put(out, "99999");
    // Each switch must print as one digit, because the reader looks at the first and second
    // character: guides off and local time on gives "01999".
    if (version == 4)
        Put(out, std::to_string(r.m_ShowXteGuides) + std::to_string(r.m_ShowLocalTime) + "999");
    return out;
}

std::string MarkText(const CTurnMark& m, int version) {
    std::string out;
    Put(out, OneLine(m.m_Name));
    PutInt(out, m.m_State);
    Put(out, FormatFixed(m.m_Lat));
    Put(out, FormatFixed(m.m_Lon));
    PutInt(out, m.m_PassedTime);
    PutInt(out, m.m_Flag);
    if (version >= 2) {
        PutInt(out, m.m_GreatCircle);
        Put(out, FormatFixed(m.m_LegSpeed));
        PutInt(out, static_cast<int32_t>(m.m_Colour));
    }
    if (version == 4) {
        Put(out, FormatFixed(m.m_DuzXteStbd));
        Put(out, FormatFixed(m.m_DuzXtePort));
    }
    return out;
}

bool FolderExists(const std::string& file) {
    std::error_code ec;
    fs::path folder = fs::path(file).parent_path();
    return folder.empty() || fs::is_directory(folder, ec);
}

}  // namespace

int CRoute::SanitizeName() {
    if (m_Name.empty()) m_Name = ResString(kNoName);
    std::string s;
    for (char c : m_Name) {
        if (std::string_view("/\\<>:\"|?*").find(c) == std::string_view::npos) s.push_back(c);
    }
    m_Name = s;
    return 1;
}

std::string CRoute::ToText(const std::string& version) {
    int v = TextVersion(version);
    return v < 0 ? std::string() : HeaderText(*this, v);
}

// Writes the mark m_pCurrentMark points to, so a caller that wants them all has to move that
// pointer before each call.
std::string CRoute::TurnMarkToText(const std::string& version) {
    int v = TextVersion(version);
    if (v < 0 || !m_pCurrentMark) return {};
    return MarkText(*m_pCurrentMark, v);
}

// The caller has already taken the tag line. Untagged, that line was the name and 6 settings
// remain; otherwise 7 lines remain, 11 for version 2 and 15 for versions 3 and 4. The next line
// read is then the first mark's name.
int CRoute::SkipFileHeader(const std::string& tag, TextLines& file) {
    int v = FileVersion(tag);
    int lines = (v == 0) ? 6 : 7;
    if (v == 2) lines += 4;
    if (v == 3 || v == 4) lines += 8;
    std::string line;
    for (int i = 0; i < lines; ++i) file.Next(line);
    return 1;
}

// Chooses the folder as SaveToFile does for an empty path, but changes and reports nothing. Where
// SaveToFile would make up a file name, this gives an empty string.
std::string CRoute::AutosaveTarget() const {
    const std::string file_name = kvo::routes::SafeFileName(m_Name);
    const std::string folder = m_FilePath.empty()
                                   ? kvo::routes::RoutesFolder(false)
                                   : fs::path(m_FilePath).parent_path().string() + "/";
    if (folder.empty() || file_name.empty()) return {};
    return folder + file_name + ".rte";
}

// Files are written in version 4 whatever version was read. SaveToFile also compares this text
// with m_SavedText to see whether the route changed.
std::string CRoute::FileText() const {
    std::string text = HeaderText(*this, 4);
    for (auto& m : m_TurnMarks) text += MarkText(*m, 4);
    return kvo::routes::ToFileLineEnds(text);
}

// An empty path means the folder of m_FilePath, or the routes folder if there is none; a path
// ending in a slash names a folder; any other path names the file and renames the route after it.
// m_FilePath stays unchanged.
bool CRoute::SaveToFile(const std::string& path) {
    SanitizeName();
    // The file name is made from the name with nothing that could lead out
    // of the folder (no separators, no leading dots, no control characters).
    std::string file_name = kvo::routes::SafeFileName(m_Name);
    std::string target;
    if (path.empty()) {
        std::string folder = m_FilePath.empty() ? kvo::routes::RoutesFolder()
                                                : fs::path(m_FilePath).parent_path().string() + "/";
        if (folder.empty()) {
            PostMessagesPanel("Route \"" + m_Name + "\" not saved: no data folder", 0, 0x000000FF,
                              false);
            return false;
        }
        if (file_name.empty()) {
            // The voyage goes through SafeFileName too, so the result can serve as route name and
            // file name alike: "Alpha" gives "Alpha_001".
            std::string voyage = kvo::routes::SafeFileName(g_NavTools.Voyage);
            m_Name = (voyage.empty() ? std::string("route") : voyage) + "_001";
            file_name = m_Name;
        }
        target = folder + file_name + ".rte";
    } else {
        std::string title = fs::path(path).stem().string();
        if (path.back() == '/' || title.empty()) {
            if (file_name.empty()) file_name = "route_001";
            target = path + (path.back() == '/' ? "" : "/") + file_name + ".rte";
        } else {
            m_Name = title;
            target = path;
        }
    }

    if (!FolderExists(target)) {
        PostMessagesPanel(ResString(kFileNotFoundText) + " :\n\n" + target, 0, 0x000000FF, false);
        return false;
    }
    fs::path t(target);
    std::error_code ec;
    std::string text = FileText();
    // The periodic save runs every minute: a route that did not change
    // leaves its file, and the archive, as they are.
    if (path.empty() && target == m_SavedFile && text == m_SavedText && fs::is_regular_file(t, ec))
        return true;
    if (fs::exists(t, ec))
        kvo::routes::ArchiveCopy(t.parent_path().string() + "/", t.filename().string());

    std::string why;
    // The backup step comes first and a failure there stops the write, so a file with lines that
    // could not be read is not replaced without its copy.
    if (!kvo::routes::KeepBackupIfUnreadable(target) ||
        !kvo::routes::AtomicWriteFile(target, text, &why)) {
        PostMessagesPanel(
            "Route \"" + m_Name + "\" not saved to " + target + (why.empty() ? "" : ": " + why), 0,
            0x000000FF, false);
        return false;
    }
    // Remembered only after a successful write; otherwise the next periodic save would take the
    // failed one as done.
    m_SavedFile = target;
    m_SavedText = std::move(text);
    return true;
}

// Returns the number of marks kept, or -1 with the route unchanged if no file was read. Marks are
// added to those already there, since the list is not cleared first.
int CRoute::GetFromFile(const std::string& path) {
    std::string file = path.empty() ? m_FilePath : path;
    if (file.empty()) {
        std::string folder = kvo::routes::RoutesFolder();
        std::string file_name = kvo::routes::SafeFileName(m_Name);
        if (folder.empty() || file_name.empty()) return -1;
        file = folder + file_name + ".rte";
    }
    std::string why;
    auto text = kvo::routes::ReadWholeFile(file, &why);
    if (!text) {
        std::error_code ec;
        if (!FolderExists(file))
            PostMessagesPanel(ResString(kFileNotFoundText) + ":" + file, 0, 0x000000FF, false);
        else if (fs::is_regular_file(file, ec))
            PostMessagesPanel("Route file " + file + " could not be read (" + why + ")", 0,
                              0x000000FF, false);
        return -1;
    }
    // Only a file that was read becomes the route's own: the autosave
    // rewrites that file, and an empty route must never replace one that
    // merely could not be read.
    m_FilePath = file;
    kvo::routes::StartReading(file);
    TextLines lines(std::move(*text));
    std::string line;
    // Past the end this gives an empty line, so a short header still runs through. The text also
    // stays in the outer variable, which the switch and coordinate checks read directly.
    auto next = [&]() {
        if (!lines.Next(line)) line.clear();
        return line;
    };

    next();
    const int version = FileVersion(line);
    if (version == 0) {
        m_Name = kvo::routes::ToLower(line);
    } else {
        m_Name = next();
    }
    int64_t start = LenientInt64(next());
    m_ActualStart = start < 0 ? 0 : start;
    m_LabelMode = LenientInt(next());
    // The stored active and visible lines are read past, not used: a loaded route starts inactive
    // and visible. Dropping either call would shift every later setting.
    next();
    m_Active = 0;
    next();
    m_Visible = 1;
    m_Colour = static_cast<uint32_t>(LenientInt(next()));
    m_Width = LenientInt(next());
    if (version >= 2) {
        m_DefaultLegSpeed = static_cast<float>(LenientDouble(next()));
        m_DrawArrows = LenientInt(next());
        m_ShowMarkNames = LenientInt(next());
        m_XteGuideDistance = static_cast<float>(LenientDouble(next()));
    }
    if (version >= 3) {
        m_PlannedDeparture = LenientInt64(next());
        m_PlannedArrival = LenientInt64(next());
        m_AftABeam = LenientInt(next()) != 0;
        next();
        if (version == 4) {
            // Any digit from 1 to 9 means on, so "22999" sets both switches, "01999" only the
            // second, and an empty line clears both.
            m_ShowXteGuides = !line.empty() && line[0] >= '1' && line[0] <= '9';
            m_ShowLocalTime = line.size() > 1 && line[1] >= '1' && line[1] <= '9';
        }
    }

    int count = 0;
    while (!lines.RestIsBlank()) {
        if (count >= kDuzMarks) {
            // Saving would silently drop the marks not read; the file is
            // kept as a backup before it is rewritten.
            kvo::routes::ReportBadLine(
                file, lines.LineNumber() + 1,
                "only the first 5000 turn marks are read; the rest are left in the file");
            break;
        }
        next();
        const int nameLine = lines.LineNumber();
        CTurnMark* mark = AddTurnMark(0.0, 0.0, line);
        mark->m_Name = line;
        next();
        mark->m_State = 0;
        // An unreadable coordinate makes the mark bad: it is left out rather
        // than put at 0,0.
        std::string why;
        int whyLine = 0;
        auto coordinate = [&](double limit, const char* what) {
            // Asked before the line is taken, because taking the last line also brings the reader
            // to the end.
            bool atEnd = lines.AtEnd();
            next();
            auto v = kvo::routes::StrictDouble(line);
            // The limits themselves are allowed, and a NaN fails both comparisons.
            if (v && *v >= -limit && *v <= limit) return *v;
            if (why.empty()) {
                why = atEnd ? std::string("the file ends inside turn mark \"") + mark->m_Name + "\""
                            : std::string("unreadable ") + what + " \"" + line +
                                  "\" of turn mark \"" + mark->m_Name + "\"";
                whyLine = atEnd ? nameLine : lines.LineNumber();
            }
            return 0.0;
        };
        mark->m_Lat = coordinate(90.0, "latitude");
        mark->m_Lon = coordinate(360.0, "longitude");
        // A mark already known to be bad is still read to its last line, so that the next one
        // starts on its own name.
        int64_t passed = LenientInt64(next());
        mark->m_PassedTime = passed < 0 ? 0 : passed;
        mark->m_Flag = LenientInt(next());
        if (version >= 2) {
            mark->m_GreatCircle = LenientInt(next());
            double speed = LenientDouble(next());
            // Speeds from 0 to 2000 are kept; -1 or 2001 becomes 0.
            mark->m_LegSpeed = (speed < 0.0 || speed > 2000.0) ? 0.0 : speed;
            mark->m_Colour = static_cast<uint32_t>(LenientInt(next()));
        }
        if (version == 4) {
            mark->m_DuzXteStbd = static_cast<float>(LenientDouble(next()));
            mark->m_DuzXtePort = static_cast<float>(LenientDouble(next()));
        }
        if (!why.empty()) {
            kvo::routes::ReportBadLine(file, whyLine, "turn mark skipped: " + why);
            // The bad mark was the last one added. Popping it destroys the object m_pCurrentMark
            // may point to, so that pointer and the cursor are set again before the loop goes on.
            m_TurnMarks.pop_back();
            m_Cursor = m_TurnMarks.end();
            m_pCurrentMark = m_TurnMarks.empty() ? nullptr : m_TurnMarks.back().get();
            continue;
        }
        ++count;
    }
    m_SavedFile = file;
    // The base for comparison is the version 4 text of what was read, not the file's own text. An
    // unchanged route from a version 2 file is therefore not rewritten by the periodic save while
    // its name still leads to that file.
    m_SavedText = FileText();
    return count;
}
