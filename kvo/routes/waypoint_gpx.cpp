// GPX 1.1 text of waypoints: the document (made whole, or written to its
// file in parts), its header and footer, one "wpt" element per
// waypoint, escaping, GPX times, and the fields a GPX element or attribute
// sets on import.
//
// The output is valid against the GPX 1.1 schema: the elements of "metadata"
// and "wpt" come in the schema's order, the "kvo:" prefix is declared,
// longitudes are put into [-180, 180) and the variation into [0, 360), and
// every text is escaped. The text is UTF-8 and says so.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/civil_date.h"
#include "kvo/hub/waypoint_symbols.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/gpx_format.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"

using kvo::routes::FormatFixed;

namespace {

constexpr const char* kPlaceholder = "You can manually type in this information";

// Texts from old files may be in the Windows code page rather than UTF-8; a
// byte that does not begin a valid UTF-8 character is taken as ISO-8859-1 so
// that the document stays well-formed. Control characters that XML 1.0 does
// not allow are dropped.
std::string CleanText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // The lead byte gives the length. 0xC0 and 0xC1 could only begin overlong forms and 0xF5
        // upwards lies beyond U+10FFFF, so these get 0, like a stray continuation byte, and are
        // taken as ISO-8859-1 below.
        size_t len = (c >= 0xC2 && c <= 0xDF)   ? 2
                     : (c >= 0xE0 && c <= 0xEF) ? 3
                     : (c >= 0xF0 && c <= 0xF4) ? 4
                                                : 0;
        // The length test comes first so that no continuation byte is read past the end; a
        // character cut off by the end of the text is then taken byte by byte.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
        if (ok && len == 3) {
            unsigned cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            // Refuses overlong forms, surrogates and the two code points XML 1.0 excludes: E0 80
            // 80 decodes to 0, below 0x800, and fails.
            ok = cp >= 0x800 && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
        }
        if (ok && len == 4) {
            unsigned cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) |
                          ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            ok = cp >= 0x10000 && cp <= 0x10FFFF;
        }
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            // One byte becomes the two-byte UTF-8 form of the same code point, so 0xE9 gives C3
            // A9. Only this byte is passed over; the ones after it are judged afresh.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            ++i;
        }
    }
    return out;
}

std::string Esc(const std::string& text) {
    // Cleaning comes first, so that escaping sees well-formed UTF-8. Escaping then touches only
    // ASCII characters and cannot split a longer one.
    return CWaypoint::XmlEscape(CleanText(text));
}

// Longitude in [-180, 180) as six decimals, checked after rounding so that
// 179.9999999 does not come out as the invalid "180.000000".
std::string GpxLongitude(double lon) {
    // fmod keeps the sign and leaves a value between -360 and 360, so a single turn added or taken
    // away is enough: 190 becomes -170, -190 becomes 170 and 540 becomes -180.
    double l = std::fmod(lon, 360.0);
    if (l < -180.0) l += 360.0;
    if (l >= 180.0) l -= 360.0;
    std::string s = FormatFixed(l);
    // For that example the second print starts from -180.0000001 and gives -180.000000.
    if (kvo::routes::LenientDouble(s) >= 180.0) s = FormatFixed(l - 360.0);
    return s;
}

std::string GpxLatitude(double lat) {
    return FormatFixed(std::fmax(-90.0, std::fmin(90.0, lat)));
}

std::string Line(const std::string& indent, const char* tag, const std::string& text) {
    return indent + "<" + tag + ">" + text + "</" + tag + ">\n";
}

