#include "kvo/routes/waypoint_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "kvo/core/util/utils.h"
#include "kvo/hub/waypoint_symbols.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint_file.h"

namespace kvo::routes {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string WithoutQuotes(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    return s;
}

// The first field, not taken yet, holding one of `words` (tried in order).
int FindColumn(const std::vector<std::string>& fields, std::initializer_list<const char*> words,
               const std::vector<int>& taken) {
    for (const char* word : words) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (std::find(taken.begin(), taken.end(), int(i)) != taken.end()) continue;
            if (fields[i].find(word) != std::string::npos) return int(i);
        }
    }
    return -1;
}

// The coordinate parser reads a text without digits as 0: such a text is
// no position.
bool ReadCoordinate(const std::string& text, double limit, double* value) {
    if (std::none_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    *value = CUtils::ParseLatLong(text);
    return *value >= -limit && *value <= limit;
}

int ShapeOf(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) return 0;
    if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-' || t[0] == '+')
        return LenientInt(t);
    // A symbol name, as GPS programs write them.
    return LenientInt(WaypointSymbolTranslate(3, t));
}

std::string Join(const std::vector<std::string>& fields, size_t from, char separator) {
    std::string out;
    for (size_t i = from; i < fields.size(); ++i) {
        if (i > from) out.push_back(separator);
        out += fields[i];
    }
    return out;
}

}  // namespace

TextListColumns ReadTextListHeading(const std::string& heading) {
    TextListColumns c;
    const std::string upper = Upper(heading);
    for (char s : {'~', '\t', ';', ','}) {
        if (upper.find(s) != std::string::npos) {
            c.separator = s;
            break;
        }
    }
    if (!c.separator) {
        c.error = "the heading line holds no separator (~, tab, ; or ,)";
        return c;
    }
    c.quoted = upper.find('"') != std::string::npos;
    std::vector<std::string> fields = SplitTextListLine(upper, c.separator);
    for (auto& f : fields) f = WithoutQuotes(f);
    std::vector<int> taken;
    auto take = [&](std::initializer_list<const char*> words) {
        const int at = FindColumn(fields, words, taken);
        if (at >= 0) taken.push_back(at);
        return at;
    };
    c.name = take({"NAME"});
    c.lat = take({"LAT"});
    c.lon = take({"LONG", "LON", "LNG"});
    c.shape = take({"SHAPE", "SH"});
    c.note = take({"NOTE", "DESC", "COMMENT", "CMT"});
    if (c.name < 0 || c.lat < 0 || c.lon < 0)
        c.error = "the heading line names no name, latitude or longitude column";
    return c;
}

std::vector<std::string> SplitTextListLine(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    size_t i = 0;
    bool fieldStart = true;
    while (i < line.size()) {
        const char ch = line[i];
        if (fieldStart && ch == '"') {
            // A quoted field: up to the closing quote; "" stands for one.
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.push_back(line[i++]);
            }
            fieldStart = false;
            continue;
        }
        if (ch == separator) {
            fields.push_back(field);
            field.clear();
            fieldStart = true;
            ++i;
            continue;
        }
        field.push_back(ch);
        fieldStart = false;
        ++i;
    }
    fields.push_back(field);
    return fields;
}

bool TextListLineToWaypoint(const std::string& line, const TextListColumns& columns, CWaypoint& wp,
                            std::string* why) {
    std::vector<std::string> fields = SplitTextListLine(line, columns.separator);
    if (columns.quoted)
        for (auto& f : fields) f = WithoutQuotes(f);
    const int needed = std::max({columns.name, columns.lat, columns.lon});
    if (int(fields.size()) <= needed) {
        if (why) *why = "too few fields";
        return false;
    }
    double lat = 0, lon = 0;
    if (!ReadCoordinate(fields[size_t(columns.lat)], 90.0, &lat) ||
        !ReadCoordinate(fields[size_t(columns.lon)], 180.0, &lon)) {
        if (why) *why = "unreadable position";
        return false;
    }
    const int last = std::max({needed, columns.shape, columns.note});
    std::string shape, note;
    auto at = [&](int i) { return i >= 0 && i < int(fields.size()) ? fields[size_t(i)] : ""; };
    if (columns.shape >= 0 && columns.note >= 0) {
        // A line that stops after the first of the two gives its note.
        const int later = std::max(columns.shape, columns.note);
        const int earlier = std::min(columns.shape, columns.note);
        if (int(fields.size()) <= later) {
            note = at(earlier);
        } else {
            shape = at(columns.shape);
            note = columns.note == last ? Join(fields, size_t(columns.note), columns.separator)
                                        : at(columns.note);
        }
    } else if (columns.note >= 0) {
        note = columns.note == last ? Join(fields, size_t(columns.note), columns.separator)
                                    : at(columns.note);
    } else {
        if (columns.shape >= 0) shape = at(columns.shape);
        // Without a note column, what follows the known columns is the note.
        note = Join(fields, size_t(last + 1), columns.separator);
    }
    wp.name = fields[size_t(columns.name)];
    wp.lat = lat;
    wp.lon = lon;
    wp.note = note;
    wp.shape = ShapeOf(shape);
    return true;
}

