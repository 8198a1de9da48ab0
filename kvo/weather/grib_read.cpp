// Reading GRIB edition 1 files message by message into records.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "kvo/core/util/civil_date.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/weather/grib.h"

namespace {

// A message has at least its indicator (8), a product section (28), a data
// section head (11) and the end section (4); fewer bytes cannot be one.
constexpr uint32_t kMinMessage = 41;

// Big-endian, as GRIB stores its numbers: the bytes 00 01 2C give 300. The caller sees to it that
// `n` bytes are there and that `n` is at most 4, beyond which the leading bytes would be shifted
// out.
uint32_t Octets(const uint8_t* p, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// Both separators count, so a path written with backslashes is cut as well; a path without either
// is returned whole.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's name in quotes, built by appending (g++ 12 warns falsely about
// a literal put in front of a temporary string).
std::string QuotedName(const std::string& path) {
    std::string q(1, '"');
    q += FileNameOf(path);
    q += '"';
    return q;
}

// Fields read in order from one section, each read bounded by the section.
class SectionReader {
  public:
    SectionReader(const uint8_t* bytes, size_t size) : m_Bytes(bytes), m_Size(size) {}
    // A read that fails clears m_Ok for good, so a caller can do a run of reads and test ok() once
    // at the end. The position moves on inside GribGetBits, which takes m_Pos by reference.
    uint32_t Get(int bits) {
        uint32_t v = 0;
        if (!GribGetBits(m_Bytes, m_Size, v, m_Pos, bits)) m_Ok = false;
        return v;
    }
    // Edition 1 stores signed numbers as a sign bit and a magnitude, not as two's complement:
    // 0x8002 in 16 bits is -2, where a plain cast would give -32766.
    int32_t GetSigned(int bits) { return GribSignMagnitude(Get(bits), bits); }
    // Moves without a check of its own; ok() compares the position with the section's end, so a
    // skip past it is noticed there.
    void Skip(int octets) { m_Pos += static_cast<uint64_t>(octets) * 8; }
    bool ok() const { return m_Ok && m_Pos <= static_cast<uint64_t>(m_Size) * 8; }
    uint64_t position() const { return m_Pos; }

  private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    uint64_t m_Pos = 0;
    bool m_Ok = true;
};

// Seconds since 1970 UTC from calendar fields, without the C library's time zone: 2024-04-06 12:00
// is day 19819, so 19819 * 86400 + 43200 = 1712404800. The fields are not range-checked here.
int64_t UtcSeconds(int64_t year, int month, int day, int hour, int minute) {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60;
}

// The reverse of UtcSeconds. gmtime_r writes to the caller's structure and pays no heed to the
// local zone.
void UtcFields(int64_t t, std::tm& out) {
    const time_t tt = static_cast<time_t>(t);
    gmtime_r(&tt, &out);
}

}  // namespace

// The one decoder state of the program. The decoding functions below hand their results to each
// other through its members instead of arguments, so one message must be finished with before the
// next is read.
CGrib g_Grib;

CGrib::CGrib() {
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900.
    m_CurrentYear = local.tm_year + 1900;
    m_Colours = BuildGribColourTable();
}

CGrib::~CGrib() = default;

// A handler set in m_ShowMessage takes the text in place of the messages panel; the two are never
// both used.
void CGrib::ShowMessage(const std::string& text) {
    if (m_ShowMessage) {
        m_ShowMessage(text);
        return;
    }
    PostMessagesPanel(text, 10, 0x000000C0, true);
}

// Needed before each message because the grid and bitmap sections are optional: without it a
// message lacking one would be filled in with the lengths, counts and grid type of the message
// read before. m_LastError is not touched.
void CGrib::ClearDecoderState() {
    m_Product = GribProductSection{};
    m_Grid = GribGridSection{};
    m_Bitmap = GribBitmapSection{};
    m_Data = GribDataSection{};
    m_Cursor = 0;
    m_Message = nullptr;
}

// The buffer must not start empty, since GribGrowBuffer and GribSeekMessage take an empty one to
// mean that there is no buffer. Running out of memory throws std::bad_alloc, which GribReadFile
// catches.
std::shared_ptr<GribHeader> GribNewHeader() {
    auto header = std::make_shared<GribHeader>();
    header->m_Buffer.assign(kGribInitialBuffer, 0);
    return header;
}

// Returns 0 when the buffer holds at least `size` bytes, 1 when it cannot. It never shrinks the
// buffer, and a failed resize leaves the old contents in place.
int GribGrowBuffer(GribHeader* header, size_t size) {
    if (!header || header->m_Buffer.empty()) return 1;
    if (size <= header->m_Buffer.size()) return 0;
    try {
        header->m_Buffer.resize(size, 0);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    return 0;
}

std::unique_ptr<GribMessage> CopyGribMessage(const GribMessage& record) {
    return std::make_unique<GribMessage>(record);
}

bool IsGribLayerLevel(int level_type) {
    // Code table 3: the layers between two levels, each bound in one octet.
    switch (level_type) {
        case 101:
        case 104:
        case 106:
        case 108:
        case 110:
        case 112:
        case 114:
        case 116:
        case 120:
        case 121:
        case 128:
        case 141:
            return true;
        default:
            return false;
    }
}

// Loads the message that starts exactly at `offset` and notes where its sections begin; it does
// not search ahead for one. `offset` is only read, though passed by reference: moving on is the
// caller's job. On success the header's offsets count from the message's first byte. On failure
// `error`, when given, holds the reason, which is empty at the plain end of the file.
int GribSeekMessage(const std::string& path, int64_t& offset, GribHeader* header,
                    std::string* error) {
    auto fail = [&](int code, const std::string& why) {
        if (error) *error = why;
        return code;
    };
    if (!header || header->m_Buffer.empty()) return fail(kGribSeekNoBuffer, "no message buffer");
    // Emptied before anything can fail, so that a header used again never shows the sections of an
    // earlier message after an error.
    header->m_MessageLength = 0;
    header->m_Indicator = header->m_Product = header->m_Grid = header->m_Bitmap = header->m_Data =
        header->m_End = GribHeader::kNoSection;
    std::fill(header->m_Buffer.begin(), header->m_Buffer.end(), 0);

    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(kGribSeekCannotOpen, "cannot open the file");
    // Closes the file on every return below, of which there are many.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};

    if (fseeko(f, 0, SEEK_END) != 0) return fail(kGribSeekIoError, "cannot seek in the file");
    const int64_t fileSize = ftello(f);
    if (fileSize < 0) return fail(kGribSeekIoError, "cannot seek in the file");
    // The normal end of a file whose messages have all been read, told apart from an error by its
    // own code and an empty reason.
    if (offset >= fileSize) return fail(kGribSeekEnd, "");
    const int64_t remaining = fileSize - offset;

    char at[64];
    std::snprintf(at, sizeof at, "at byte %lld", static_cast<long long>(offset));
    uint8_t head[8];
    if (fseeko(f, offset, SEEK_SET) != 0) return fail(kGribSeekIoError, "cannot seek in the file");
    const size_t got = std::fread(head, 1, sizeof head, f);
    // Messages lie back to back from the file's start: whatever sits at the
    // offset must be a whole edition 1 message, or the file ends here.
    if (got < 4 || std::memcmp(head, "GRIB", 4) != 0) {
        return fail(kGribSeekNotMessage, std::string(at) + ": " + std::to_string(remaining) +
                                             " bytes that are not a GRIB message (ignored)");
    }
    if (got < 8) return fail(kGribSeekNotMessage, std::string(at) + ": truncated GRIB indicator");
    // The edition must be settled before the length is read: edition 2 keeps its length in other
    // octets, and the three read below would mean nothing there.
    if (head[7] != 1) {
        return fail(kGribSeekNotMessage, std::string(at) + ": GRIB edition " +
                                             std::to_string(head[7]) +
                                             " is not read (only edition 1)");
    }
    // Three octets hold at most 16 777 215, which also bounds what the buffer can be asked to grow
    // to.
    const uint32_t length = Octets(head + 4, 3);
    if (length < kMinMessage) {
        return fail(kGribSeekNotMessage, std::string(at) + ": message length " +
                                             std::to_string(length) + " is too short");
    }
    // Compared with the file's real size before the buffer grows, so a damaged length costs no
    // memory.
    if (static_cast<int64_t>(length) > remaining) {
        return fail(kGribSeekNotMessage, std::string(at) + ": message claims " +
                                             std::to_string(length) + " bytes but the file holds " +
                                             std::to_string(remaining) + " (truncated)");
    }
    if (GribGrowBuffer(header, length) != 0)
        return fail(kGribSeekIoError,
                    "no memory for a message of " + std::to_string(length) + " bytes");
    // Back to the message's start, since the eight indicator bytes were already consumed: the
    // buffer has to hold them too for section offsets to count from the message's first byte.
    if (fseeko(f, offset, SEEK_SET) != 0) return fail(kGribSeekIoError, "cannot seek in the file");
    if (std::fread(header->m_Buffer.data(), 1, length, f) != length)
        return fail(kGribSeekIoError, std::string(at) + ": short read");

    const uint8_t* b = header->m_Buffer.data();
    // For failures once the buffer is filled: puts the header back to the empty state set at the
    // top, then reports like `fail`.
    auto reject = [&](const std::string& why) {
        header->m_MessageLength = 0;
        header->m_Indicator = header->m_Product = header->m_Grid = header->m_Bitmap =
            header->m_Data = header->m_End = GribHeader::kNoSection;
        std::fill(header->m_Buffer.begin(), header->m_Buffer.end(), 0);
        return fail(kGribSeekNotMessage, std::string(at) + ": " + why);
    };
    if (std::memcmp(b + length - 4, "7777", 4) != 0)
        return reject("no end marker \"7777\" where the message length says (wrong length)");

    // Walk the sections; each must end inside the message, before "7777".
    const size_t bodyEnd = length - 4;
    // The first section follows the 8-byte indicator.
    size_t pos = 8;
    // Takes the section at `pos`: reads its three-octet length, notes its start in `where` and
    // steps past it; an empty string means success. With a product section of 28 bytes and a grid
    // section of 32, the product starts at 8, the grid at 36 and the next section at 68. A length
    // below 3 is refused because it would not even cover the length field, and 0 would leave `pos`
    // standing still.
    auto section = [&](size_t& where, uint32_t& len, const char* name) -> std::string {
        if (pos + 3 > bodyEnd) return std::string(name) + " section missing";
        len = Octets(b + pos, 3);
        if (len < 3 || pos + len > bodyEnd)
            return std::string(name) + " section of " + std::to_string(len) +
                   " bytes runs past the message end";
        where = pos;
        pos += len;
        return "";
    };
    header->m_IndicatorLength = 8;
    header->m_EndLength = 4;
    // The optional sections may be left out below, and the reset at the top clears only offsets,
    // so their lengths are zeroed here.
    header->m_GridLength = header->m_BitmapLength = 0;
    std::string why = section(header->m_Product, header->m_ProductLength, "product");
    if (!why.empty()) return reject(why);
    // GribDecodeProductSection relies on this check for its fixed fields, and the flags octet read
    // next lies within these 28 bytes.
    if (header->m_ProductLength < 28) return reject("product section shorter than 28 bytes");
    const uint8_t flags = b[header->m_Product + 7];
    // The flags tell which optional sections exist. They must be taken in this order, grid,
    // bitmap, data, because each start is known only from the end of the section before.
    if (flags & 0x80) {
        why = section(header->m_Grid, header->m_GridLength, "grid");
        if (!why.empty()) return reject(why);
    }
    if (flags & 0x40) {
        why = section(header->m_Bitmap, header->m_BitmapLength, "bitmap");
        if (!why.empty()) return reject(why);
    }
    why = section(header->m_Data, header->m_DataLength, "data");
    if (!why.empty()) return reject(why);
    if (header->m_DataLength < 11) return reject("data section shorter than 11 bytes");
    header->m_Indicator = 0;
    header->m_End = pos;
    // Set last, so a length other than 0 marks a message that passed every check; GribReadFile
    // tests for that.
    header->m_MessageLength = length;
    // Keep only the message's own bytes for the record's lifetime.
    header->m_Buffer.resize(length);
    header->m_Buffer.shrink_to_fit();
    if (error) error->clear();
    return kGribSeekFound;
}

// Reads the section at g_Grib.m_Cursor of g_Grib.m_Message; GribDecodeHeaders sets both first. The
// fields have no names in the data, so the order of the reads is the layout: adding or dropping
// one shifts all that follow.
int GribDecodeProductSection() {
    GribProductSection& p = g_Grib.m_Product;
    const GribHeader& h = *g_Grib.m_Message;
    SectionReader r(h.m_Buffer.data() + g_Grib.m_Cursor, h.m_ProductLength);
    p.m_Length = r.Get(24);
    p.m_TableVersion = r.Get(8);
    p.m_Centre = r.Get(8);
    p.m_Process = r.Get(8);
    p.m_GridId = r.Get(8);
    p.m_Flags = r.Get(8);
    p.m_Parameter = r.Get(8);
    p.m_LevelType = r.Get(8);
    // The same two octets are either two bounds or one number: 03 E8 gives 3 and 232 for a layer,
    // but 1000 for a single level.
    if (IsGribLayerLevel(static_cast<int>(p.m_LevelType))) {
        p.m_Level1 = r.Get(8);
        p.m_Level2 = r.Get(8);
    } else {
        p.m_Level1 = r.Get(16);
        p.m_Level2 = 0;
    }
    p.m_YearOfCentury = r.Get(8);
    p.m_Month = r.Get(8);
    p.m_Day = r.Get(8);
    p.m_Hour = r.Get(8);
    p.m_Minute = r.Get(8);
    p.m_TimeUnit = r.Get(8);
    p.m_P1 = r.Get(8);
    p.m_P2 = r.Get(8);
    p.m_TimeRange = r.Get(8);
    // With this time range P1 takes up both octets: 1 and 44 make 1 * 256 + 44 = 300 units. P2 is
    // zeroed as its octet has been used up.
    if (p.m_TimeRange == 10) {
        p.m_P1 = p.m_P1 * 256 + p.m_P2;
        p.m_P2 = 0;
    }
    p.m_NumberAveraged = r.Get(16);
    p.m_NumberMissing = r.Get(8);
    p.m_Century = r.Get(8);
    p.m_SubCentre = r.Get(8);
    p.m_DecimalScale = r.GetSigned(16);
    p.m_LocalFlag = 0;
    // The fixed fields end at octet 28; skipping 12 leads to octet 41, the first for local use,
    // hence the least length of 41.
    if (p.m_Length >= 41) {
        r.Skip(12);
        p.m_LocalFlag = r.Get(8);
        // The reads below take 1 + 2 + 1 + 1 octets, which fill the section exactly from octet 42
        // to 46. The third is passed over when it is not stored, so that the fourth still comes
        // from the last octet.
        if (p.m_LocalFlag == 99 && p.m_Length == 46) {
            p.m_Local[0] = r.Get(8);
            p.m_Local[1] = r.Get(16);
            if (p.m_Parameter >= 250)
                p.m_Local[2] = r.Get(8);
            else
                r.Skip(1);
            p.m_Local[3] = r.Get(8);
        }
    }
    // The section's length was checked against 28 octets when the message
    // was found, so the fixed fields are always inside it.
    return 0;
}

// Returns 0 when the bitmap is usable or none is held, 1 with the reason in g_Grib.m_LastError.
// g_Grib.m_Cursor must stand at the section, and `numberOfPoints` must already be known from the
// grid.
int GribDecodeBitmapSection(bool gridPresent, uint32_t numberOfPoints) {
    GribBitmapSection& m = g_Grib.m_Bitmap;
    const GribHeader& h = *g_Grib.m_Message;
    const uint8_t* base = h.m_Buffer.data() + g_Grib.m_Cursor;
    SectionReader r(base, h.m_BitmapLength);
    m.m_Length = r.Get(24);
    m.m_UnusedBits = r.Get(8);
    m.m_TableReference = r.Get(16);
    if (!r.ok()) {
        g_Grib.m_LastError = "bitmap section shorter than its 6-byte head";
        return 1;
    }
    if (m.m_Length < 7) return 0;  // no bitmap follows (a predefined one is not held)
    // Encoders pad the section to an even length and count the pad among
    // the unused bits, so there may be more than seven of them; the bits
    // left must still be the grid's points.
    if (m.m_UnusedBits > 8 * m.m_Length - 48) {
        g_Grib.m_LastError = "bitmap section of " + std::to_string(m.m_Length) + " bytes claims " +
                             std::to_string(m.m_UnusedBits) + " unused bits";
        return 1;
    }
    // An example with padding: 20 points need 3 bytes, and the section of 9 is padded to 10 with
    // 12 unused bits, so 8 * 10 - 48 - 12 = 20.
    m.m_BitCount = 8 * m.m_Length - 48 - m.m_UnusedBits;
    // Without a grid section there is no count to compare with, and the bitmap's own is accepted.
    if (gridPresent && m.m_BitCount != numberOfPoints) {
        g_Grib.m_LastError = "bitmap of " + std::to_string(m.m_BitCount) +
                             " bits does not fit a grid of " + std::to_string(numberOfPoints) +
                             " points";
        return 1;
    }
    // An offset into the message buffer, not a pointer.
    m.m_Bitmap = g_Grib.m_Cursor + 6;
    const uint8_t* bits = base + 6;
    uint32_t set = 0;
    const uint32_t whole = m.m_BitCount / 8;
    for (uint32_t i = 0; i < whole; ++i) set += static_cast<uint32_t>(__builtin_popcount(bits[i]));
    const uint32_t rest = m.m_BitCount % 8;
    // The last bits sit at the high end of their byte, and the shift drops the unused ones so they
    // are not counted. With 20 bits, two bytes are whole and 4 bits remain: 0xB0 >> 4 is 1011,
    // three set.
    if (rest) set += static_cast<uint32_t>(__builtin_popcount(bits[whole] >> (8 - rest)));
    m.m_SetBits = set;
    return 0;
}

namespace {

// The most points a grid may have: a 0.1 degree globe has 6.5 million. The
// reader keeps a float and a display cell of each point, so a damaged count
// must not ask for gigabytes.
constexpr uint64_t kGribMaxPoints = 10000000;

// A constant field carries no values that could tell a wrong point count:
// the grid must fit its own definition. Rows and columns of a latitude and
// longitude grid with given increments span at most the globe (a degree of
// slack for increments rounded to millidegrees).
bool GribGridFitsItsDefinition() {
    const GribGridSection& g = g_Grib.m_Grid;
    const std::string size = std::to_string(g.m_Ni) + " x " + std::to_string(g.m_Nj) + " points";
    const bool latLon = g.m_DataRepType == 0 || g.m_DataRepType == 10 || g.m_DataRepType == 20 ||
                        g.m_DataRepType == 30;
    // Increments count as given only when the flag says so and neither field has all bits set, the
    // mark for a missing value.
    const bool incrementsGiven =
        (g.m_ResolutionFlags & 0x80) && g.m_Di != 0xFFFF && g.m_Dj != 0xFFFF;
    // Ni and Nj must be at least 1, or the unsigned subtraction wraps; GribDecodeHeaders refuses a
    // grid of no points first. A globe of 361 x 181 points at 1000 millidegrees spans 360000 and
    // 180000 and passes, while 720 columns at that spacing span 719000 and are refused.
    if (latLon && incrementsGiven &&
        (uint64_t{g.m_Ni - 1} * g.m_Di > 361000 || uint64_t{g.m_Nj - 1} * g.m_Dj > 181000)) {
        g_Grib.m_LastError = "grid of " + size + " at " + std::to_string(g.m_Di) + " x " +
                             std::to_string(g.m_Dj) + " millidegrees does not fit the globe";
        return false;
    }
    // This limit holds for all grid types, including those whose increments are not given.
    if (uint64_t{g.m_Ni} * g.m_Nj > kGribMaxPoints) {
        g_Grib.m_LastError = "grid of " + size + " is beyond the limit of " +
                             std::to_string(kGribMaxPoints) + " points";
        return false;
    }
    return true;
}

}  // namespace

int GribDecodeHeaders(const GribHeader& header, uint32_t& bitPosition, uint32_t& unusedBits) {
    const uint8_t* b = header.m_Buffer.data();
    const uint32_t len = header.m_MessageLength;
    // Sections as GribSeekMessage found them: each present one inside the message.
    auto inside = [&](size_t at, uint32_t length) {
        // `at` is tested against `len` first so that `len - at` cannot wrap.
        return at != GribHeader::kNoSection && at <= len && length <= len - at;
    };
    const bool sectionsInside =
        inside(header.m_Product, header.m_ProductLength) && header.m_ProductLength >= 28 &&
        inside(header.m_Data, header.m_DataLength) && header.m_DataLength >= 11 &&
        (header.m_Grid == GribHeader::kNoSection || inside(header.m_Grid, header.m_GridLength)) &&
        (header.m_Bitmap == GribHeader::kNoSection ||
         inside(header.m_Bitmap, header.m_BitmapLength));
    // The order of the tests matters: the bytes at `b` are read only once the length is known to
    // be enough and the buffer to hold it.
    if (len < kMinMessage || header.m_Buffer.size() < len || !sectionsInside ||
        std::memcmp(b, "GRIB", 4) != 0 || std::memcmp(b + len - 4, "7777", 4) != 0 || b[7] != 1) {
        g_Grib.m_LastError = "not a whole GRIB edition 1 message";
        return 0;
    }
    g_Grib.m_Message = &header;
    g_Grib.m_Product.m_Edition = b[7];
    g_Grib.m_Cursor = header.m_Product;
    GribDecodeProductSection();
    g_Grib.m_Product.m_Edition = b[7];
    const bool gridPresent = header.m_Grid != GribHeader::kNoSection;
    uint32_t points = 0;
    if (gridPresent) {
        g_Grib.m_Cursor = header.m_Grid;
        // A result of 2 means a section too short for its type; any other failure is put down to
        // the type itself.
        const int rc = GribDecodeGridSection();
        if (rc != 0) {
            const uint32_t t = g_Grib.m_Grid.m_DataRepType;
            if (rc == 2)
                g_Grib.m_LastError = "grid section shorter than its grid type needs";
            else if (t >= 50 && t < 90)
                g_Grib.m_LastError =
                    "spherical harmonics (grid type " + std::to_string(t) + ") are not read";
            else
                g_Grib.m_LastError = "grid type " + std::to_string(t) + " is not read";
            return 0;
        }
        switch (g_Grib.m_Grid.m_DataRepType) {
            case 0:
            case 4:
            case 10:
            case 14:
            case 20:
            case 24:
            case 30:
            case 34:
            case 1:
            case 3:
            case 8:
            case 13:
            case 5:
                points = g_Grib.m_Grid.m_Ni * g_Grib.m_Grid.m_Nj;
                break;
            default:
                g_Grib.m_LastError =
                    "grid type " + std::to_string(g_Grib.m_Grid.m_DataRepType) + " is not read";
                return 0;
        }
        // A thinned grid gives its row lengths in a list instead of Ni.
        if (g_Grib.m_Grid.m_Ni == 0xFFFF || g_Grib.m_Grid.m_Nj == 0xFFFF) {
            g_Grib.m_LastError = "thinned (reduced) grids are not read";
            return 0;
        }
        if (points == 0) {
            g_Grib.m_LastError = "grid of no points";
            return 0;
        }
        if (!GribGridFitsItsDefinition()) return 0;
    }
    // Runs without a grid section too; `points` is then 0 and is not compared.
    if (header.m_Bitmap != GribHeader::kNoSection) {
        g_Grib.m_Cursor = header.m_Bitmap;
        if (GribDecodeBitmapSection(gridPresent, points) != 0) return 0;
    }
    g_Grib.m_Cursor = header.m_Data;
    GribDataSection& d = g_Grib.m_Data;
    SectionReader r(b + header.m_Data, header.m_DataLength);
    d.m_Length = r.Get(24);
    // The flag and the count of unused bits share one octet, four bits each.
    d.m_Flag = r.Get(4);
    d.m_UnusedBits = r.Get(4);
    d.m_BinaryScale = r.GetSigned(16);
    // Edition 1 stores the reference value as an IBM hexadecimal float, so its bits cannot be
    // taken as an IEEE number: 0x42640000 is 100.
    d.m_Reference = static_cast<float>(GribIbmFloat(r.Get(32)));
    d.m_BitsPerValue = r.Get(8);
    d.m_NumberOfPoints = points;
    if (!r.ok()) {
        g_Grib.m_LastError = "data section shorter than its 11-byte head";
        return 0;
    }
    // Only simply packed grid-point values, which have all four flag bits clear, are accepted. The
    // first bit that matches from the top chooses the reason given.
    if (d.m_Flag != 0) {
        g_Grib.m_LastError = (d.m_Flag & 0x8)   ? "spherical harmonics are not read"
                             : (d.m_Flag & 0x4) ? "complex or second-order packing is not read"
                             : (d.m_Flag & 0x2) ? "integer-valued data are not read"
                                                : "data with additional flags are not read";
        return 0;
    }
    // A value wider than 32 bits would not fit the reader's uint32_t. A width of 0 is let through:
    // it is a constant field, each value of which is the reference.
    if (d.m_BitsPerValue > 32) {
        g_Grib.m_LastError = std::to_string(d.m_BitsPerValue) + " bits per value cannot be read";
        return 0;
    }
    // Counted from the start of the data section, not of the message: the head read above is 3 + 1
    // + 2 + 4 + 1 = 11 octets, so this is 88.
    bitPosition = static_cast<uint32_t>(r.position());
    unusedBits = d.m_UnusedBits;
    return 1;
}

// Taken from the product section in g_Grib. Century 21 with year 24 gives 20 * 100 + 24 = 2024.
int GribYear() {
    const GribProductSection& p = g_Grib.m_Product;
    if (p.m_Century >= 1) {
        // Year of century 100 is the last year of the century (2000 = century 20, year 100).
        return static_cast<int>((p.m_Century - 1) * 100 + p.m_YearOfCentury);
    }
    // A century of 0 means none was given, and the two digits decide: 19 becomes 2019, 20 becomes
    // 1920.
    return p.m_YearOfCentury < 20 ? 2000 + static_cast<int>(p.m_YearOfCentury)
                                  : 1900 + static_cast<int>(p.m_YearOfCentury);
}

// Describes the message whose product section is in g_Grib at the time of the call, not any
// particular record.
int64_t GribReferenceTime() {
    const GribProductSection& p = g_Grib.m_Product;
    return UtcSeconds(GribYear(), static_cast<int>(p.m_Month), static_cast<int>(p.m_Day),
                      static_cast<int>(p.m_Hour), static_cast<int>(p.m_Minute));
}

// Turns P1 of the current product section into seconds after `refTime`. Units of fixed length are
// multiplied out: 8 units of six hours are 8 * 21600 = 172800 seconds, or 48 hours. Months and
// longer units vary in length and need the reference date. For an unknown unit it returns false
// and leaves `seconds` as it was.
bool GribForecastOffset(int64_t refTime, int64_t& seconds) {
    const GribProductSection& p = g_Grib.m_Product;
    const int64_t n = p.m_P1;
    // Code table 4 of edition 1.
    int64_t unit = 0;
    int months = 0;
    switch (p.m_TimeUnit) {
        case 0:
            unit = 60;
            break;
        case 1:
            unit = 3600;
            break;
        case 2:
            unit = 86400;
            break;
        case 3:
            months = 1;
            break;
        case 4:
            months = 12;
            break;
        case 5:
            months = 120;
            break;
        case 6:
            months = 360;
            break;
        case 7:
            months = 1200;
            break;
        case 10:
            unit = 3 * 3600;
            break;
        case 11:
            unit = 6 * 3600;
            break;
        case 12:
            unit = 12 * 3600;
            break;
        case 13:
            unit = 15 * 60;
            break;
        case 14:
            unit = 30 * 60;
            break;
        case 254:
            unit = 1;
            break;
        default:
            return false;
    }
    if (unit) {
        seconds = n * unit;
        return true;
    }
    // Calendar units: add whole months to the reference date.
    std::tm t{};
    UtcFields(refTime, t);
    // tm_mon counts from 0, so division and remainder carry whole years: three months after 15
    // November 2024 make 10 + 3 = 13, that is one year on and month 13 % 12 + 1 = 2, 15 February
    // 2025.
    const int64_t total = static_cast<int64_t>(t.tm_mon) + n * months;
    const int64_t year = t.tm_year + 1900 + total / 12;
    const int month = static_cast<int>(total % 12) + 1;
    const int64_t to = UtcSeconds(year, month, t.tm_mday, t.tm_hour, t.tm_min);
    seconds = to - refTime;
    return true;
}

// Copies the decoded state from g_Grib into the record, so GribDecodeHeaders must have succeeded
// just before. Returns 0 with g_Grib.m_LastError set when the time unit is unknown; the record is
// then partly filled and not to be used.
int GribFillRecord(GribMessage& record) {
    const GribDataSection& d = g_Grib.m_Data;
    record.m_DataRepType = static_cast<uint16_t>(g_Grib.m_Grid.m_DataRepType);
    // Values unpacked from an earlier message do not belong to the packing numbers set below, so a
    // record used again drops them.
    record.m_FirstValues.reset();
    record.m_SecondValues.reset();
    record.m_Cells.clear();
    record.m_CellCount = 0;
    record.m_Min = record.m_Max = 0;
    record.m_BinaryScale = d.m_BinaryScale;
    record.m_DecimalScale = static_cast<int16_t>(g_Grib.m_Product.m_DecimalScale);
    record.m_BitsPerValue = static_cast<uint16_t>(d.m_BitsPerValue);
    record.m_Reference = d.m_Reference;
    record.m_GridPoints = static_cast<int32_t>(d.m_NumberOfPoints);
    record.m_DataLength = static_cast<int32_t>(d.m_Length);
    record.m_BitmapLength = static_cast<int32_t>(g_Grib.m_Bitmap.m_Length);
    record.m_BitmapSetBits = static_cast<int32_t>(g_Grib.m_Bitmap.m_SetBits);
    if (g_Grib.m_Grid.m_DataRepType == 0xFF) return 1;  // no grid section: geometry stays
    if (!GribFillGeometry(record)) return 0;
    record.m_RefTime = GribReferenceTime();
    int64_t offset = 0;
    if (!GribForecastOffset(record.m_RefTime, offset)) {
        g_Grib.m_LastError =
            "forecast time unit " + std::to_string(g_Grib.m_Product.m_TimeUnit) + " is not known";
        return 0;
    }
    record.m_ValidTime = record.m_RefTime + offset;
    // Whole hours, with the rest cut off: 90 minutes give 1. m_ValidTime keeps the exact instant.
    record.m_ForecastHours = static_cast<int32_t>(offset / 3600);
    record.m_Parameter = static_cast<int32_t>(g_Grib.m_Product.m_Parameter);
    return 1;
}

// Reads the message at `offset` into the record and moves `offset` past it, so a caller reads a
// file by repeating the call until it returns 0. An empty g_Grib.m_LastError then means the end of
// the file, any other text an error. `offset` moves only on success, and so still points at the
// message that failed.
int GribReadFile(GribMessage& record, const std::string& path, int64_t& offset) {
    g_Grib.m_LastError.clear();
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe) {
        g_Grib.m_LastError = QuotedName(path) + ": cannot open the file";
        return 0;
    }
    std::fclose(probe);
    std::shared_ptr<GribHeader> header;
    try {
        header = GribNewHeader();
    } catch (const std::bad_alloc&) {
        g_Grib.m_LastError = "no memory for a message buffer";
        return 0;
    }
    std::string why;
    int64_t at = offset;
    const int rc = GribSeekMessage(path, at, header.get(), &why);
    // Names the message by file and byte; `offset` has not been moved yet when this is called.
    auto named = [&](const std::string& reason) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "GRIB message at byte %lld of \"",
                      static_cast<long long>(offset));
        return std::string(buf) + FileNameOf(path) + "\": " + reason;
    };
    if (rc != kGribSeekFound || header->m_MessageLength == 0) {
        if (rc == kGribSeekNotMessage || rc == kGribSeekIoError) {
            g_Grib.m_LastError = QuotedName(path) + " " + why;
            KvoTrace("GribReadFile: %s", g_Grib.m_LastError.c_str());
        } else if (rc != kGribSeekEnd) {
            g_Grib.m_LastError = QuotedName(path) + ": " + why;
        }
        return 0;
    }
    g_Grib.ClearDecoderState();
    g_Grib.m_Cursor = 0;
    uint32_t bitPosition = 0, unusedBits = 0;
    // GribFillRecord runs only when the headers were decoded. A failure in the headers therefore
    // leaves the record untouched.
    if (!GribDecodeHeaders(*header, bitPosition, unusedBits) || !GribFillRecord(record)) {
        g_Grib.m_LastError = named(g_Grib.m_LastError);
        KvoTrace("GribReadFile: %s", g_Grib.m_LastError.c_str());
        // The header is freed on return here, as no record has taken it.
        g_Grib.m_Message = nullptr;
        return 0;
    }
    const GribProductSection& p = g_Grib.m_Product;
    record.m_FirstValueBit = static_cast<int32_t>(bitPosition);
    record.m_UnusedBits = static_cast<int32_t>(unusedBits);
    // The cursor still stands where GribDecodeHeaders left it, at the data section.
    // m_FirstValueBit counts from this place, so the two are needed together to find the packed
    // values.
    record.m_DataSection = g_Grib.m_Cursor;
    record.m_Edition = static_cast<uint16_t>(p.m_Edition);
    record.m_Centre = static_cast<uint16_t>(p.m_Centre);
    record.m_Process = static_cast<uint16_t>(p.m_Process);
    record.m_GridId = static_cast<uint16_t>(p.m_GridId);
    record.m_Parameter16 = static_cast<uint16_t>(p.m_Parameter);
    record.m_LevelType = static_cast<uint16_t>(p.m_LevelType);
    record.m_Level1 = static_cast<uint16_t>(p.m_Level1);
    record.m_Level2 = static_cast<uint16_t>(p.m_Level2);
    record.m_FilePath = path;
    record.m_FileOffset = offset;
    // The record shares ownership of the message's bytes, which keeps them alive after this
    // function's own pointer is gone.
    record.m_Header = header;
    // The state keeps describing this message for the formatting calls, but
    // must not point at a buffer the caller may free.
    g_Grib.m_Message = nullptr;
    offset += header->m_MessageLength;
    return 1;
}

