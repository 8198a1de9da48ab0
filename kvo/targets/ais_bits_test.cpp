// Bit readers and the decoder's rules, on hand-built payloads.
#include "kvo/targets/ais_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kvo/targets/ais_payload_writer.h"
#include "kvo/targets/targets.h"

namespace {

// The common head of a message: type, repeat 0, MMSI.
AisPayloadWriter Head(int type, uint32_t mmsi) {
    AisPayloadWriter b;
    // These three fields take 38 bits, so callers continue with the field at standard bit 38.
    b.Put(static_cast<uint32_t>(type), 6).Put(0, 2).Put(mmsi, 30);
    return b;
}

// A message 1 with the given raw fields (standard layout, 168 bits).
std::string PositionReport(uint32_t rot, uint32_t sog, uint32_t lon, uint32_t lat, uint32_t cog,
                           uint32_t heading) {
    AisPayloadWriter b = Head(1, 211000001);
    // Four status bits come first, then the rate of turn at bit 42, speed at 50, one accuracy bit
    // at 60, longitude at 61, latitude at 89 and course at 116.
    b.Put(0, 4).Put(rot, 8).Put(sog, 10).Put(1, 1).Put(lon, 28).Put(lat, 27).Put(cog, 12);
    // The heading ends at bit 136, so a report needs 137 bits to be readable; the padding brings
    // it to the full 168 bits, or 28 characters.
    b.Put(heading, 9).PadTo(168);
    return b.Armour();
}

TEST(AisBits, SixBitArmour) {
    EXPECT_EQ(AisSixBit('0'), 0);
    EXPECT_EQ(AisSixBit('W'), 39);
    EXPECT_EQ(AisSixBit('`'), 40);
    EXPECT_EQ(AisSixBit('w'), 63);
    EXPECT_TRUE(AisIsPayloadText("0W`w"));
    // The bad characters sit next to the two allowed ranges: "/" is 47, "X" and "_" are the ends
    // of the gap from 88 to 95, and "x" is 120. The NUL needs the count constructor, as a literal
    // would give an empty string.
    for (const std::string& bad :
         std::vector<std::string>{"X", "_", "x", " ", "/", "\x80", std::string(1, '\0')}) {
        EXPECT_FALSE(AisIsPayloadText(bad)) << static_cast<int>(bad[0]);
    }
    // "W" is 39 = 100111, written most significant bit first; at the array's
    // end the bits that do not fit are dropped, never written past it.
    AisBitArray bits{};
    EXPECT_EQ(AisAppendSixBits(bits, 0, 'W'), 6);
    EXPECT_EQ(std::vector<int>(bits.begin(), bits.begin() + 6),
              (std::vector<int>{1, 0, 0, 1, 1, 1}));
    // Only two of the six bits fit, but the returned position still counts all six: size - 2 + 6
    // is size + 4.
    EXPECT_EQ(AisAppendSixBits(bits, kAisBitArraySize - 2, 'w'), kAisBitArraySize + 4);
    EXPECT_EQ(bits[kAisBitArraySize - 1], 1);
}

TEST(AisBits, ReadersBeyondThePayloadReadZero) {
    // Left without values on purpose: the expansion has to clear the array itself, otherwise the
    // reads beyond the payload would not give 0.
    AisBitArray bits;
    AisExpandPayload("1w", bits);  // type 1, then six ones at bits 6-11
    EXPECT_EQ(AisReadBits(bits, 6, 6), 63u);
    EXPECT_EQ(AisReadBits(bits, 6, 6, true), 0u);
    EXPECT_EQ(AisReadBits(bits, 12, 32), 0u);
    EXPECT_EQ(AisReadBits(bits, 1990, 32), 0u);  // past the array's end
    EXPECT_EQ(AisReadSigned(bits, 6, 6), -1);
    EXPECT_EQ(AisReadText(bits, 12, 12), "  ");  // zeros are at signs: blanks
}

// Raw fields go in and the stored units come out. Speed and course are in tenths, so 1023 becomes
// 102.3 and a course of 100 becomes 10.0. The rate of turn is signed, so 129 reads as 129 - 256 =
// -127, but 128 stays 128. Positions divide by 600000. Negative ones are written as two's
// complement: 0x0FFFFFFF - 600000 + 1 is -600000 in 28 bits, or -1 degree. The last row asks for
// -200 and 100 degrees, and both become 0.0.
TEST(AisDecode, RawValueRules) {
    struct Case {
        const char* what;
        uint32_t rot, sog, lon, lat, cog, heading;
        int want_rot;
        float want_sog;
        double want_lon, want_lat;
        float want_heading;
    } cases[] = {
        {"sog not available", 0, 1023, 600000, 600000, 100, 10, 0, 102.3f, 1.0, 1.0, 10.0f},
        {"sog zero", 0, 0, 600000, 600000, 100, 10, 0, 0.0f, 1.0, 1.0, 10.0f},
        {"lon all ones", 127, 10, 0x0FFFFFFF, 600000, 100, 360, 127, 1.0f, -1.0 / 600000, 1.0,
         360.0f},
        {"lat 91", 129, 10, 600000, 54600000, 100, 361, -127, 1.0f, 1.0, 0.0, 511.0f},
        {"lon 181", 255, 10, 108600000, 600000, 100, 511, -1, 1.0f, 0.0, 1.0, 511.0f},
        {"rot not available", 128, 10, 600000, 600000, 100, 0, 128, 1.0f, 1.0, 1.0, 0.0f},
        {"south and west", 20, 10, 0x0FFFFFFF - 600000 + 1, 0x07FFFFFF - 600000 + 1, 100, 0, 20,
         1.0f, -1.0, -1.0, 0.0f},
        {"north pole and date line", 0, 10, 108000000, 54000000, 100, 0, 0, 1.0f, 180.0, 90.0,
         0.0f},
        {"off the globe", 0, 10, 0x0FFFFFFF - 120000000 + 1, 60000000, 100, 0, 0, 1.0f, 0.0, 0.0,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each row, so a value left by an earlier message cannot satisfy a
        // check.
        CTargets t;
        ASSERT_EQ(t.DecodeAisPayload(PositionReport(c.rot, c.sog, c.lon, c.lat, c.cog, c.heading)),
                  1);
        EXPECT_EQ(t.m_Mmsi, 211000001);
        EXPECT_EQ(t.m_Rot, c.want_rot);
        EXPECT_FLOAT_EQ(t.m_Sog, c.want_sog);
        EXPECT_DOUBLE_EQ(t.m_Lon, c.want_lon);
        EXPECT_DOUBLE_EQ(t.m_Lat, c.want_lat);
        EXPECT_EQ(t.m_Heading, c.want_heading);
        EXPECT_FLOAT_EQ(t.m_Cog, 10.0f);
    }
}

// The text is tested apart from decoding by setting m_Rot directly. The number shown follows the
// square of the value, (20 / 4.733)² being about 17.9, printed as 18; a value of 1 rounds to 0 but
// still shows its direction. 127 and -127 have texts without a number.
TEST(AisDecode, RateOfTurnTexts) {
    struct {
        int rot;
        const char* text;
    } cases[] = {{127, " >+> "},
                 {-127, " <+< "},
                 {128, "N/A"},
                 {-128, "N/A"},
                 {0, "Straight"},
                 {20, "|-> 18\xC2\xB0/min"},
                 {-20, "<-| 18\xC2\xB0/min"},
                 {1, "|-> 0\xC2\xB0/min"}};
    for (const auto& c : cases) {
        CTargets t;
        t.m_Rot = c.rot;
        EXPECT_EQ(t.GetRateOfTurnText(), c.text) << c.rot;
    }
}

// Message 9 gives speed in whole knots, so 150 stays 150.0, yet 1023 is expected as 102.3.
// Altitude 4095 becomes 0 while 4094 is kept. The course is rounded to whole degrees: 3595 is
// 359.5 and gives 360.
TEST(AisDecode, SarAircraftKnotsAltitudeAndCourse) {
    struct {
        uint32_t alt, sog, cog;
        int wantAlt;
        float want_sog, want_cog;
    } cases[] = {{303, 150, 3590, 303, 150.0f, 359.0f},
                 {4095, 1023, 3595, 0, 102.3f, 360.0f},
                 {4094, 0, 3600, 4094, 0.0f, 360.0f}};
    for (const auto& c : cases) {
        AisPayloadWriter b = Head(9, 111232511);
        b.Put(c.alt, 12).Put(c.sog, 10).Put(0, 1).Put(600000, 28).Put(600000, 27).Put(c.cog, 12);
        // Six bits and eight bits lie between the course and the DTE flag, which puts the flag at
        // standard bit 142.
        b.Put(0, 6).Put(0, 8).Put(1, 1).PadTo(168);
        CTargets t;
        ASSERT_EQ(t.DecodeAisPayload(b.Armour()), 9);
        EXPECT_EQ(t.m_ClassLetter, 'S');
        EXPECT_EQ(t.m_Altitude, c.wantAlt);
        EXPECT_FLOAT_EQ(t.m_Sog, c.want_sog);
        EXPECT_FLOAT_EQ(t.m_Cog, c.want_cog);
        EXPECT_EQ(t.m_DteReady, 0);  // DTE bit 1: not ready
    }
}

// Name and call sign lose their fill characters in pairs, so an odd number leaves one blank:
// "PD1234" in 7 characters keeps one. The destination keeps its full 20 characters.
TEST(AisDecode, StaticDataNameEtaAndDte) {
    AisPayloadWriter b = Head(5, 244000001);
    b.Put(0, 2).Put(9134270, 30).PutText("PD1234", 7).PutText("ABC", 20).Put(36, 8);
    b.Put(10, 9).Put(2, 9).Put(3, 6).Put(1, 6).Put(1, 4);
    // The arrival time is sent as month, day, hour, minute but shown with the day first: 5, 15,
    // 14, 30 gives "15-05, 14:30". The draught is in tenths, and the final 0 is the DTE flag,
    // whose sense is turned round in m_DteReady.
    b.Put(5, 4).Put(15, 5).Put(14, 5).Put(30, 6).Put(25, 8).PutText("IJMUIDEN", 20).Put(0, 1);
    b.PadTo(424);
    CTargets t;
    // 424 bits need 71 characters, which hold 426, so the last argument passes 2 fill bits.
    ASSERT_EQ(t.DecodeAisPayload(b.Armour(), 0, 2), 5);
    EXPECT_EQ(t.m_Name, "ABC ");  // 17 fill characters leave one blank
    EXPECT_EQ(t.m_CallSign, "PD1234 ");
    EXPECT_EQ(t.m_Destination, "IJMUIDEN            ");
    EXPECT_EQ(t.m_Eta, "15-05, 14:30");
    EXPECT_EQ(t.m_Imo, 9134270);
    EXPECT_EQ(t.m_ShipType, 36);
    EXPECT_EQ(t.m_DimBow, 10);
    EXPECT_EQ(t.m_DimStern, 2);
    EXPECT_EQ(t.m_DimPort, 3);
    EXPECT_EQ(t.m_DimStarboard, 1);
    EXPECT_FLOAT_EQ(t.m_Draught, 2.5f);
    EXPECT_EQ(t.m_DteReady, 1);
    EXPECT_EQ(t.m_StaticReceived, 1);

    AisPayloadWriter unavailable = Head(5, 244000002);
    unavailable.Put(0, 2).Put(0, 30).PutText("", 7).PutText("", 20).Put(0, 8).Put(0, 30).Put(0, 4);
    // Hour 24 and minute 60 are the standard's values for "not available"; the text is expected to
    // show them unchanged.
    unavailable.Put(0, 4).Put(0, 5).Put(24, 5).Put(60, 6).PadTo(424);
    CTargets u;
    ASSERT_EQ(u.DecodeAisPayload(unavailable.Armour(), 0, 2), 5);
    EXPECT_EQ(u.m_Eta, "00-00, 24:60");
    EXPECT_EQ(u.m_Name, "");  // twenty fill characters vanish in pairs
}

// A base station's clock text is expected in m_Name. One field out of range is enough for "N/A":
// hour 24 with minute and second at 0, year 0, or month 13.
TEST(AisDecode, BaseStationTime) {
    struct {
        uint32_t year, month, day, hour, minute, second;
        const char* name;
    } cases[] = {{2007, 5, 14, 19, 57, 39, "UTC: 14 May, 2007  19:57.39"},
                 {2012, 6, 1, 24, 60, 60, "N/A"},
                 {2012, 6, 1, 24, 0, 0, "N/A"},
                 {0, 6, 1, 12, 0, 0, "N/A"},
                 {2012, 13, 1, 12, 0, 0, "N/A"}};
    for (const auto& c : cases) {
        AisPayloadWriter b = Head(4, 3669702);
        b.Put(c.year, 14).Put(c.month, 4).Put(c.day, 5).Put(c.hour, 5).Put(c.minute, 6);
        b.Put(c.second, 6).Put(1, 1).Put(600000, 28).Put(600000, 27).Put(7, 4).PadTo(168);
        CTargets t;
        ASSERT_EQ(t.DecodeAisPayload(b.Armour()), 4);
        EXPECT_EQ(t.m_Name, c.name);
        EXPECT_EQ(t.m_ClassLetter, 'P');
        EXPECT_EQ(t.m_Epfd, 7);
    }
}

// The flag is passed on as 0 or 1 for aid types 0 and 20. For type 5 the result is -1 even with
// the bit set, and the same holds for second 61, which is no time of day.
TEST(AisDecode, AidToNavigationOffPosition) {
    struct {
        uint32_t aidType, second, off;
        int want;
    } cases[] = {{5, 30, 1, -1}, {20, 30, 1, 1}, {20, 30, 0, 0}, {20, 61, 1, -1}, {0, 10, 1, 1}};
    for (const auto& c : cases) {
        AisPayloadWriter b = Head(21, 992000001);
        b.Put(c.aidType, 5).PutText("BUOY", 20).Put(0, 1).Put(600000, 28).Put(600000, 27);
        b.Put(0, 30).Put(1, 4).Put(c.second, 6).Put(c.off, 1).PadTo(272);
        CTargets t;
        ASSERT_EQ(t.DecodeAisPayload(b.Armour()), 21);
        EXPECT_EQ(t.m_OffPosition, c.want) << c.aidType << " " << c.second;
        EXPECT_EQ(t.m_AidType, static_cast<int>(c.aidType));
        // The message built above carries neither course nor heading, so both must come out as
        // this fixed value.
        EXPECT_EQ(t.m_Cog, 225.0f);
        EXPECT_EQ(t.m_Heading, 225.0f);
    }
}

// Message 24 arrives in two halves, told apart by the two bits after the MMSI: 0 carries the name,
// 1 the ship type, call sign and dimensions. A vessel's full record exists only after the merge.
TEST(AisDecode, MessageTwentyFourParts) {
    AisPayloadWriter a = Head(24, 271041815);
    a.Put(0, 2).PutText("PROGUY", 20);
    CTargets partA;
    // 38 + 2 + 120 bits make 160, sent as 27 characters or 162 bits, so 2 fill bits are passed.
    ASSERT_EQ(partA.DecodeAisPayload(a.Armour(), 0, 2), 24);
    EXPECT_EQ(partA.m_Name, "PROGUY");

    AisPayloadWriter b = Head(24, 271041815);
    b.Put(1, 2).Put(60, 8).PutText("1D00014", 7).PutText("TC6163", 7).Put(0, 9).Put(15, 9);
    b.Put(0, 6).Put(5, 6).PadTo(168);
    CTargets partB;
    ASSERT_EQ(partB.DecodeAisPayload(b.Armour()), 24);
    // Part B has no name, and this mark stands in its place. The merge below must not let it
    // replace a real name.
    EXPECT_EQ(partB.m_Name, "{");
    EXPECT_EQ(partB.m_CallSign, "TC6163 ");
    EXPECT_EQ(partB.m_ShipType, 60);
    EXPECT_EQ(partB.m_DimStern, 15);
    EXPECT_EQ(partB.m_DimStarboard, 5);

    // The ship type has to come over from part B while the name already held by part A stays.
    partA.MergeStaticData(partB);
    EXPECT_EQ(partA.m_Name, "PROGUY");
    EXPECT_EQ(partA.m_ShipType, 60);
}

// Some transponders send message 5 as 70 characters (420 bits): the
// vessel still gets its name, call sign, type and size; the missing bits
// read as 0 (a blank at the end of the destination, DTE ready).
TEST(AisDecode, StaticDataOf420Bits) {
    AisPayloadWriter b = Head(5, 244000003);
    b.Put(0, 2).Put(9134270, 30).PutText("PD1234", 7).PutText("SEA FOX", 20).Put(36, 8);
    b.Put(10, 9).Put(2, 9).Put(3, 6).Put(1, 6).Put(1, 4);
    b.Put(5, 4).Put(15, 5).Put(14, 5).Put(30, 6).Put(25, 8).PutText("ROTTERDAM", 20);
    // The destination ends at bit 421 and the DTE flag is bit 422. Cutting at 70 * 6 = 420 bits
    // removes two bits of the last destination character and the flag.
    const std::string payload = b.Armour().substr(0, 70);
    CTargets t;
    ASSERT_EQ(t.DecodeAisPayload(payload, 0, 0), 5);
    EXPECT_EQ(t.m_Mmsi, 244000003);
    EXPECT_EQ(t.m_Name, "SEA FOX ");
    EXPECT_EQ(t.m_CallSign, "PD1234 ");
    EXPECT_EQ(t.m_ShipType, 36);
    EXPECT_EQ(t.m_DimBow, 10);
    EXPECT_EQ(t.m_DimStarboard, 1);
    EXPECT_EQ(t.m_Destination, "ROTTERDAM           ");
    EXPECT_EQ(t.m_DteReady, 1);
}

// The result is the message type on success, 0 for a payload that is refused or not handled, and
// 999 for a known type that updates nothing. The lengths lie close to the limits: 138 bits hold a
// position report, but with 4 fill bits only 134 count, fewer than the 137 needed. Static data
// passes with 420 bits and not with 414. Part B of message 24 ends its dimensions at bit 161, so
// 150 bits cut them.
TEST(AisDecode, ResultCodes) {
    struct {
        const char* what;
        std::string payload;
        int fill;
        int want;
    } cases[] = {
        {"type 6 carries no update", Head(6, 1).PadTo(88).Armour(), 0, 999},
        {"type 8 carries no update", Head(8, 2).PadTo(56).Armour(), 0, 999},
        {"type 7 not handled", Head(7, 3).PadTo(72).Armour(), 0, 0},
        {"type 63 not handled", Head(63, 3).PadTo(168).Armour(), 0, 0},
        {"type 0 not handled", Head(0, 3).PadTo(168).Armour(), 0, 0},
        {"truncated position report", Head(1, 4).PadTo(132).Armour(), 0, 0},
        {"fill bits cut the heading", Head(1, 4).PadTo(138).Armour(), 4, 0},
        {"shortest position report", Head(1, 4).PadTo(138).Armour(), 0, 1},
        {"truncated static data", Head(5, 5).PadTo(400).Armour(), 0, 0},
        {"static data four bits short, as some transponders send", Head(5, 5).PadTo(420).Armour(),
         0, 5},
        {"static data cut inside its destination", Head(5, 5).PadTo(414).Armour(), 0, 0},
        {"24 part B needs its dimensions", Head(24, 6).Put(1, 2).PadTo(150).Armour(), 0, 0},
        {"outside the armour", "1" + std::string(27, 'x'), 0, 0},
        {"empty", "", 0, 0},
    };
    for (const auto& c : cases) {
        CTargets t;
        EXPECT_EQ(t.DecodeAisPayload(c.payload, 0, c.fill), c.want) << c.what;
    }
}

TEST(AisDecode, OverLongPayloadUsesItsFirst333Characters) {
    std::string payload = PositionReport(0, 65, 600000, 600000, 900, 90);
    // The report fills 28 characters; the rest up to 400 are all ones, so a field read from the
    // wrong place would show a visibly wrong value.
    payload.append(400 - payload.size(), 'w');
    CTargets t;
    ASSERT_EQ(t.DecodeAisPayload(payload), 1);
    EXPECT_FLOAT_EQ(t.m_Sog, 6.5f);
    EXPECT_EQ(t.m_Heading, 90.0f);
}

// With 1 as second argument the ship type text gets a line break and a detail line; the break
// stays even when there is no detail, as for 70. Numbers outside a table, such as -1 and 16 for
// the navigation status, must give the fallback text.
TEST(AisTexts, Tables) {
    EXPECT_EQ(CTargets::GetShipTypeText(36, 1), "Vessel\r\nSailing");
    EXPECT_EQ(CTargets::GetShipTypeText(37, 0), "Vessel");
    EXPECT_EQ(CTargets::GetShipTypeText(52, 1), "Special craft\r\nTug");
    EXPECT_EQ(CTargets::GetShipTypeText(81, 1), "Tanker\r\nCat A: DG,HS,MP,IMO hazard/Pollutant");
    EXPECT_EQ(CTargets::GetShipTypeText(70, 1), "Cargo Ship\r\n");
    EXPECT_EQ(CTargets::GetShipTypeText(15, 1), "N/A\r\n(reserved)");
    EXPECT_EQ(CTargets::GetShipTypeText(0, 1), "Ship Type Unknown\r\n");
    EXPECT_EQ(CTargets::GetShipTypeText(105, 0), "Ship Type Unknown");
    EXPECT_EQ(CTargets::GetShipTypeText(-1, 1), "Ship Type Unknown\r\nShip cargo unknown");
    EXPECT_EQ(CTargets::GetNavStatusText(8), "Sailing");
    EXPECT_EQ(CTargets::GetNavStatusText(15), "Default (not defined)");
    EXPECT_EQ(CTargets::GetNavStatusText(-1), "???");
    EXPECT_EQ(CTargets::GetNavStatusText(16), "???");
    EXPECT_EQ(CTargets::GetEpfdText(7), "Surveyed");
    EXPECT_EQ(CTargets::GetEpfdText(12), "Not Used");
    EXPECT_EQ(CTargets::GetEpfdText(16), "DSC");
    EXPECT_EQ(CTargets::GetEpfdText(17), "Manual");
    EXPECT_EQ(CTargets::GetEpfdText(18), "error");
    EXPECT_EQ(CTargets::GetAccuracyText(-2), "estimate");
    EXPECT_EQ(CTargets::GetAccuracyText(1), "high (<10m)");
    EXPECT_EQ(CTargets::GetAccuracyText(2), "unknown");
}

TEST(AisDecode, RandomPayloadsGiveSaneRecords) {
    // The fixed seed repeats the same payloads on each run, so a failure can be reproduced.
    std::mt19937 rng(99);
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 0 to 399 and so include empty payloads and some longer than the decoder
        // reads.
        std::string payload(rng() % 400, '0');
        for (char& c : payload) {
            const int v = static_cast<int>(rng() % 64);
            // The reverse of AisSixBit: 0 to 39 map to characters 48 to 87, and 40 to 63 to 96 to
            // 119. The payloads thus pass the armour check and reach the field decoding.
            c = static_cast<char>(v < 40 ? v + 48 : v + 56);
        }
        CTargets t;
        const int fill = static_cast<int>(rng() % 6);
        const int result = t.DecodeAisPayload(payload, 0, fill);
        // An empty payload has no type character, so it must be left before payload[0] is read
        // below.
        if (payload.empty()) {
            EXPECT_EQ(result, 0);
            continue;
        }
        const int type = AisSixBit(payload[0]);
        ASSERT_TRUE(result == 0 || result == 999 || result == type) << payload;
        // These bounds must hold for refused payloads too, since the record is checked whatever
        // the result was.
        ASSERT_LE(std::fabs(t.m_Lat), 90.0) << payload;
        ASSERT_LE(std::fabs(t.m_Lon), 180.0) << payload;
        ASSERT_LE(t.m_Name.size(), 40u) << payload;
        ASSERT_LE(t.m_CallSign.size(), 20u) << payload;
        ASSERT_LE(t.m_Destination.size(), 20u) << payload;
        ASSERT_TRUE(t.m_Heading == 511.0f || (t.m_Heading >= 0.0f && t.m_Heading <= 360.0f));
        // 128 is the one value allowed outside the signed range, as the mark for "not available";
        // -128 must not appear.
        ASSERT_TRUE(t.m_Rot == 128 || (t.m_Rot >= -127 && t.m_Rot <= 127));
    }
}

}  // namespace