// Reads exactly count digits, with no sign or blank allowed. On failure it clears *ok and returns
// 0, but it never sets *ok to true, so several calls can share one flag that is tested once after
// them. An offset past the end counts as a failure.
int Digits(const std::string& t, size_t at, size_t count, bool* ok) {
    if (at + count > t.size()) {
        *ok = false;
        return 0;
    }
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (t[i] < '0' || t[i] > '9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

}  // namespace

// Escapes both kinds of quote, so the result fits attributes as well as element text. It does not
// recognise text that is already escaped: "&amp;" would become "&amp;amp;", so a text must pass
// through only once.
std::string CWaypoint::XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Works in one pass and never looks at its own output again, so "&amp;lt;" gives "&lt;" and not
// "<". Whatever it cannot read as a reference stays in the text: the ampersand is copied alone and
// the loop goes on with the character after it.
std::string CWaypoint::XmlUnescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
            continue;
        }
        size_t semi = text.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out.push_back('&');
            continue;
        }
        std::string ent = text.substr(i + 1, semi - i - 1);
        unsigned long cp = 0;
        bool isChar = false;
        if (ent == "lt")
            out.push_back('<');
        else if (ent == "gt")
            out.push_back('>');
        else if (ent == "quot")
            out.push_back('"');
        else if (ent == "apos")
            out.push_back('\'');
        else if (ent == "amp")
            out.push_back('&');
        else if (ent.size() > 1 && ent[0] == '#') {
            // Character references, as other programs write them.
            char* end = nullptr;
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            cp = std::strtoul(ent.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
            // The digits must reach the end of the reference. With none at all, as in "&#x;",
            // strtoul returns 0 with end at the terminator, and the test for a value above 0 is
            // what refuses it.
            isChar =
                end && *end == '\0' && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
            if (!isChar) {
                out.push_back('&');
                continue;
            }
        } else {
            out.push_back('&');
            continue;
        }
        if (isChar) {
            // Encodes the code point as UTF-8 by its size: 0x41 stays one byte, 0xE9 gives C3 A9
            // and 0x20AC gives E2 82 AC.
            if (cp < 0x80) {
                out.push_back(static_cast<char>(cp));
            } else if (cp < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        }
        // Moves to the semicolon, which the loop's own step then passes. The branches that give up
        // do not come here.
        i = semi;
    }
    return out;
}

// Zero stands for the present moment, so a waypoint without a creation time is exported with the
// time of the export.
std::string CWaypoint::GpxTimeText(int64_t time) {
    std::time_t t = time == 0 ? std::time(nullptr) : static_cast<std::time_t>(time);
    std::tm tm{};
    // The template below has four digits for the year, so a time that gmtime_r cannot convert or
    // whose year lies outside 0 to 9999 is replaced by the present time.
    if (!gmtime_r(&t, &tm) || tm.tm_year + 1900 < 0 || tm.tm_year + 1900 > 9999) {
        t = std::time(nullptr);
        gmtime_r(&t, &tm);
    }
    // Written digit by digit: an export formats two times per waypoint.
    char buf[] = "0000-00-00T00:00:00Z";
    // Fills a field from its last digit back, so leading zeros come by themselves: 7 in width 2 is
    // written as 07.
    auto put = [&buf](size_t at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            buf[at + size_t(i)] = static_cast<char>('0' + value % 10);
    };
    put(0, tm.tm_year + 1900, 4);
    put(5, tm.tm_mon + 1, 2);
    put(8, tm.tm_mday, 2);
    put(11, tm.tm_hour, 2);
    put(14, tm.tm_min, 2);
    put(17, tm.tm_sec, 2);
    return std::string(buf, sizeof buf - 1);
}

// Returns seconds since 1970 in UTC, the present time for blank text, and -1 for text it cannot
// read. The position p moves past each part as it is accepted, and the text must be used up at the
// end.
int64_t CWaypoint::ParseGpxTime(const std::string& raw) {
    std::string t = kvo::routes::TrimBlanks(raw);
    if (t.empty()) return static_cast<int64_t>(std::time(nullptr));
    size_t k = (t[0] == '-') ? 1 : 0;
    bool ok = true;
    int year = Digits(t, k, 4, &ok);
    if (!ok || t.size() < k + 10 || t[k + 4] != '-' || t[k + 7] != '-') return -1;
    int month = Digits(t, k + 5, 2, &ok);
    int day = Digits(t, k + 8, 2, &ok);
    int hour = 0, minute = 0, second = 0;
    size_t p = k + 10;
    if (p < t.size() && (t[p] == 'T' || t[p] == 't' || t[p] == ' ')) {
        hour = Digits(t, p + 1, 2, &ok);
        minute = Digits(t, p + 4, 2, &ok);
        second = Digits(t, p + 7, 2, &ok);
        // Three successful reads prove that the text reaches p + 9, so the colons can be indexed
        // without a size test of their own. Seconds are required: "T12:30Z" fails here.
        if (!ok || t[p + 3] != ':' || t[p + 6] != ':') return -1;
        p += 9;
        // Fractional seconds are allowed by the standard and dropped here.
        if (p < t.size() && (t[p] == '.' || t[p] == ',')) {
            ++p;
            while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
        }
    }
    // Hour 24 and second 60 are let through, and the sum at the end carries them over: 24:00:00
    // becomes midnight of the next day. A bad month or day digit is also caught here when no time
    // follows the date.
    if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 24 || minute > 59 ||
        second > 60)
        return -1;
    int64_t offset = 0;
    if (p < t.size()) {
        char z = t[p];
        if (z == 'Z' || z == 'z') {
            ++p;
        } else if (z == '+' || z == '-') {
            int oh = Digits(t, p + 1, 2, &ok);
            int om = 0;
            // Minutes are optional and so is their colon: +02, +0230 and +02:30 are all read.
            size_t q = p + 3;
            if (ok && q < t.size() && t[q] == ':') ++q;
            if (ok && q < t.size()) {
                om = Digits(t, q, 2, &ok);
                q += 2;
            }
            if (!ok || oh > 23 || om > 59) return -1;
            offset = (oh * 3600 + om * 60) * (z == '+' ? 1 : -1);
            p = q;
        } else {
            return -1;
        }
        if (p != t.size()) return -1;
    }
    // A time without a zone designator is UTC.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The offset says how far local time is ahead of UTC, so it is subtracted: 12:00:00+02:00
    // gives 10:00:00 UTC.
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