// UTC in capitals: 1712404800 gives "06 APR 24 12:00" with English month names.
std::string FormatGribIssueText(int64_t time) {
    std::tm t{};
    UtcFields(time, t);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d %b %y %H:%M", &t);
    std::string s(buf);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Works from the product section left in g_Grib, so it describes the message read last and must be
// called before another is read. With an unknown time unit the valid time falls back to the
// reference time. `time` may be null.
std::string FormatGribValidText(int64_t* time) {
    const int64_t ref = GribReferenceTime();
    int64_t offset = 0;
    if (!GribForecastOffset(ref, offset)) offset = 0;
    const int64_t valid = ref + offset;
    if (time) *time = valid;
    std::tm t{};
    UtcFields(valid, t);
    char day[32], clock[32];
    std::strftime(day, sizeof day, "%a %d ", &t);
    std::strftime(clock, sizeof clock, "%I:%M%p", &t);
    std::string c(clock);
    // Must come before the comparisons below, which expect lower case.
    for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (c == "12:00am") c = "midnite";
    // Padded to seven characters, the width of "midnite" and of a clock such as "06:00pm".
    if (c == "12:00pm") c = "noon   ";
    return std::string(day) + c;
}

// Judges the message last read, through FormatGribValidText. The comparison is strict: with 6
// hours allowed, a forecast valid exactly 6 hours ago is no longer current, one valid a second
// later is, and so is one still to come.
int IsGribForecastCurrent(int hoursForCurrent, int64_t nowUtc) {
    int64_t valid = 0;
    FormatGribValidText(&valid);
    return valid > nowUtc - static_cast<int64_t>(hoursForCurrent) * 3600 ? 1 : 0;
}

// The grids' ends may differ by less than 5 degrees. They are also compared crosswise, since one
// grid may run north to south and another south to north over the same area: 0 to -50 matches -50
// to 0. The issue time must be equal to the second.
int IsSameGribAreaAndIssue(const GribMessage& a, const GribMessage& b) {
    auto near = [](double x, double y) { return std::abs(x - y) < 5.0; };
    const bool lats = (near(a.m_FirstLat, b.m_FirstLat) && near(a.m_LastLat, b.m_LastLat)) ||
                      (near(a.m_FirstLat, b.m_LastLat) && near(a.m_LastLat, b.m_FirstLat));
    const bool lons = (near(a.m_FirstLon, b.m_FirstLon) && near(a.m_LastLon, b.m_LastLon)) ||
                      (near(a.m_FirstLon, b.m_LastLon) && near(a.m_LastLon, b.m_FirstLon));
    return lats && lons && a.m_RefTime == b.m_RefTime ? 1 : 0;
}
