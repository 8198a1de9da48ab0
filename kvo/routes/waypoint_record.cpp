// The waypoint record: construction, copying and the text record of the
// waypoint files in its three versions.

#include <cstring>
#include <ctime>

#include "kvo/core/util/str_printf.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"

using kvo::routes::LenientDouble;
using kvo::routes::LenientInt;
using kvo::routes::LenientInt64;
using kvo::routes::TextLines;

namespace {

enum class Layout { kNone, kX1, kKvo2, kKvo3 };

Layout WriteLayout(const std::string& version) {
    std::string v = kvo::routes::ToLower(version);
    if (v == "kvo.3") return Layout::kKvo3;
    if (v == "kvo.2") return Layout::kKvo2;
    if (v == "x.1") return Layout::kX1;
    return Layout::kNone;
}

Layout ReadLayout(const std::string& version) {
    std::string v = kvo::routes::ToLower(version);
    if (v == "kvo.3") return Layout::kKvo3;
    if (v == "kvo.2") return Layout::kKvo2;
    return Layout::kX1;
}

int Bit(int flag) {
    return flag ? 1 : 0;
}

std::string WithoutLineBreaks(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') s.push_back(c);
    }
    return s;
}

// A reader skips lines that begin with "#" as comments, which would shift a
// name beginning with "#" out of its record. Such texts (and texts that
// already begin with blanks and then "#") are written with one more leading
// blank, which the reader takes away again.
bool LooksLikeComment(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    return i < text.size() && text[i] == '#';
}

std::string GuardText(const std::string& text) {
    return LooksLikeComment(text) ? " " + text : text;
}

std::string UnguardText(const std::string& text) {
    if (!text.empty() && text[0] == ' ' && LooksLikeComment(text)) return text.substr(1);
    return text;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
}

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}

std::string Int(long long v) {
    return std::to_string(v);
}

// The next line that is not a comment; false at the end of the file.
bool ReadField(TextLines& file, std::string& line) {
    while (file.Next(line)) {
        if (line.empty() || line[0] != '#') return true;
    }
    line.clear();
    return false;
}

bool IsSet(const std::string& flags, size_t i) {
    return i < flags.size() && flags[i] >= '1' && flags[i] <= '9';
}

}  // namespace

CWaypoint::CWaypoint() {
    LoadDefaultWpt();
    source_file.clear();
    arr_utc = 0;
    created = std::time(nullptr);
    created_text = CreatedText(created);
    lat = 0.0;
    lon = 0.0;
}

int CWaypoint::SetPosition(double latitude, double longitude, const std::string& newName) {
    lat = latitude;
    lon = longitude;
    name = newName;
    return 1;
}

void CWaypoint::CopyFrom(const CWaypoint& s, double latitude, double longitude,
                         const std::string& newName) {
    name = newName.empty() ? s.name + " +" : newName;
    lat = (latitude == -99999.0) ? s.lat : latitude;
    lon = (longitude == -99999.0) ? s.lon : longitude;
    source_file = s.source_file;
    source_folder = s.source_folder;
    size = s.size;
    scale = s.scale;
    shape = s.shape;
    label = s.label;
    save_in_default = s.save_in_default;
    autoload = s.autoload;
    solid_fill = s.solid_fill;
    crossed = s.crossed;
    visible = s.visible;
    alarm = s.alarm;
    alarm_radius = s.alarm_radius;
    clr_fore = s.clr_fore;
    clr_back = s.clr_back;
    wind_half_angle = s.wind_half_angle;
    wind_laylines = s.wind_laylines;
    wind_shadow = s.wind_shadow;
    note = s.note;
    attachments = s.attachments;
    created = std::time(nullptr);
    created_text = CreatedText(created);
    arr_utc = 0;
    destination = 0;
    deleted = 0;
    moving = 0;
}

std::string CWaypoint::CreatedText(int64_t time) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    if (time <= 0 || !localtime_r(&t, &tm) || tm.tm_year + 1900 > 9999) return "time not known";
    // Fixed English names: the files and dialogs show this form whatever the
    // locale. "Www Mmm dd hh:mm:ss yyyy", the day blank-padded; written by
    // hand, as every waypoint of a large import makes one.
    char buf[25];
    auto two = [&](int at, int v, char pad) {
        buf[at] = v >= 10 ? static_cast<char>('0' + v / 10) : pad;
        buf[at + 1] = static_cast<char>('0' + v % 10);
    };
    std::memcpy(buf, kDays[tm.tm_wday], 3);
    buf[3] = ' ';
    std::memcpy(buf + 4, kMonths[tm.tm_mon], 3);
    buf[7] = ' ';
    two(8, tm.tm_mday, ' ');
    buf[10] = ' ';
    two(11, tm.tm_hour, '0');
    buf[13] = ':';
    two(14, tm.tm_min, '0');
    buf[16] = ':';
    two(17, tm.tm_sec, '0');
    buf[19] = ' ';
    const int year = tm.tm_year + 1900;
    two(20, year / 100, '0');
    two(22, year % 100, '0');
    return std::string(buf, 24);
}

