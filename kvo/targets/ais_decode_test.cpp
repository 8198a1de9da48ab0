// The decoder checked field by field against gpsd's decoder: sample.aivdm
// with its unscaled pipe-separated output sample.aivdm.chk ("gpsdecode -u -c").
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kvo/targets/ais_assembly.h"
#include "kvo/targets/ais_bits.h"
#include "kvo/targets/ais_payload_writer.h"
#include "kvo/targets/targets.h"
#include "testing/test_support.h"

namespace {

// Keeps empty fields, since the callers address fields by index. getline yields nothing after a
// final separator, so that last empty part is added by hand: "a,b," gives "a", "b" and "". An
// empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// One joined message: the decoder's return value (the type, 0 or 999) and the record it filled.
// The record sits behind a pointer, so its address stays the same when the vector of these grows.
struct Decoded {
    int result = 0;
    int part24 = -1;  // part number of a message 24
    std::unique_ptr<CTargets> record;
};

// Every complete message of an AIVDM file, joined and decoded in order.
std::vector<Decoded> DecodeFile(const std::string& text) {
    std::vector<Decoded> out;
    // Lives across the lines, because the sentences of one message arrive on separate lines.
    AisAssembler assembler;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Some sample lines carry their line end spelled out as text.
        const size_t spelled = line.find("\\x0d");
        if (spelled != std::string::npos) line.erase(spelled);
        if (line.empty() || line[0] != '!') continue;
        const size_t star = line.find('*');
        // Drops the star and the checksum behind it; without a star, find gives npos and the whole
        // line is kept.
        const std::string body = line.substr(0, star);
        std::vector<std::string> owned = Split(body, ',');
        // The views point into the strings of `owned`, which therefore has to outlive them.
        std::vector<std::string_view> fields(owned.begin(), owned.end());
        AisFragment part;
        AisFragmentStatus status;
        if (!AisFragmentFromFields(fields, 0, part, status)) continue;
        std::string payload;
        int fill = 0;
        if (assembler.Add(part, payload, fill) != AisFragmentStatus::kComplete) continue;
        Decoded d;
        // A new record for each message, so a field this message does not set keeps its initial
        // value instead of one from an earlier message.
        d.record = std::make_unique<CTargets>();
        // Type 0 lets the decoder take the type from the first payload character.
        d.result = d.record->DecodeAisPayload(payload, 0, fill);
        // The result is 24 for both parts, so the part number is read again from the two bits at
        // 38.
        if (d.result == 24) {
            AisBitArray bits;
            AisExpandPayload(payload, bits);
            d.part24 = static_cast<int>(AisReadBits(bits, 38, 2));
        }
        out.push_back(std::move(d));
    }
    return out;
}

// Decimal, as gpsd prints numbers (MMSIs with leading zeros included).
int Int(const std::string& field) {
    // Base 10 is fixed because base 0 would take leading zeros for octal. Text that is no number
    // gives 0.
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}
// The few flags gpsd prints in hexadecimal ("0x0").
int HexOrInt(const std::string& field) {
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 0));
}