namespace {

// "<bounds .../>" of the points as their "wpt" elements write them (a
// longitude folded into [-180, 180)); empty without points.
std::string BoundsLine(const std::vector<std::pair<std::string, std::string>>& positions) {
    if (positions.empty()) return {};
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (const auto& [latText, lonText] : positions) {
        // The texts are read back, rather than the waypoints' own numbers used, so that rounding
        // cannot leave a point just outside the box.
        const double lat = kvo::routes::LenientDouble(latText);
        const double lon = kvo::routes::LenientDouble(lonText);
        minLat = std::min(minLat, lat);
        maxLat = std::max(maxLat, lat);
        minLon = std::min(minLon, lon);
        maxLon = std::max(maxLon, lon);
    }
    return "  <bounds minlat=\"" + FormatFixed(minLat) + "\" minlon=\"" + FormatFixed(minLon) +
           "\" maxlat=\"" + FormatFixed(maxLat) + "\" maxlon=\"" + FormatFixed(maxLon) + "\"/>\n";
}

std::string HeaderText(const std::string& bounds) {
    std::string h;
    h += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    h += "<gpx \n";
    h += " version=\"1.1\"\n";
    h += std::string(" creator=\"") + kvo::routes::kGpxCreator + "\"\n";
    h += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n";
    h += " xmlns=\"http://www.topografix.com/GPX/1/1\"\n";
    h += std::string(" xmlns:kvo=\"") + kvo::routes::kKvoGpxNamespace + "\"\n";
    h += " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
         "http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
    h += "<metadata>\n";
    h += Line("  ", "name", kPlaceholder);
    h += Line("  ", "desc", kPlaceholder);
    h += std::string("  <author><name>") + kPlaceholder + "</name></author>\n";
    h += std::string("  <copyright author=\"") + kPlaceholder + "\"></copyright>\n";
    h += std::string("  <link href=\"https://tidewisp.org\"><text>") + kPlaceholder +
         "</text></link>\n";
    // Zero asks for the present time, so two exports of the same waypoints can differ in this
    // line.
    h += Line("  ", "time", CWaypoint::GpxTimeText(0));
    h += Line("  ", "keywords", "KVO KESTRANE WAYPOINT GPS NAVIGATION CHARTS ORVANE");
    h += bounds;
    h += "  <extensions>\n";
    h += "  </extensions>\n";
    h += "</metadata>\n";
    return h;
}

}  // namespace

// Formats the positions with the same helpers as PutGpxDocument, so that the bounds agree with
// elements made by GpxWaypointText. The pointers must not be null.
std::string CWaypoint::GpxHeaderText(const std::vector<const CWaypoint*>& exported) {
    std::vector<std::pair<std::string, std::string>> positions;
    for (const CWaypoint* w : exported)
        positions.emplace_back(GpxLatitude(w->lat), GpxLongitude(w->lon));
    return HeaderText(BoundsLine(positions));
}

std::string CWaypoint::GpxFooterText(int extensions) {
    // A nonzero argument adds an empty extensions element, which GPX allows only after the last
    // waypoint, just before the root is closed.
    return extensions ? "<extensions>\n</extensions>\n</gpx>\n" : "</gpx>\n";
}

