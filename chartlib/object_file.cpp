// The chart file reader.

#include "chartlib/object_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "chartlib/object_classes.h"

namespace kvo::chartlib {
namespace {

namespace fs = std::filesystem;

// Longest texts the records carry (with their terminators).
constexpr size_t kCartridgeNameChars = 10;
// The messages further down spell these limits out as plain numbers (57, 511, 4000, 2048), so a
// changed constant needs its message changed too.
constexpr size_t kDescriptionChars = 57;
constexpr size_t kAttributeTextChars = 511;
constexpr size_t kReadyTextChars = 4000;
// Bounds the memory of one picture: 2048 x 2048 pixels of 3 bytes are 12582912 bytes.
constexpr int kPictureSideLimit = 2048;
// A chart file's longest line is a ready text's; a longer one is no line of
// a chart file, and only its start is kept to be told.
constexpr size_t kDuzLineChars = 8192;
// The largest chart has a few megabytes of text: a file far beyond that is
// not read at all (a wrong file, or a damaged one), rather than filling the
// memory.
constexpr uintmax_t kDuzChartFileBytes = 64u << 20;
// Messages per file: a file of bad lines says what the first ones are and
// how many more there were.
constexpr int kDuzMessages = 50;
// Of a text quoted in a message, at most this many characters.
constexpr size_t kDuzQuotedChars = 40;

std::string Quoted(const std::string& text) {
    if (text.size() <= kDuzQuotedChars) return "\"" + text + "\"";
    return "\"" + text.substr(0, kDuzQuotedChars) + "...\"";
}

// The next line (without its "\n") into `line`, at most kDuzLineChars of it;
// `cut` when it was longer (the rest of it is passed over). False at the end.
bool NextLine(std::streambuf& in, std::string& line, bool& cut) {
    // Takes one character at a time, so a line without an end never holds more than kDuzLineChars
    // in memory. The excess is still consumed up to the newline, which keeps the caller's line
    // numbers right.
    line.clear();
    cut = false;
    bool any = false;
    for (int c; (c = in.sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        if (line.size() < kDuzLineChars)
            line.push_back(char(c));
        else
            cut = true;
    }
    // True for a last line that lacks its newline. A file that ends in a newline yields no extra
    // empty line, because nothing was read.
    return any;
}

std::string Trim(const std::string& s) {
    // "\r" counts as a blank so that lines ending in "\r\n" read the same as those ending in "\n".
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The first word and the rest of a line.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
    // Expects a text without leading blanks, or the word comes out empty. "attr 4 list 1,3" gives
    // "attr" and "4 list 1,3".
    const size_t space = s.find_first_of(" \t");
    if (space == std::string::npos) return {s, ""};
    return {s.substr(0, space), Trim(s.substr(space))};
}

bool ParseInt(const std::string& s, long low, long high, long* out) {
    // strtol would return 0 for an empty text with end at the terminator, which the test below
    // takes for a full match.
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be the number: "12x" leaves end at the x. errno catches values beyond a
    // long, and *out is written only on success.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    *out = v;
    return true;
}

bool ParseReal(const std::string& s, double* out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // isfinite refuses "inf" and "nan", which strtod accepts, and errno refuses values out of
    // range such as 1e999.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool ParsePosition(const std::string& latText, const std::string& lonText, double* lat,
                   double* lon) {
    // On a false result lat and lon may already hold the refused values, so the caller must drop
    // them. The limit of 85 degrees stays clear of the poles, where the Mercator north coordinate
    // grows without bound.
    return ParseReal(latText, lat) && ParseReal(lonText, lon) && std::fabs(*lat) <= 85.0 &&
           std::fabs(*lon) <= 180.0;
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

// Turns the lines of one chart file into the records of a ChartFile. Line finds the handler for a
// keyword, and a handler either changes m_Out or reports a problem and leaves the records as they
// were. The order of lines carries meaning: attributes, pictures and texts go to the object added
// last, services to the last port, and parts to the last part of level 1.
class Reader {
  public:
    Reader(const fs::path& file, int chart, ChartFile* out, std::vector<std::string>* messages)
        : m_File(file), m_Chart(chart), m_Out(out), m_Messages(messages) {}

    void Line(int number, const std::string& raw, bool cut) {
        m_Line = number;
        // A cut line never reaches its handler, since the start that was kept could pass for a
        // shorter valid value.
        if (cut) {
            Problem("a line has at most " + std::to_string(kDuzLineChars) + " characters");
            return;
        }
        const std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') return;
        const auto [word, rest] = SplitWord(text);
        using Handler = bool (Reader::*)(const std::string&);
        // A new keyword needs only a handler and a row here. Names must match exactly, case
        // included.
        static const std::pair<const char*, Handler> kKeywords[] = {
            {"cartridge", &Reader::Cartridge}, {"description", &Reader::Description},
            {"release", &Reader::Release},     {"date", &Reader::Date},
            {"levels", &Reader::Levels},       {"type", &Reader::Type},
            {"serial", &Reader::Serial},       {"object", &Reader::Object},
            {"port", &Reader::Port},           {"service", &Reader::Service},
            {"part", &Reader::Part},           {"show-from", &Reader::ShowFrom},
            {"attr", &Reader::Attr},           {"picture", &Reader::PictureLine},
            {"text", &Reader::Text},           {"tide", &Reader::Tide},
            {"stream", &Reader::Stream},
        };
        for (const auto& [name, handler] : kKeywords)
            if (word == name) {
                (this->*handler)(rest);
                return;
            }
        Problem("unknown keyword " + Quoted(word));
    }

    // The lines skipped beyond those told one by one.
    void TellUntold() {
        if (m_Untold > 0)
            m_Messages->push_back(m_File.filename().string() + ": " + std::to_string(m_Untold) +
                                  " more lines skipped");
    }

  private:
    // Always returns false, so that a handler can report and fail in one statement.
    bool Problem(const std::string& what) {
        // After 50 messages further problems are only counted: 53 bad lines give 50 messages and
        // then, from TellUntold, "3 more lines skipped".
        if (m_Told == kDuzMessages) {
            ++m_Untold;
            return false;
        }
        ++m_Told;
        m_Messages->push_back(m_File.filename().string() + " line " + std::to_string(m_Line) +
                              ": " + what + "; line skipped");
        return false;
    }

    // The pointer is into m_Out->objects, and pushing another object may invalidate it, so it is
    // for use within one line's handler only.
    ChartObject* Current(const char* keyword) {
        if (m_Out->objects.empty()) {
            Problem(std::string("\"") + keyword + "\" before any object");
            return nullptr;
        }
        return &m_Out->objects.back();
    }

    bool Cartridge(const std::string& rest) {
        if (rest.empty() || rest.size() > kCartridgeNameChars ||
            rest.find(' ') != std::string::npos)
            return Problem("a cartridge name is one word of 1 to 10 characters");
        m_Out->cartridge.name = rest;
        return true;
    }
    bool Description(const std::string& rest) {
        if (rest.size() > kDescriptionChars)
            return Problem("a description has at most 57 characters");
        m_Out->cartridge.description = rest;
        return true;
    }
    bool Release(const std::string& rest) {
        long v;
        // The range is that of the target field, so the cast below loses nothing; the other number
        // lines follow the same pattern.
        if (!ParseInt(rest, 0, 65535, &v)) return Problem("a release is a number 0 to 65535");
        m_Out->cartridge.release = static_cast<uint16_t>(v);
        return true;
    }
    bool Date(const std::string& rest) {
        int y, m, d;
        char tail;
        // %c converts only if something follows the day, so a count of exactly 3 means the text
        // ends there; "2026-03-11x" gives 4 and is refused.
        if (std::sscanf(rest.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || y < 1980 ||
            y > 2107 || m < 1 || m > 12 || d < 1 || d > 31)
            return Problem("a date is yyyy-mm-dd between 1980 and 2107");
        m_Out->cartridge.year = y;
        m_Out->cartridge.month = m;
        m_Out->cartridge.day = d;
        return true;
    }
    bool Levels(const std::string& rest) {
        long v;
        if (!ParseInt(rest, 0, 255, &v)) return Problem("levels is a number 0 to 255");
        m_Out->cartridge.levels = static_cast<uint8_t>(v);
        return true;
    }
    bool Type(const std::string& rest) {
        long v;
        if (!ParseInt(rest, 0, 255, &v)) return Problem("a chart type is a number 0 to 255");
        m_Out->cartridge.type = static_cast<uint8_t>(v);
        return true;
    }
    bool Serial(const std::string& rest) {
        long v;
        if (!ParseInt(rest, 0, 2147483647, &v)) return Problem("a serial number is 0 or more");
        m_Out->cartridge.serial = static_cast<int32_t>(v);
        return true;
    }

    // "<code> <lat> <lon>" into a new object.
    bool NewObject(const std::vector<std::string>& w, size_t first, ChartObject* o) {
        long code;
        // first is the index of the code word, and nothing may follow the longitude. Part passes 1
        // because its level comes before the code; the others pass 0.
        if (w.size() != first + 3 || !ParseInt(w[first], 1, 65535, &code))
            return Problem("expected an object code (1 to 65535), a latitude and a longitude");
        if (!ParsePosition(w[first + 1], w[first + 2], &o->lat, &o->lon))
            return Problem(
                "a position is latitude (-85 to 85) and longitude (-180 to 180) in degrees");
        o->code = static_cast<int>(code);
        // The kind from the class table is a default, which Service and Part replace after this
        // call.
        o->kind = FindObjectClass(o->code).kind;
        o->chart = m_Chart;
        DegreesToMerc(o->lat, o->lon, &o->north, &o->east);
        return true;
    }
    void Push(ChartObject o, int port, int complex) {
        // The three vectors run in parallel: portOf[i] and complexOf[i] belong to objects[i] and
        // hold indices into objects, or -1 for none. An object added in another way would put them
        // out of step.
        m_Out->objects.push_back(std::move(o));
        m_Out->portOf.push_back(port);
        m_Out->complexOf.push_back(complex);
    }

    bool Object(const std::string& rest) {
        ChartObject o;
        if (!NewObject(Words(rest), 0, &o)) return false;
        if (o.code == OV_CODE_PORT) return Problem("ports are written \"port <lat> <lon>\"");
        Push(std::move(o), -1, -1);
        // A plain object closes the port or complex object before it: a service then needs a new
        // port line, and a part must start again at level 1.
        m_LastPort = -1;
        m_LastComplex = -1;
        return true;
    }
    bool Port(const std::string& rest) {
        ChartObject o;
        std::vector<std::string> w = Words(rest);
        // A port line carries no code; with the code put in front it goes through the same checks
        // as an object line.
        w.insert(w.begin(), std::to_string(OV_CODE_PORT));
        if (!NewObject(w, 0, &o)) return false;
        o.valueAdded = true;
        // The size before Push is the index the port is about to get.
        m_LastPort = static_cast<int>(m_Out->objects.size());
        m_LastComplex = -1;
        Push(std::move(o), -1, -1);
        return true;
    }
    bool Service(const std::string& rest) {
        if (m_LastPort < 0)
            return Problem("a service belongs to the port before it; there is none");
        ChartObject o;
        if (!NewObject(Words(rest), 0, &o)) return false;
        if (FindObjectClass(o.code).searchClass != OV_CLASS_PORTS || o.code == OV_CODE_PORT)
            return Problem("code " + std::to_string(o.code) + " is no port service (244 to 283)");
        o.kind = OV_KIND_VALUE_ADDED;
        o.valueAdded = true;
        // m_LastPort is left as it is, so several service lines in a row belong to the same port.
        Push(std::move(o), m_LastPort, -1);
        return true;
    }
    bool Part(const std::string& rest) {
        const std::vector<std::string> w = Words(rest);
        long level;
        if (w.empty() || !ParseInt(w[0], 1, OV_LEVEL_MASK, &level))
            return Problem("a part starts with its level (1 to 127)");
        // m_LastComplex is negative until a part of level 1 is read, and again after an object or
        // port line, so a deeper part cannot join a complex object that has been closed.
        if (level > 1 && m_LastComplex < 0)
            return Problem("a complex object starts with a part of level 1");
        // Levels go deeper one step at a time but may return by more: after level 2, levels 2 and
        // 3 are accepted and 4 is refused, while 1 starts a new complex object.
        if (level > 1 && level > m_LastPartLevel + 1)
            return Problem("part level " + std::to_string(level) + " follows level " +
                           std::to_string(m_LastPartLevel));
        ChartObject o;
        if (!NewObject(w, 1, &o)) return false;
        o.kind = OV_KIND_COMPLEX_PART;
        o.level = static_cast<uint8_t>(level);
        // A part of level 1 refers to itself, as complexOf gets its own index. The tracking fields
        // change only after NewObject has succeeded, so a refused line leaves them alone.
        if (level == 1) m_LastComplex = static_cast<int>(m_Out->objects.size());
        m_LastPartLevel = static_cast<int>(level);
        m_LastPort = -1;
        Push(std::move(o), -1, m_LastComplex);
        return true;
    }
    bool ShowFrom(const std::string& rest) {
        ChartObject* o = Current("show-from");
        long v;
        if (!o) return false;
        if (!ParseInt(rest, 0, OV_LEVEL_DUZ, &v))
            return Problem("show-from takes a chart level 0 to 13");
        o->minLevel = static_cast<int>(v);
        return true;
    }

    bool Attr(const std::string& rest) {
        ChartObject* o = Current("attr");
        if (!o) return false;
        // The form is a code, a type with an optional unit, and a value, as in "4 real/m 2.5". The
        // attribute is built aside and appended at the end, so a refused line adds nothing.
        const auto [codeText, afterCode] = SplitWord(rest);
        const auto [typeText, value] = SplitWord(afterCode);
        long code;
        if (!ParseInt(codeText, 1, 65535, &code))
            return Problem("an attribute starts with its code (1 to 65535)");
        ObjectAttribute a;
        a.code = static_cast<int>(code);
        std::string type = typeText;
        const size_t slash = type.find('/');
        // For "real/m" the unit comes from "m" and the type is cut to "real"; a unit code of 0
        // counts as unknown.
        if (slash != std::string::npos) {
            a.unit = UnitCode(type.substr(slash + 1));
            if (a.unit == 0)
                return Problem("unknown unit " + Quoted(type.substr(slash + 1)) +
                               " (m, ft, kn, s, NM, deg, cm)");
            type.resize(slash);
        }
        if (type == "int") {
            long v;
            // The lowest value is written as a subtraction because 2147483648 does not fit a
            // 32-bit long and so cannot simply be negated there.
            if (!ParseInt(value, -2147483647L - 1, 2147483647L, &v))
                return Problem("an int attribute needs a whole number");
            a.type = OV_VALUE_INT;
            a.intValue = static_cast<int32_t>(v);
        } else if (type == "real") {
            double v;
            if (!ParseReal(value, &v)) return Problem("a real attribute needs a number");
            a.type = OV_VALUE_REAL;
            a.realValue = static_cast<float>(v);
        } else if (type == "text") {
            if (value.size() > kAttributeTextChars)
                return Problem("an attribute text has at most 511 characters");
            a.type = OV_VALUE_TEXT;
            a.text = value;
        } else if (type == "list") {
            a.type = OV_VALUE_LIST;
            std::istringstream in(value);
            // "1, 3" gives the items "1" and "3", and "1,,3" is refused for its empty middle. A
            // comma at the very end adds no item.
            for (std::string item; std::getline(in, item, ',');) {
                item = Trim(item);
                if (item.empty() || item.size() > kAttributeTextChars)
                    return Problem("a list holds values of 1 to 511 characters between commas");
                a.list.push_back(item);
            }
            // An empty value never enters the loop. Refusing it keeps lists non-empty, which
            // FirstListCode in the drawing code relies on when it takes front().
            if (a.list.empty()) return Problem("a list needs at least one value");
        } else {
            return Problem("unknown attribute type " + Quoted(type) + " (int, real, text, list)");
        }
        o->attributes.push_back(std::move(a));
        return true;
    }

    bool PictureLine(const std::string& rest) {
        ChartObject* o = Current("picture");
        if (!o) return false;
        const auto [name, caption] = SplitWord(rest);
        if (name.empty()) return Problem("a picture names its file");
        if (name.find("..") != std::string::npos || name.find('/') != std::string::npos)
            return Problem("a picture file lies in the chart file's folder");
        Picture p;
        std::string error;
        // The picture is read before anything is stored, so a file that fails leaves no entry, and
        // its error text becomes this line's message.
        if (!ReadPpmPicture(m_File.parent_path() / name, &p, &error)) return Problem(error);
        p.caption = caption.substr(0, 35);
        m_Out->pictures.push_back(std::move(p));
        // All the object's pictures are elements of its one multimedia attribute.
        ObjectAttribute* media = nullptr;
        for (ObjectAttribute& a : o->attributes)
            if (a.kind == OV_ATTR_KIND_MULTIMEDIA) media = &a;
        if (!media) {
            ObjectAttribute a;
            a.code = 93;
            a.type = OV_VALUE_TEXT;
            a.kind = OV_ATTR_KIND_MULTIMEDIA;
            o->attributes.push_back(a);
            // Taken after push_back, because growing the vector may move its elements.
            media = &o->attributes.back();
        }
        // The attribute refers to its pictures by index into the chart file's list, so that list
        // must not be reordered.
        media->pictures.push_back(static_cast<int>(m_Out->pictures.size() - 1));
        // Rewritten with each picture so that the count stays right: "1 picture", then "2
        // pictures".
        media->text = std::to_string(media->pictures.size()) + " picture" +
                      (media->pictures.size() == 1 ? "" : "s");
        return true;
    }

    bool Text(const std::string& rest) {
        ChartObject* o = Current("text");
        if (!o) return false;
        if (o->code < OV_CODE_READY_TEXT_FIRST || o->code > OV_CODE_READY_TEXT_LAST)
            return Problem("only objects 185 to 188 carry a ready text");
        // The 1 allows for the newline that joins two lines: with 3000 characters stored, 999 more
        // fit and 1000 do not.
        if (o->readyText.size() + rest.size() + 1 > kReadyTextChars)
            return Problem("a ready text has at most 4000 characters");
        // A bare "text" line adds a blank line once there is some text; before that it adds
        // nothing.
        if (!o->readyText.empty()) o->readyText += '\n';
        o->readyText += rest;
        return true;
    }

    bool Station(const std::string& rest, int code, const char* keyword) {
        ChartObject* o = Current(keyword);
        if (!o) return false;
        if (o->code != code)
            return Problem(std::string("\"") + keyword + "\" belongs to objects of code " +
                           std::to_string(code));
        if (rest.empty()) return Problem("the station's name in the harmonics file is missing");
        // Only the name is kept here, and a second line for the same object replaces the first.
        o->stationName = rest;
        return true;
    }
    bool Tide(const std::string& rest) { return Station(rest, OV_CODE_TIDE_STATION, "tide"); }
    bool Stream(const std::string& rest) { return Station(rest, OV_CODE_STREAM_STATION, "stream"); }

    fs::path m_File;
    int m_Chart;
    // Not owned, and neither are the messages: both must outlive the reader.
    ChartFile* m_Out;
    std::vector<std::string>* m_Messages;
    int m_Line = 0;
    // This and m_LastComplex are indices into m_Out->objects, -1 when none is open. Indices stay
    // valid while the vector grows, where pointers would not.
    int m_LastPort = -1;
    int m_LastComplex = -1;
    // Consulted only while m_LastComplex is set; the part of level 1 that sets the one also sets
    // the other.
    int m_LastPartLevel = 0;
    int m_Told = 0;
    int m_Untold = 0;
};

}  // namespace

// On failure *error says why, and *out may already hold a size and part of the pixels, so the
// caller must discard it.
bool ReadPpmPicture(const fs::path& file, Picture* out, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "picture " + file.filename().string() + " cannot be opened";
        return false;
    }
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic;
    // Comment lines may stand between the header's numbers.
    auto number = [&in](int* v) {
        // Loops because several comment lines can follow one another, with blanks between them.
        for (;;) {
            in >> std::ws;
            if (in.peek() != '#') break;
            std::string comment;
            std::getline(in, comment);
        }
        return static_cast<bool>(in >> *v);
    };
    // The tests run left to right, so a number is read only if those before it were. The side
    // limits are checked here, before memory is taken for the pixels.
    if (magic != "P6" || !number(&width) || !number(&height) || !number(&maxValue) ||
        maxValue != 255 || width < 1 || height < 1 || width > kPictureSideLimit ||
        height > kPictureSideLimit) {
        *error = "picture " + file.filename().string() +
                 " is no 8-bit binary PPM (P6) of at most 2048 x 2048 pixels";
        return false;
    }
    // Exactly one character is passed over: a pixel byte can have the value of a blank, and
    // skipping white space in general would swallow it.
    in.get();  // the one white-space character before the pixels
    out->width = width;
    out->height = height;
    out->rgb.resize(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(out->rgb.data()),
            static_cast<std::streamsize>(out->rgb.size()));
    if (in.gcount() != static_cast<std::streamsize>(out->rgb.size())) {
        *error = "picture " + file.filename().string() + " is cut short";
        return false;
    }
    return true;
}

// Bad lines do not make this fail; they are told in messages and skipped. False means that the
// file is too large or cannot be opened, and *out is then empty.
bool ReadChartFile(const fs::path& file, int chart, ChartFile* out,
                   std::vector<std::string>* messages) {
    *out = ChartFile{};
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(file, ec);
    // An unknown size does not end the reading here: the error_code form does not throw, and a
    // missing file is reported by the open below.
    if (!ec && bytes > kDuzChartFileBytes) {
        messages->push_back(file.filename().string() + " is not read: its " +
                            std::to_string(bytes >> 20) + " MB are far beyond any chart file (" +
                            std::to_string(kDuzChartFileBytes >> 20) + " MB at most)");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        messages->push_back(file.filename().string() + " cannot be opened");
        return false;
    }
    Reader reader(file, chart, out, messages);
    int number = 0;
    std::string line;
    bool cut = false;
    while (NextLine(*in.rdbuf(), line, cut)) reader.Line(++number, line, cut);
    // Has to follow the loop, as the count of untold lines is final only then.
    reader.TellUntold();
    // A chart that names no cartridge takes its file name without the extension, cut to the 10
    // characters a cartridge name may have.
    if (out->cartridge.name.empty()) out->cartridge.name = file.stem().string().substr(0, 10);
    uint64_t size = fs::file_size(file, ec);
    // Adds the decoded pixels, not the size of the picture files: a picture of 100 x 50 counts
    // 15000 bytes.
    for (const Picture& p : out->pictures) size += p.rgb.size();
    // A total beyond 32 bits is held at the largest value instead of wrapping to a small one.
    out->cartridge.size = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
    return true;
}

}  // namespace kvo::chartlib