// gpsd prints the raw value; ours is degrees, and 0 (no position) for the
// "not available" 91 and 181 degrees and for anything else off the globe.
double ExpectedLat(const std::string& raw) {
    const int v = Int(raw);
    // The raw unit is 1/10000 minute, 600000 to the degree. 54000000 is still 90 degrees, while
    // 54600000 (91 degrees) gives 0.
    return std::abs(v) > 90 * 600000 ? 0.0 : v / 600000.0;
}
// Same rule with the limit at 180 degrees: 108000000 is kept, 108600000 (181 degrees) becomes 0.
double ExpectedLon(const std::string& raw) {
    const int v = Int(raw);
    return std::abs(v) > 180 * 600000 ? 0.0 : v / 600000.0;
}
// 360 passes as a heading; 361 to 511 all become 511, so a raw 400 is expected as 511.
float ExpectedHeading(const std::string& raw) {
    const int v = Int(raw);
    return v <= 360 ? static_cast<float>(v) : 511.0f;
}
// gpsd prints the eight bits as a signed number, so the pattern 128 appears as -128; the record
// holds it as plain 128.
int ExpectedRot(const std::string& raw) {
    const int v = Int(raw);
    return v == -128 ? 128 : v;
}
// The decoder's own rule, repeated here for gpsd's text. The search resumes where it erased, so
// three blanks in a row leave one and four leave none.
std::string WithoutBlankPairs(std::string text) {
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at)) {
        text.erase(at, 2);
    }
    return text;
}
// gpsd ends a text at its first fill character (the at sign, which we read
// as a blank); what lies behind it is not in the reference. So ours must be
// gpsd's text, followed by nothing or by a blank and the rest of the field.
void ExpectText(const std::string& ours, const std::string& gpsd, size_t width, bool pairsRemoved) {
    const std::string head = pairsRemoved ? WithoutBlankPairs(gpsd) : gpsd;
    // The raw gpsd length is compared, before pairs are removed: a text that fills the field has
    // no fill behind it, so ours must match exactly.
    if (gpsd.size() >= width) {
        EXPECT_EQ(ours, head);
        return;
    }
    // A failed ASSERT leaves only this helper; the caller goes on with its other fields.
    ASSERT_GE(ours.size(), head.size()) << "'" << ours << "' against gpsd '" << gpsd << "'";
    EXPECT_EQ(ours.substr(0, head.size()), head);
    // An odd number of fill characters leaves one blank: a 3-letter name in a 20-character field
    // has 17 behind it, 8 pairs go and one blank stays.
    if (ours.size() > head.size()) {
        EXPECT_EQ(ours[head.size()], ' ') << ours;
    }
    // Call sign and destination keep their fill as blanks, so they are always as long as the
    // field.
    if (!pairsRemoved) {
        EXPECT_EQ(ours.size(), width);
    }
}
void ExpectName(const std::string& ours, const std::string& gpsd) {
    ExpectText(ours, gpsd, 20, true);
}
// gpsd "MM-DDTHH:MMZ" as our "DD-MM, HH:MM".
std::string ExpectedEta(const std::string& gpsd) {
    // "03-15T09:30Z" becomes "15-03, 09:30": day from offset 3, month from 0, and the five
    // characters of the time from 6.
    return gpsd.substr(3, 2) + "-" + gpsd.substr(0, 2) + ", " + gpsd.substr(6, 5);
}
std::string ExpectedBaseStationName(const std::string& stamp) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "YYYY-MM-DDTHH:MM:SSZ", the year possibly five digits wide.
    const size_t dash = stamp.find('-');
    // Offsets count from the first dash, not from the start, so a five-digit year (14 bits reach
    // 16383) moves nothing: the month starts 1 behind the dash, the day 4, the hour 7.
    const int year = std::atoi(stamp.substr(0, dash).c_str());
    const int month = std::atoi(stamp.substr(dash + 1, 2).c_str());
    const int day = std::atoi(stamp.substr(dash + 4, 2).c_str());
    const int hour = std::atoi(stamp.substr(dash + 7, 2).c_str());
    const int minute = std::atoi(stamp.substr(dash + 10, 2).c_str());
    const int second = std::atoi(stamp.substr(dash + 13, 2).c_str());
    // The same conditions as in the decoder, and month > 12 also keeps the index into kMonths in
    // range. Only the exact values 24 and 60 count as no time; an hour of 25 is printed as it
    // stands.
    if (year == 0 || month == 0 || month > 12 || day == 0 || hour == 24 || minute == 60 ||
        second == 60) {
        return "N/A";
    }
    char text[64];
    std::snprintf(text, sizeof text, "UTC: %02i %s, %04i  %02i:%02i.%02i", day, kMonths[month - 1],
                  year, hour, minute, second);
    return text;
}

void CheckPosition(const CTargets& t, const std::string& lon, const std::string& lat) {
    // One raw step is about 1.7e-6 degrees, so this tolerance still tells neighbouring raw values
    // apart.
    EXPECT_NEAR(t.m_Lon, ExpectedLon(lon), 1e-9);
    EXPECT_NEAR(t.m_Lat, ExpectedLat(lat), 1e-9);
}
// Both raw values are in tenths: speed 1023 is expected as 102.3, course 3600 as 360. The
// tolerance covers the decoder's float multiplication by 0.1f.
void CheckSogCog(const CTargets& t, const std::string& speed, const std::string& course) {
    EXPECT_NEAR(t.m_Sog, Int(speed) / 10.0, 1e-4);
    EXPECT_NEAR(t.m_Cog, Int(course) / 10.0, 1e-4);
}
// `first` is the index of the bow distance; stern, port and starboard have to follow it directly.
void CheckDimensions(const CTargets& t, const std::vector<std::string>& f, size_t first) {
    EXPECT_EQ(t.m_DimBow, Int(f[first]));
    EXPECT_EQ(t.m_DimStern, Int(f[first + 1]));
    EXPECT_EQ(t.m_DimPort, Int(f[first + 2]));
    EXPECT_EQ(t.m_DimStarboard, Int(f[first + 3]));
}