namespace {

// The writer appends every part to one growing document: a hundred
// thousand waypoints come to some ninety megabytes, and a string made and
// dropped per element would cost more than the file's writing.
void Append(std::string& out, std::string_view indent, std::string_view tag,
            std::string_view text) {
    out.append(indent).append("<").append(tag).append(">");
    out.append(text).append("</").append(tag).append(">\n");
}

void AppendKvo(std::string& out, std::string_view tag, std::string_view text) {
    out.append("    <kvo:").append(tag).append(">");
    out.append(text).append("</kvo:").append(tag).append(">\n");
}

void AppendKvo(std::string& out, std::string_view tag, long long value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    AppendKvo(out, tag, std::string_view(buf, ec == std::errc() ? size_t(end - buf) : 0));
}

// Has a name of its own because a double handed to AppendKvo would convert to long long and lose
// its decimals.
void AppendKvoFixed(std::string& out, std::string_view tag, double value) {
    AppendKvo(out, tag, FormatFixed(value, 4));
}

// Most names and notes need neither cleaning nor escaping: they go in as
// they are.
std::string_view Escaped(const std::string& text, std::string& scratch) {
    // The view returned points into either the text or the scratch string, so both must outlive it
    // and the scratch must not be reused while the view is needed. A single control character,
    // non-ASCII byte or escapable character sends the whole text through Esc.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
            scratch = Esc(text);
            return scratch;
        }
    }
    return text;
}

void AppendWaypoint(std::string& w, const CWaypoint& wp, std::string_view latText,
                    std::string_view lonText) {
    // One scratch string for each text: the name's view is used again for "desc" after the note
    // has been escaped.
    std::string nameScratch, noteScratch, attachmentsScratch;
    const std::string sym = Esc(WaypointSymbolNameOf(wp.shape));
    w.append("<wpt lat=\"").append(latText).append("\" lon=\"").append(lonText).append("\">\n");
    w.append("  <ele>0</ele>\n");
    Append(w, "  ", "time", CWaypoint::GpxTimeText(wp.created));
    // The element is left out where no variation is known. A variation of -3.5 is folded to
    // 356.50. The last test is on the text because -0.001 becomes 359.999, which rounds to 360.00,
    // outside the range GPX allows.
    if (auto var = kvo::routes::MagneticVariationAt(wp.lat, wp.lon)) {
        double v = std::fmod(*var, 360.0);
        if (v < 0) v += 360.0;
        std::string s = FormatFixed(v, 2);
        if (s == "360.00") s = "0.00";
        Append(w, "  ", "magvar", s);
    }
    const std::string_view name = Escaped(wp.name, nameScratch);
    Append(w, "  ", "name", name);
    Append(w, "  ", "cmt", Escaped(wp.note, noteScratch));
    Append(w, "  ", "desc", name);
    Append(w, "  ", "sym", sym);
    Append(w, "  ", "type", sym);
    w.append("  <extensions>\n");
    // A waypoint never reached has no arrival time; writing one would make
    // it look reached when the file is read back.
    if (wp.arr_utc != 0) AppendKvo(w, "arr_utc", CWaypoint::GpxTimeText(wp.arr_utc));
    AppendKvo(w, "label", wp.label);
    AppendKvo(w, "shape", wp.shape);
    AppendKvo(w, "solid_fill", wp.solid_fill);
    AppendKvo(w, "crossed", wp.crossed);
    // The element "visible" carries autoload, not the waypoint's present visibility; on import it
    // sets both.
    AppendKvo(w, "visible", wp.autoload);
    AppendKvo(w, "destination", wp.destination);
    AppendKvo(w, "wind_laylines", wp.wind_laylines);
    AppendKvo(w, "wind_shadow", wp.wind_shadow);
    AppendKvoFixed(w, "wind_half_angle", wp.wind_half_angle);
    AppendKvo(w, "alarm", wp.alarm);
    AppendKvoFixed(w, "alarm_radius", wp.alarm_radius);
    AppendKvo(w, "moving", wp.moving);
    AppendKvo(w, "size", wp.size);
    // Written as signed 32-bit numbers because the import reads them through an int: 0xFFFFFFFF
    // goes out as -1, and the cast to uint32_t brings it back.
    AppendKvo(w, "clr_fore", static_cast<int32_t>(wp.clr_fore));
    AppendKvo(w, "clr_back", static_cast<int32_t>(wp.clr_back));
    AppendKvo(w, "scale", wp.scale);
    AppendKvo(w, "attachments", Escaped(wp.attachments, attachmentsScratch));
    w.append("  </extensions>\n");
    w.append("</wpt>\n");
}