TextImportResult ImportTextFile(const std::string& folder, const std::string& name) {
    TextImportResult r;
    const std::string path = folder + name;
    if (!IsBelowFolder(path, folder)) {
        r.error = "the file lies outside the waypoint folder";
        return r;
    }
    if (!ArchiveCopy(folder, name)) {
        r.error = "no copy of it could be kept in \"archived\"";
        return r;
    }
    std::string read_error;
    auto text = ReadWholeFile(path, &read_error);
    if (!text) {
        r.error = "it cannot be read: " + read_error;
        return r;
    }
    const std::string stem = CUtils::GetFileNamePart(name, 1);
    const std::string free = CUtils::MakeNextFileName(folder, stem, ".wpt", 0);
    if (free.empty()) {
        r.error = "no free waypoint file name is left for it";
        return r;
    }
    TextLines lines(std::move(*text));
    std::string line, heading;
    bool found = false;
    while (lines.Next(line)) {
        if (!line.empty() && line[0] == '#') continue;
        heading = line;
        found = true;
        break;
    }
    if (!found) {
        r.error = "it holds no heading line";
        return r;
    }
    const TextListColumns columns = ReadTextListHeading(heading);
    if (!columns.error.empty()) {
        r.error = columns.error;
        return r;
    }
    const std::string newName = free + ".wpt";
    CWaypoint templ;
    templ.source_file = newName;
    templ.autoload = 0;
    templ.save_in_default = 1;
    templ.clr_back = 0x00E48C8C;  // RGB 140, 140, 228
    std::vector<std::unique_ptr<CWaypoint>> made;
    while (lines.Next(line)) {
        if (!line.empty() && line[0] == '#') continue;
        if (TrimBlanks(line).empty()) continue;
        auto wp = std::make_unique<CWaypoint>(templ);
        std::string why;
        if (!TextListLineToWaypoint(line, columns, *wp, &why)) {
            ReportBadLine(path, lines.LineNumber(), "line skipped: " + why);
            ++r.skipped;
            continue;
        }
        made.push_back(std::move(wp));
    }
    std::vector<CWaypoint*> out;
    out.reserve(made.size());
    for (auto& wp : made) out.push_back(wp.get());
    std::string writeError;
    if (!WriteWaypointFile(folder + newName, out, &writeError)) {
        r.error = "the waypoint file could not be written: " + writeError;
        return r;
    }
    if (ArchiveCopy(folder, name)) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    r.count = int(made.size());
    r.new_name = newName;
    return r;
}

std::string ExportOutputName(const std::string& folder, const std::string& name, int kind) {
    if (kind != 1 && kind != 2) return {};
    std::string base = ToLower(name);
    for (size_t at; (at = base.find(".wpt")) != std::string::npos;) base.erase(at, 4);
    const std::string ext = kind == 1 ? ".txt" : ".gpx";
    const std::string free = CUtils::MakeNextFileName(folder, base, ext, 0);
    return free.empty() ? std::string() : free + ext;
}

std::string WaypointTextList(const std::vector<const CWaypoint*>& waypoints, int style) {
    std::string out = "Name\tLatitude\tLongitude\tShape\tNotes\n";
    for (const CWaypoint* wp : waypoints) {
        std::string note = wp->note;
        std::replace(note.begin(), note.end(), '\n', '\r');
        out += wp->name + "\t" + CUtils::FormatCoordinate(wp->lat, "lat", style, 4) + "\t" +
               CUtils::FormatCoordinate(wp->lon, "lon", style, 4) + "\t" +
               std::to_string(wp->shape) + "\t" + note + "\n";
    }
    return out;
}

ExportResult ExportWaypointFile(const std::string& folder, const std::string& name, int kind,
                                const std::string& outputName, int style) {
    ExportResult r;
    if (kind != 1 && kind != 2) return r;
    r.output_path = folder + outputName;
    if (outputName.empty() || !IsBelowFolder(r.output_path, folder) ||
        !IsBelowFolder(folder + name, folder)) {
        r.error = "no output name";
        return r;
    }
    std::vector<std::unique_ptr<CWaypoint>> read;
    const WaypointFileResult source = ReadWaypointFile(folder + name, read);
    if (!source.opened) {
        r.error = name + " cannot be read: " + source.error;
        return r;
    }
    std::vector<const CWaypoint*> waypoints;
    waypoints.reserve(read.size());
    for (const auto& wp : read) waypoints.push_back(wp.get());
    std::string error;
    const bool ok = kind == 1
                        ? AtomicWriteFile(r.output_path, WaypointTextList(waypoints, style), &error)
                        : WriteGpxFile(r.output_path, waypoints, &error);
    if (!ok) {
        r.error = r.output_path + " could not be written: " + error;
        return r;
    }
    r.count = int(waypoints.size());
    return r;
}

}  // namespace kvo::routes