// One gpsd line against our record; `partA` is the message 24 part A that
// went before a part B.
void CheckAgainstGpsd(const std::vector<std::string>& f, const CTargets& t, const CTargets* partA) {
    // Fields 0 and 2, type and MMSI, are not compared again below, because the callers pair the
    // line and the record by them.
    const int type = Int(f[0]);
    switch (type) {
        case 1:
        case 2:
        case 3:
            // The handler of types 1 to 3 sets no class letter, so this checks what a new CTargets
            // starts with.
            EXPECT_EQ(t.m_ClassLetter, 'A');
            EXPECT_EQ(t.m_NavStatus, Int(f[3]));
            EXPECT_EQ(t.m_Rot, ExpectedRot(f[4]));
            EXPECT_EQ(t.m_Accuracy, Int(f[6]));
            CheckPosition(t, f[7], f[8]);
            CheckSogCog(t, f[5], f[9]);
            EXPECT_EQ(t.m_Heading, ExpectedHeading(f[10]));
            break;
        case 4:
        case 11:
            EXPECT_EQ(t.m_ClassLetter, 'P');
            EXPECT_EQ(t.m_Name, ExpectedBaseStationName(f[3]));
            CheckPosition(t, f[5], f[6]);
            EXPECT_EQ(t.m_Epfd, Int(f[7]));
            EXPECT_EQ(t.m_StaticReceived, 1);
            break;
        case 5:
            EXPECT_EQ(t.m_Imo, Int(f[3]));
            ExpectText(t.m_CallSign, f[5], 7, false);
            ExpectName(t.m_Name, f[6]);
            EXPECT_EQ(t.m_ShipType, Int(f[7]));
            CheckDimensions(t, f, 8);
            EXPECT_EQ(t.m_Epfd, Int(f[12]));
            EXPECT_EQ(t.m_Eta, ExpectedEta(f[13]));
            EXPECT_NEAR(t.m_Draught, Int(f[14]) / 10.0, 1e-4);
            ExpectText(t.m_Destination, f[15], 20, false);
            // The bit is inverted: 0 on the air means ready and is stored as 1.
            EXPECT_EQ(t.m_DteReady, Int(f[16]) == 0 ? 1 : 0);
            break;
        case 9: {
            EXPECT_EQ(t.m_ClassLetter, 'S');
            const int alt = Int(f[3]);
            EXPECT_EQ(t.m_Altitude, alt >= 4095 ? 0 : alt);
            const int speed = Int(f[4]);
            // This type sends whole knots, so the raw speed is not divided by ten; 1023 alone maps
            // to the 102.3 that the other types reach by scaling.
            EXPECT_NEAR(t.m_Sog, speed == 1023 ? 102.3 : speed, 1e-4);
            EXPECT_EQ(t.m_Accuracy, Int(f[5]));
            CheckPosition(t, f[6], f[7]);
            const double course = Int(f[8]) / 10.0;
            // Courses above 359.0 count as not available here: raw 3590 stays 359.0, raw 3591 is
            // expected as 360.0.
            EXPECT_NEAR(t.m_Cog, course > 359.0 ? 360.0 : course, 1e-4);
            EXPECT_EQ(t.m_DteReady, Int(f[11]) == 0 ? 1 : 0);
            break;
        }
        case 18:
        case 19:
            EXPECT_EQ(t.m_ClassLetter, 'B');
            // Speed and course are fields 4 and 8 here, against 5 and 9 in types 1 to 3.
            CheckSogCog(t, f[4], f[8]);
            EXPECT_EQ(t.m_Accuracy, Int(f[5]));
            CheckPosition(t, f[6], f[7]);
            EXPECT_EQ(t.m_Heading, ExpectedHeading(f[9]));
            if (type == 19) {
                ExpectName(t.m_Name, f[12]);
                EXPECT_EQ(t.m_ShipType, Int(f[13]));
                CheckDimensions(t, f, 14);
                EXPECT_EQ(t.m_Epfd, Int(f[18]));
                EXPECT_EQ(t.m_DteReady, Int(f[20]) == 0 ? 1 : 0);
                EXPECT_EQ(t.m_StaticReceived, 1);
            }
            break;
        case 21: {
            EXPECT_EQ(t.m_ClassLetter, 'N');
            const int aidType = Int(f[3]);
            EXPECT_EQ(t.m_AidType, aidType);
            // gpsd appends the name extension; ours is the 20-character name.
            ExpectName(t.m_Name, f[4].substr(0, 20));
            EXPECT_EQ(t.m_Accuracy, Int(f[5]));
            CheckPosition(t, f[6], f[7]);
            CheckDimensions(t, f, 8);
            EXPECT_EQ(t.m_Epfd, Int(f[12]));
            const int second = Int(f[13]);
            // The off-position flag counts only with a second of 0 to 59 and an aid type outside 1
            // to 15; aid type 20 at second 60 is expected as -1.
            const bool offValid = second <= 59 && !(aidType >= 1 && aidType <= 15);
            EXPECT_EQ(t.m_OffPosition, offValid ? HexOrInt(f[15]) : -1);
            // The message carries neither course nor heading; the decoder writes 225 into both.
            EXPECT_EQ(t.m_Cog, 225.0f);
            EXPECT_EQ(t.m_Heading, 225.0f);
            break;
        }
        case 24:
            // gpsd prints one line for the two parts, while ours are two records: the name is
            // checked in part A's, the rest in part B's. The assertion returns before a null part
            // A would be read.
            ASSERT_NE(partA, nullptr);
            ExpectName(partA->m_Name, f[3]);
            // Part B carries no name; the decoder puts this mark there so that merging keeps part
            // A's.
            EXPECT_EQ(t.m_Name, "{");
            EXPECT_EQ(t.m_ShipType, Int(f[4]));
            ExpectText(t.m_CallSign, f[8], 7, false);
            CheckDimensions(t, f, 9);
            break;
        default:
            // Reached when Compared lets a type through that has no case here; the two lists have
            // to change together.
            FAIL() << "type " << type << " is not compared";
    }
}