// The document goes out in parts of about this size.
constexpr size_t kPartBytes = 1 << 20;

// Hands the whole document to `put` in parts; false at the first part
// `put` refuses.
template <typename Put>
bool PutGpxDocument(const std::vector<const CWaypoint*>& waypoints, Put&& put) {
    // Each position's text serves both the metadata's bounds and its element.
    std::vector<std::pair<std::string, std::string>> positions;
    positions.reserve(waypoints.size());
    for (const CWaypoint* wp : waypoints)
        positions.emplace_back(GpxLatitude(wp->lat), GpxLongitude(wp->lon));
    std::string part = HeaderText(BoundsLine(positions));
    // The size is tested only after a whole waypoint has been added, so a part can run past
    // kPartBytes by one element; the extra room is for that.
    part.reserve(kPartBytes + 4096);
    for (size_t i = 0; i < waypoints.size(); ++i) {
        AppendWaypoint(part, *waypoints[i], positions[i].first, positions[i].second);
        if (part.size() >= kPartBytes) {
            if (!put(std::string_view(part))) return false;
            part.clear();
        }
    }
    // The footer joins what is left, so put gets at least one part unless it refused an earlier
    // one; without waypoints the single part is header and footer.
    part += CWaypoint::GpxFooterText(1);
    return put(std::string_view(part));
}

}  // namespace

std::string CWaypoint::GpxWaypointText(const std::string& version) const {
    // Any other version yields an empty string, not an error; case does not matter.
    if (kvo::routes::ToLower(version) != "kvo.3") return {};
    std::string w;
    AppendWaypoint(w, *this, GpxLatitude(lat), GpxLongitude(lon));
    return w;
}

namespace kvo::routes {

std::string GpxDocumentText(const std::vector<const CWaypoint*>& waypoints) {
    std::string text;
    PutGpxDocument(waypoints, [&text](std::string_view part) {
        text.append(part);
        return true;
    });
    return text;
}

bool WriteGpxFile(const std::string& path, const std::vector<const CWaypoint*>& waypoints,
                  std::string* error) {
    AtomicFileWriter file(path);
    // A refused part ends the writing early. Commit is called in either case, and its result and
    // error text are what the caller gets.
    PutGpxDocument(waypoints, [&file](std::string_view part) { return file.Write(part); });
    return file.Commit(error);
}

}  // namespace kvo::routes