std::string CWaypoint::WriteRecord(const std::string& version) {
    Layout layout = WriteLayout(version);
    if (layout == Layout::kNone) return {};
    autoload = visible;

    using kvo::routes::FormatFixed;
    // The older layouts are the newer ones with fields left out.
    const bool kvo = layout != Layout::kX1;
    const bool kvo3 = layout == Layout::kKvo3;
    std::string flags = StrPrintf("%i%i%i%i%i%i", Bit(solid_fill), Bit(crossed), Bit(visible),
                                  Bit(destination), Bit(wind_laylines), Bit(wind_shadow));
    if (kvo) flags += StrPrintf("%i%i%03i", Bit(alarm), Bit(moving), shape);
    if (kvo3) flags += StrPrintf("%i", Bit(scale));
    std::string out;
    // Line breaks inside a name or the attachments would split the record.
    AppendLine(out, GuardText(WithoutLineBreaks(name)));
    AppendLine(out, flags);
    AppendLine(out, FormatFixed(lat));
    AppendLine(out, FormatFixed(lon));
    if (kvo3) AppendLine(out, Int(created));
    if (kvo) AppendLine(out, Int(arr_utc));
    AppendLine(out, Int(size));
    AppendLine(out, Int(label));
    if (kvo) AppendLine(out, Int(static_cast<int32_t>(clr_fore)));
    AppendLine(out, Int(static_cast<int32_t>(clr_back)));
    AppendLine(out, FormatFixed(wind_half_angle));
    if (kvo) {
        AppendLine(out, FormatFixed(alarm_radius));
        AppendLine(out, GuardText(WithoutLineBreaks(attachments)));
    }
    out += GuardText(WithoutLineBreaks(note));
    if (layout == Layout::kKvo3) ReplaceAll(out, "---", "???");
    out += "\n---\n";
    return out;
}

CWaypoint* CWaypoint::ReadRecord(const std::string& version, TextLines& file,
                                 RecordProblem* problem) {
    Layout layout = ReadLayout(version);
    std::string line;
    std::string why;
    int whyLine = 0;
    auto refuse = [&](const std::string& what) {
        if (why.empty()) {
            why = what;
            whyLine = file.LineNumber();
        }
    };

    // A line of exactly "---" where a field is expected means the record
    // was cut short: it ends there, so that the next record is not swallowed.
    bool cutShort = false;
    auto field = [&]() -> const std::string& {
        if (cutShort) {
            line.clear();
            return line;
        }
        if (ReadField(file, line) && line == "---") {
            cutShort = true;
            refuse("the record ends early");
            line.clear();
        }
        return line;
    };

    if (!ReadField(file, line)) refuse("the file ends before the record");
    name = UnguardText(line);
    const std::string flags = field();
    solid_fill = IsSet(flags, 0);
    crossed = IsSet(flags, 1);
    autoload = IsSet(flags, 2);
    destination = IsSet(flags, 3);
    wind_laylines = IsSet(flags, 4);
    wind_shadow = IsSet(flags, 5);
    if (layout != Layout::kX1) {
        alarm = IsSet(flags, 6);
        moving = IsSet(flags, 7);
        shape = flags.size() > 8 ? LenientInt(std::string_view(flags).substr(8, 3)) : 0;
    }
    if (layout == Layout::kKvo3) scale = IsSet(flags, 11);

    // A coordinate that cannot be read makes the record bad: it must never
    // turn into a waypoint at 0,0 or some other made-up place.
    field();
    if (auto v = kvo::routes::StrictDouble(line); v && *v >= -90.0 && *v <= 90.0) {
        lat = *v;
    } else {
        refuse("unreadable latitude \"" + line + "\"");
    }
    field();
    if (auto v = kvo::routes::StrictDouble(line); v && *v >= -360.0 && *v <= 360.0) {
        lon = *v;
    } else {
        refuse("unreadable longitude \"" + line + "\"");
    }

    auto readInt = [&]() { return LenientInt(field()); };
    auto readDouble = [&]() { return LenientDouble(field()); };
    auto readTime = [&]() { return LenientInt64(field()); };

    if (layout == Layout::kKvo3) {
        int64_t t = readTime();
        if (t < 0) {
            created = 0;
            created_text = "time not known";
        } else {
            created = t;
            created_text = CreatedText(t);
        }
    }
    if (layout != Layout::kX1) {
        int64_t a = readTime();
        arr_utc = a < 0 ? 0 : a;
    }
    size = readInt();
    label = readInt();
    if (layout != Layout::kX1) clr_fore = static_cast<uint32_t>(readInt());
    clr_back = static_cast<uint32_t>(readInt());
    wind_half_angle = readDouble();
    if (layout != Layout::kX1) {
        alarm_radius = readDouble();
        attachments = UnguardText(field());
    }
    if (cutShort) {
        if (problem) {
            problem->what = why;
            problem->line = whyLine;
            problem->ended = true;
        }
        return nullptr;
    }

    // The note: up to 20 lines until one holding "---"; the record is whole
    // only when the last line read is exactly "---".
    std::string joined;
    std::string last;
    bool first = true;
    for (int i = 0; i < 20; ++i) {
        if (!ReadField(file, line)) {
            last.clear();
            break;
        }
        joined += first ? UnguardText(line) : line;
        first = false;
        last = line;
        if (line.find("---") != std::string::npos) break;
    }
    ReplaceAll(joined, "---", "");
    note = joined;
    if (last != "---")
        refuse(file.AtEnd() ? "the file ends inside the record"
                            : "the record does not end with \"---\"");

    if (!why.empty()) {
        if (problem) {
            problem->what = why;
            problem->line = whyLine;
            problem->ended = last == "---";
        }
        return nullptr;
    }
    return this;
}