// Types 6 and 8 are left out because they decode to 999, so no result of ours could match gpsd's
// line by type.
bool Compared(int type) {
    switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 9:
        case 11:
        case 18:
        case 19:
        case 21:
        case 24:
            return true;
        default:
            return false;
    }
}

TEST(AisDecodeAgainstGpsd, SampleFileFieldByField) {
    const std::vector<Decoded> decoded =
        DecodeFile(kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/sample.aivdm")));
    std::vector<std::vector<std::string>> reference;
    for (const std::string& line :
         Split(kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/sample.aivdm.chk")),
               '\n')) {
        if (line.empty()) continue;
        std::vector<std::string> f = Split(line, '|');
        // Keeps only the types that CheckAgainstGpsd has a case for.
        if (Compared(Int(f[0]))) reference.push_back(std::move(f));
    }
    // Without this, an empty or nearly empty reference would let the loop below pass with little
    // or nothing compared.
    ASSERT_GT(reference.size(), 20u);

    // gpsd drops a few messages that we decode (a message 24 part B without
    // its part A, for one); walk ours forward to the next one it printed.
    std::map<int, const CTargets*> partA;
    // Only ever moves forward, so both lists have to be in the same order, and one decoded message
    // answers at most one gpsd line.
    size_t next = 0;
    int typesSeen[64] = {};
    for (const auto& f : reference) {
        const int type = Int(f[0]);
        const int mmsi = Int(f[2]);
        bool found = false;
        while (next < decoded.size() && !found) {
            const Decoded& d = decoded[next++];
            // A part A is remembered by MMSI and never matched itself, since gpsd's line belongs
            // with the part B that follows. A later part A of the same MMSI replaces the earlier
            // one.
            if (d.result == 24 && d.part24 == 0) {
                partA[d.record->m_Mmsi] = d.record.get();
                continue;
            }
            // What does not match is passed for good, including results 0 and 999, which equal no
            // compared type.
            if (d.result != type || d.record->m_Mmsi != mmsi) continue;
            found = true;
            SCOPED_TRACE("type " + f[0] + " MMSI " + f[2]);
            const auto a = partA.find(mmsi);
            CheckAgainstGpsd(f, *d.record, a == partA.end() ? nullptr : a->second);
            ++typesSeen[type];
        }
        // Not found means that `next` has reached the end, so every later line would fail as well;
        // the test stops here.
        ASSERT_TRUE(found) << "no decoded message for gpsd's type " << type << " MMSI " << mmsi;
    }
    // Guards against a sample in which some type never occurs and so goes unchecked.
    for (int type : {1, 2, 3, 4, 5, 9, 11, 18, 19, 21, 24}) {
        EXPECT_GT(typesSeen[type], 0) << "sample holds no type " << type;
    }
}

// Types that carry no target update and types the program does not decode.
TEST(AisDecodeAgainstGpsd, OtherTypesAreIgnoredOrNotHandled) {
    const std::vector<Decoded> decoded =
        DecodeFile(kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/sample.aivdm")));
    int ignored = 0;
    int notHandled = 0;
    for (const Decoded& d : decoded) {
        if (d.result == 999) ++ignored;
        // A handled type whose payload is too short also returns 0 and is counted here.
        if (d.result == 0) ++notHandled;
    }
    EXPECT_GT(ignored, 10);     // types 6 and 8
    EXPECT_GT(notHandled, 20);  // 7, 10, 12 to 17, 20, 22, 23, 25 to 27
}

// ---- generated messages through the installed gpsdecode ------------------

std::string Sentence(int count, int number, const std::string& id, const std::string& payload,
                     int fill) {
    char body[200];
    std::snprintf(body, sizeof body, "AIVDM,%i,%i,%s,A,%s,%i", count, number, id.c_str(),
                  payload.c_str(), fill);
    // The checksum is the XOR of all characters between the exclamation mark and the star, written
    // as two hexadecimal digits. DecodeFile cuts it off, so it matters to gpsdecode only.
    unsigned sum = 0;
    for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[220];
    std::snprintf(line, sizeof line, "!%s*%02X\n", body, sum);
    return line;
}

// Type 24 is absent because its check needs a part A record. A new type needs a case in Message
// and new totals in the test below, which counts on ten types.
constexpr int kGeneratedTypes[] = {1, 2, 3, 4, 5, 9, 11, 18, 19, 21};
bool FindGeneratedType(int type) {
    for (int t : kGeneratedTypes) {
        if (t == type) return true;
    }
    return false;
}

// Builds random messages from one seeded engine. Each draw advances it, so adding, removing or
// reordering a draw changes all later messages. Values are cut down with remainders and masks
// rather than std distributions, whose results may differ between libraries.
class MessageGenerator {
  public:
    explicit MessageGenerator(unsigned seed) : m_Rng(seed) {}

    uint32_t Bits(int length) {
        // 32 is a case of its own because shifting a 32-bit one by 32 is undefined; Bits(4) masks
        // with 15.
        return static_cast<uint32_t>(m_Rng() &
                                     ((length == 32) ? 0xFFFFFFFFu : ((1u << length) - 1)));
    }
    // Mostly real values, sometimes the "not available" ones.
    uint32_t Longitude() {
        if (m_Rng() % 8 == 0) return 108600000u;  // 181 degrees
        // Moves the draw to -180 to 180 degrees, then cuts the two's complement to the field's 28
        // bits: a draw of 0 is -108000000 and is sent as 160435456.
        return static_cast<uint32_t>(static_cast<int32_t>(m_Rng() % 216000001) - 108000000) &
               0x0FFFFFFF;
    }
    uint32_t Latitude() {
        if (m_Rng() % 8 == 0) return 54600000u;  // 91 degrees
        // As for the longitude, but from -90 to 90 degrees and in 27 bits.
        return static_cast<uint32_t>(static_cast<int32_t>(m_Rng() % 108000001) - 54000000) &
               0x07FFFFFF;
    }
    std::string Text(size_t maxChars) {
        static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";
        // At least one character, so no text is empty, and at most the full field, which also
        // exercises the exact comparison in ExpectText.
        const size_t n = 1 + m_Rng() % maxChars;
        std::string text;
        for (size_t i = 0; i < n; ++i) {
            // A single blank now and then, never two, never at the end.
            if (i > 0 && i + 1 < n && text.back() != ' ' && m_Rng() % 6 == 0) {
                text.push_back(' ');
            } else {
                // The size less one leaves out the terminating zero of kChars.
                text.push_back(kChars[m_Rng() % (sizeof kChars - 1)]);
            }
        }
        return text;
    }
    // 100000000 to 999999999: nine digits without a leading zero, and below the 2^30 that the
    // field can hold.
    uint32_t Mmsi() { return 100000000u + static_cast<uint32_t>(m_Rng() % 900000000u); }

    // One message of `type` as one or two sentences.
    std::string Message(int type) {
        // A non-fatal check, because the ASSERT macros return without a value and cannot be used
        // in a function that returns a string.
        EXPECT_TRUE(FindGeneratedType(type)) << type;
        AisPayloadWriter w;
        // These three fields take 38 bits in every type; the fields of the single types start at
        // bit 38.
        w.Put(static_cast<uint32_t>(type), 6);
        w.Put(Bits(2), 2);
        w.Put(Mmsi(), 30);
        switch (type) {
            case 1:
            case 2:
            case 3:
                w.Put(Bits(4), 4);
                w.Put(Bits(8), 8);
                w.Put(Bits(10), 10);
                w.Put(Bits(1), 1);
                w.Put(Longitude(), 28);
                w.Put(Latitude(), 27);
                w.Put(m_Rng() % 3601, 12);
                // Half the headings are real, the others any nine-bit value, so that 361 to 511
                // occur too.
                w.Put(m_Rng() % 2 ? m_Rng() % 360 : Bits(9), 9);
                w.Put(Bits(30), 30);  // second, manoeuvre, spare, RAIM, radio
                break;
            case 4:
            case 11:
                // Date and time take any value their bits allow, so month 0 or 13 and hour 24 turn
                // up and test the "N/A" case.
                w.Put(Bits(14), 14);
                w.Put(Bits(4), 4);
                w.Put(Bits(5), 5);
                w.Put(Bits(5), 5);
                w.Put(Bits(6), 6);
                w.Put(Bits(6), 6);
                w.Put(Bits(1), 1);
                w.Put(Longitude(), 28);
                w.Put(Latitude(), 27);
                w.Put(Bits(4), 4);
                w.Put(Bits(30), 30);  // spare, RAIM, radio
                break;
            case 5:
                w.Put(Bits(2), 2);
                w.Put(Bits(30), 30);
                // Bit 70, where the decoder reads the call sign: 38 + 2 + 30. Seven characters of
                // six bits then lead to the name at 112.
                w.PutText(Text(7), 7);
                w.PutText(Text(20), 20);
                w.Put(Bits(8), 8);
                w.Put(Bits(30), 30);
                w.Put(Bits(4), 4);
                w.Put(1 + m_Rng() % 12, 4);
                w.Put(Bits(5), 5);
                w.Put(Bits(5), 5);
                w.Put(Bits(6), 6);
                w.Put(Bits(8), 8);
                w.PutText(Text(20), 20);
                w.Put(Bits(2), 2);  // DTE, spare
                break;
            case 9:
                w.Put(Bits(12), 12);
                w.Put(Bits(10), 10);
                w.Put(Bits(1), 1);
                w.Put(Longitude(), 28);
                w.Put(Latitude(), 27);
                w.Put(m_Rng() % 3601, 12);
                w.Put(Bits(6), 6);
                w.Put(Bits(8), 8);
                // The DTE flag is the first of these, at bit 142.
                w.Put(Bits(26), 26);  // DTE, spare, assigned, RAIM, radio
                break;
            case 18:
            case 19:
                w.Put(Bits(8), 8);
                w.Put(Bits(10), 10);
                w.Put(Bits(1), 1);
                w.Put(Longitude(), 28);
                w.Put(Latitude(), 27);
                w.Put(m_Rng() % 3601, 12);
                w.Put(m_Rng() % 2 ? m_Rng() % 360 : Bits(9), 9);
                w.Put(Bits(6), 6);
                if (type == 18) {
                    w.Put(Bits(29), 29);  // regional, flags, RAIM, radio
                } else {
                    // Bits 139 to 142, which put the name at 143; up to here type 19 is laid out
                    // like type 18.
                    w.Put(Bits(4), 4);
                    w.PutText(Text(20), 20);
                    w.Put(Bits(8), 8);
                    w.Put(Bits(30), 30);
                    w.Put(Bits(4), 4);
                    w.Put(Bits(7), 7);  // RAIM, DTE, assigned, spare
                }
                break;
            case 21:
                w.Put(Bits(5), 5);
                w.PutText(Text(20), 20);
                w.Put(Bits(1), 1);
                w.Put(Longitude(), 28);
                w.Put(Latitude(), 27);
                w.Put(Bits(30), 30);
                w.Put(Bits(4), 4);
                // Includes 60 to 63, which are no valid seconds and must make the off-position
                // flag -1.
                w.Put(m_Rng() % 64, 6);
                w.Put(Bits(13), 13);  // off position, regional, RAIM, virtual, assigned, spare
                break;
            default:
                break;
        }
        int fill = 0;
        const std::string payload = w.Armour(&fill);
        // Only type 5 is longer: its 424 bits make 71 characters, sent as 60 and 11. The fill
        // count of 2 belongs to the last sentence, so the first one says 0.
        if (payload.size() <= 60) return Sentence(1, 1, "", payload, fill);
        const std::string id = std::to_string(m_Rng() % 10);
        return Sentence(2, 1, id, payload.substr(0, 60), 0) +
               Sentence(2, 2, id, payload.substr(60), fill);
    }

  private:
    std::mt19937 m_Rng;
};

std::string RunGpsdecode(const std::string& input, const kvo::testing::TempDir& dir) {
    const auto in = dir / "generated.aivdm";
    const auto out = dir / "generated.chk";
    kvo::testing::WriteFileText(in, input);
    const std::string command =
        "gpsdecode -u -c < '" + in.string() + "' > '" + out.string() + "' 2>/dev/null";
    // A shell that cannot find gpsdecode returns a nonzero status, which gives the empty text the
    // caller takes as a reason to skip.
    if (std::system(command.c_str()) != 0) return "";
    return kvo::testing::ReadFileText(out);
}

TEST(AisDecodeAgainstGpsd, GeneratedMessagesOfEveryDecodedType) {
    MessageGenerator generator(20240607);
    std::string input;
    for (int round = 0; round < 60; ++round) {
        for (int type : kGeneratedTypes) input += generator.Message(type);
    }
    // Has to outlive the call below, which writes and reads its files in this directory.
    kvo::testing::TempDir dir;
    const std::string output = RunGpsdecode(input, dir);
    if (output.empty()) GTEST_SKIP() << "gpsdecode is not installed";

    const std::vector<Decoded> decoded = DecodeFile(input);
    // DecodeFile adds an entry for each joined message whatever its result, so this checks the
    // joining of sentences; the decoding is checked below.
    ASSERT_EQ(decoded.size(), 60u * 10u);
    size_t next = 0;
    int compared = 0;
    std::map<int, int> perType;
    for (const std::string& line : Split(output, '\n')) {
        if (line.empty()) continue;
        const std::vector<std::string> f = Split(line, '|');
        const int type = Int(f[0]);
        ++perType[type];
        const int mmsi = Int(f[2]);
        bool found = false;
        while (next < decoded.size() && !found) {
            const Decoded& d = decoded[next++];
            // Both lists follow the order of generation, so a message that gpsd left out is simply
            // passed over.
            if (d.result != type || d.record->m_Mmsi != mmsi) continue;
            found = true;
            SCOPED_TRACE(line);
            // No part A is needed, as type 24 is not generated.
            CheckAgainstGpsd(f, *d.record, nullptr);
            ++compared;
        }
        ASSERT_TRUE(found) << line;
    }
    // gpsd rejects hardly any of these; all but a few must have been compared.
    std::string counts;
    for (const auto& [type, n] : perType)
        counts += " " + std::to_string(type) + ":" + std::to_string(n);
    // Of the 600 messages at most 10 may lack a gpsd line; the counts per type show which type
    // lost them.
    EXPECT_GE(compared, 590) << "gpsd's lines per type:" << counts;
}

}  // namespace