namespace {

using FieldSetter = void (*)(CWaypoint& w, const std::string& value);

// Turns both an unreadable time and one before 1970 into 0, the value the export takes as "no
// arrival" in arr_utc. Blank text still gives the present time, as in ParseGpxTime.
int64_t TimeOrZero(const std::string& v) {
    int64_t t = CWaypoint::ParseGpxTime(v);
    return t < 0 ? 0 : t;
}
int WholeNumber(const std::string& v) {
    return kvo::routes::LenientInt(v);
}
int FlagOf(const std::string& v) {
    return kvo::routes::LenientInt(v) != 0;
}

// The fields a GPX element or attribute name sets; "lat" and "lon" are
// handled apart because an unreadable coordinate must not be taken.
const std::unordered_map<std::string_view, FieldSetter>& FieldTable() {
    // Built on the first call and kept for the run. The keys are views of literals, which live as
    // long as the program, and must be in lower case because UpdateXMLWpt looks names up that way.
    // The lambdas must capture nothing, or they would not convert to FieldSetter.
    static const std::unordered_map<std::string_view, FieldSetter> table = {
        {"name", [](CWaypoint& w, const std::string& v) { w.name = v; }},
        {"cmt", [](CWaypoint& w, const std::string& v) { w.note = v; }},
        {"sym", [](CWaypoint& w,
                   const std::string& v) { w.shape = WholeNumber(WaypointSymbolTranslate(3, v)); }},
        {"time",
         [](CWaypoint& w, const std::string& v) {
             w.created = TimeOrZero(v);
             // The text is derived from created and has to be renewed with it.
             w.created_text = CWaypoint::CreatedText(w.created);
         }},
        {"kvo:arr_utc", [](CWaypoint& w, const std::string& v) { w.arr_utc = TimeOrZero(v); }},
        {"kvo:label", [](CWaypoint& w, const std::string& v) { w.label = WholeNumber(v); }},
        {"kvo:shape",
         [](CWaypoint& w, const std::string& v) {
             // Both "sym" and this element set the shape, so the later one wins; AppendWaypoint
             // writes this one second. A number outside 0 to 39, such as 40, becomes 0.
             int i = WholeNumber(v);
             w.shape = (i >= 0 && i <= 39) ? i : 0;
         }},
        {"kvo:solid_fill", [](CWaypoint& w, const std::string& v) { w.solid_fill = FlagOf(v); }},
        {"kvo:crossed", [](CWaypoint& w, const std::string& v) { w.crossed = FlagOf(v); }},
        {"kvo:destination", [](CWaypoint& w, const std::string& v) { w.destination = FlagOf(v); }},
        {"kvo:wind_laylines",
         [](CWaypoint& w, const std::string& v) { w.wind_laylines = FlagOf(v); }},
        {"kvo:wind_shadow", [](CWaypoint& w, const std::string& v) { w.wind_shadow = FlagOf(v); }},
        {"kvo:alarm", [](CWaypoint& w, const std::string& v) { w.alarm = FlagOf(v); }},
        {"kvo:scale", [](CWaypoint& w, const std::string& v) { w.scale = FlagOf(v); }},
        {"kvo:visible",
         [](CWaypoint& w, const std::string& v) { w.visible = w.autoload = FlagOf(v); }},
        {"kvo:wind_half_angle",
         [](CWaypoint& w, const std::string& v) {
             w.wind_half_angle = kvo::routes::LenientDouble(v);
         }},
        {"kvo:alarm_radius",
         [](CWaypoint& w, const std::string& v) {
             w.alarm_radius = kvo::routes::LenientDouble(v);
         }},
        {"kvo:moving",
         [](CWaypoint& w, const std::string& v) { w.moving = static_cast<uint8_t>(FlagOf(v)); }},
        {"kvo:size", [](CWaypoint& w, const std::string& v) { w.size = WholeNumber(v); }},
        {"kvo:clr_fore",
         [](CWaypoint& w, const std::string& v) {
             w.clr_fore = static_cast<uint32_t>(WholeNumber(v));
         }},
        {"kvo:clr_back",
         [](CWaypoint& w, const std::string& v) {
             w.clr_back = static_cast<uint32_t>(WholeNumber(v));
         }},
        {"kvo:attachments", [](CWaypoint& w, const std::string& v) { w.attachments = v; }},
    };
    return table;
}

}  // namespace

// Returns 1 when a field was set, 0 for a name that is not known and -1 for a coordinate that is
// unreadable or out of range, in which case the old value stays. Known names other than the
// coordinates return 1 whatever their text.
int CWaypoint::UpdateXMLWpt(const std::string& rawName, const std::string& rawValue) {
    // The name trimmed and lower-cased; no field name is longer than this.
    char key[40];
    size_t b = 0, e = rawName.size();
    while (b < e && (rawName[b] == ' ' || rawName[b] == '\t')) ++b;
    while (e > b && (rawName[e - 1] == ' ' || rawName[e - 1] == '\t')) --e;
    // Refused before the copy could overrun the buffer, so 39 characters are the most that get
    // through. No closing null is needed because the view carries its length.
    if (e - b >= sizeof key) return 0;
    for (size_t i = b; i < e; ++i) {
        char c = rawName[i];
        key[i - b] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view k(key, e - b);
    const bool escaped = rawValue.find('&') != std::string::npos;
    const std::string unescaped = escaped ? XmlUnescape(rawValue) : std::string();
    const std::string& value = escaped ? unescaped : rawValue;

    if (k == "lat" || k == "lon") {
        auto v = kvo::routes::StrictDouble(value);
        // Longitudes may come in the 0 to 360 form and are stored as given: 190 stays 190 here and
        // is written as -170.000000 on export.
        double limit = k == "lat" ? 90.0 : 360.0;
        if (!v || *v < -limit || *v > limit) return -1;
        (k == "lat" ? lat : lon) = *v;
        return 1;
    }
    const auto& table = FieldTable();
    auto it = table.find(k);
    if (it == table.end()) return 0;
    it->second(*this, value);
    return 1;
}
