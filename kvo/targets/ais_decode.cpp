// AIS message decoding: the armoured six-bit payload of one complete message
// (ITU-R M.1371 layouts, carried in AIVDM/AIVDO sentences) into the fields of
// a target record.
#include <cstdio>

#include "kvo/res/string_table.h"
#include "kvo/targets/ais_bits.h"
#include "kvo/targets/targets.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNA = 36115,
};

// The decoder's results: 0 the type is not handled (or the payload is too
// short for it), 1 the record was filled, 999 a message that carries no
// target update.
constexpr int kNotHandled = 0;
constexpr int kFilled = 1;
constexpr int kNoTargetUpdate = 999;

// SOG: 10 bits of 0.1 kn; raw 1023 gives 102.3, the "not available" value.
float ReadSog(const AisBitArray& bits, int stdBit) {
    return static_cast<float>(AisReadBits(bits, stdBit, 10)) * 0.1f;
}
float ReadCog(const AisBitArray& bits, int stdBit) {
    return static_cast<float>(AisReadBits(bits, stdBit, 12)) * 0.1f;
}
// The station reports its data terminal ready when the DTE bit is 0.
int32_t ReadDte(const AisBitArray& bits, int stdBit) {
    return AisReadBits(bits, stdBit, 1) == 0 ? 1 : 0;
}
int32_t ReadUnsigned(const AisBitArray& bits, int stdBit, int length) {
    return static_cast<int32_t>(AisReadBits(bits, stdBit, length));
}

// Fill characters read as blanks; deleting every pair of blanks left to
// right removes them (an odd number leaves one blank behind).
std::string RemoveBlankPairs(std::string text) {
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at)) {
        text.erase(at, 2);
    }
    return text;
}

std::string ReadName(const AisBitArray& bits, int stdBit, int length) {
    return RemoveBlankPairs(AisReadText(bits, stdBit, length));
}

void ReadPosition(CTargets& t, const AisBitArray& bits, int lonBit, int latBit) {
    t.m_Lon = AisReadLongitude(bits, lonBit);
    t.m_Lat = AisReadLatitude(bits, latBit);
}

// The string table's short month names, January first.
constexpr int kShortMonthIds[12] = {35300, 35302, 35304, 35306, 35308, 35309,
                                    35311, 35313, 35315, 35317, 35319, 35321};

// Base-station UTC (types 4 and 11) shown in place of a name.
std::string BaseStationTimeText(const AisBitArray& bits) {
    const int year = ReadUnsigned(bits, 38, 14);
    const int month = ReadUnsigned(bits, 52, 4);
    const int day = ReadUnsigned(bits, 56, 5);
    const int hour = ReadUnsigned(bits, 61, 5);
    const int minute = ReadUnsigned(bits, 66, 6);
    const int second = ReadUnsigned(bits, 72, 6);
    // Months 13 to 15 have no name: such a time is no time either.
    if (year == 0 || month == 0 || month > 12 || day == 0 || hour == 24 || minute == 60 ||
        second == 60) {
        return ResString(kNA);
    }
    char text[64];
    std::snprintf(text, sizeof text, "UTC: %02i %s, %04i  %02i:%02i.%02i", day,
                  ResString(kShortMonthIds[month - 1]).c_str(), year, hour, minute, second);
    return text;
}

// ---- one handler per message layout ------------------------------------

int DecodePositionReportA(CTargets& t, const AisBitArray& bits) {  // 1, 2, 3
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    t.m_NavStatus = ReadUnsigned(bits, 38, 4);
    t.ReadRateOfTurn(bits, 42);
    t.m_Sog = ReadSog(bits, 50);
    t.m_Accuracy = ReadUnsigned(bits, 60, 1);
    ReadPosition(t, bits, 61, 89);
    t.m_Cog = ReadCog(bits, 116);
    t.m_Heading = static_cast<float>(AisReadHeading(bits, 128));
    t.m_KinematicsGiven = 1;
    return kFilled;
}

int DecodeBaseStation(CTargets& t, const AisBitArray& bits) {  // 4, 11
    t.m_ClassLetter = 'P';
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    t.m_Name = BaseStationTimeText(bits);
    t.m_StaticReceived = 1;
    ReadPosition(t, bits, 79, 107);
    t.m_Epfd = ReadUnsigned(bits, 134, 4);
    return kFilled;
}

int DecodeStaticAndVoyage(CTargets& t, const AisBitArray& bits) {  // 5
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    t.m_Imo = ReadUnsigned(bits, 40, 30);
    t.m_CallSign = AisReadText(bits, 70, 42);
    t.m_Name = ReadName(bits, 112, 120);
    t.m_StaticReceived = 1;
    t.m_ShipType = ReadUnsigned(bits, 232, 8);
    t.ReadDimensions(bits, 240);
    t.m_Epfd = ReadUnsigned(bits, 270, 4);
    t.m_Draught = static_cast<float>(AisReadBits(bits, 294, 8)) * 0.1f;
    t.m_Eta = t.ReadEtaText(bits, 274);
    t.m_Destination = AisReadText(bits, 302, 120);
    t.m_DteReady = ReadDte(bits, 422);
    return kFilled;
}

int DecodeAddressedBinary(CTargets&, const AisBitArray&) {
    return kNoTargetUpdate;
}  // 6

int DecodeBroadcastBinary(CTargets& t, const AisBitArray& bits) {  // 8
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    return kNoTargetUpdate;
}

int DecodeSarAircraft(CTargets& t, const AisBitArray& bits) {  // 9
    t.m_ClassLetter = 'S';
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    const int32_t altitude = ReadUnsigned(bits, 38, 12);
    t.m_Altitude = altitude >= 4095 ? 0 : altitude;
    // Aircraft report whole knots; 1023 is "not available".
    const uint32_t sog = AisReadBits(bits, 50, 10);
    t.m_Sog = sog == 1023 ? kAisSogNotAvailable : static_cast<float>(sog);
    t.m_Accuracy = ReadUnsigned(bits, 60, 1);
    ReadPosition(t, bits, 61, 89);
    const float cog = ReadCog(bits, 116);
    t.m_Cog = cog > 359.0f ? kAisCogNotAvailable : cog;
    t.m_DteReady = ReadDte(bits, 142);
    t.m_KinematicsGiven = 1;
    return kFilled;
}

void DecodeClassBPosition(CTargets& t, const AisBitArray& bits) {
    t.m_ClassLetter = 'B';
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    t.m_Sog = ReadSog(bits, 46);
    t.m_Accuracy = ReadUnsigned(bits, 56, 1);
    ReadPosition(t, bits, 57, 85);
    t.m_Cog = ReadCog(bits, 112);
    t.m_Heading = static_cast<float>(AisReadHeading(bits, 124));
    t.m_KinematicsGiven = 1;
}

int DecodeClassBReport(CTargets& t, const AisBitArray& bits) {  // 18
    DecodeClassBPosition(t, bits);
    return kFilled;
}

int DecodeClassBExtended(CTargets& t, const AisBitArray& bits) {  // 19
    DecodeClassBPosition(t, bits);
    t.m_Name = ReadName(bits, 143, 120);
    t.m_StaticReceived = 1;
    t.m_ShipType = ReadUnsigned(bits, 263, 8);
    t.ReadDimensions(bits, 271);
    t.m_Epfd = ReadUnsigned(bits, 301, 4);
    t.m_DteReady = ReadDte(bits, 306);
    return kFilled;
}

int DecodeAidToNavigation(CTargets& t, const AisBitArray& bits) {  // 21
    t.m_ClassLetter = 'N';
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    t.m_AidType = ReadUnsigned(bits, 38, 5);
    t.m_Name = ReadName(bits, 43, 120);
    t.m_StaticReceived = 1;
    t.m_Accuracy = ReadUnsigned(bits, 163, 1);
    ReadPosition(t, bits, 164, 192);
    t.ReadDimensions(bits, 219);
    t.m_Epfd = ReadUnsigned(bits, 249, 4);
    t.m_OffPosition = ReadUnsigned(bits, 259, 1);
    // The indicator means nothing without a valid time stamp, nor for fixed
    // aids (types 1 to 15).
    const int32_t timeStamp = ReadUnsigned(bits, 253, 6);
    if (timeStamp > 59 || (t.m_AidType >= 1 && t.m_AidType <= 15)) t.m_OffPosition = -1;
    t.m_Cog = 225.0f;
    t.m_Heading = 225.0f;
    return kFilled;
}

int DecodeStaticDataReport(CTargets& t, const AisBitArray& bits) {  // 24
    t.m_ClassLetter = 'B';
    t.m_Mmsi = ReadUnsigned(bits, 8, 30);
    switch (AisReadBits(bits, 38, 2)) {
        case 0:
            t.m_Name = ReadName(bits, 40, 120);
            t.m_StaticReceived = 1;
            break;
        case 1:
            t.m_ShipType = ReadUnsigned(bits, 40, 8);
            t.m_CallSign = AisReadText(bits, 90, 42);
            t.ReadDimensions(bits, 132);
            t.m_Name = "{";  // merging keeps the name of part A
            t.m_StaticReceived = 1;
            break;
        default:
            break;
    }
    return kFilled;
}

using MessageDecoder = int (*)(CTargets&, const AisBitArray&);

struct MessageLayout {
    int type;
    // The fewest bits of a payload that holds every field the handler
    // reads; a shorter (truncated) payload is rejected rather than read as
    // zeros into a bogus MMSI or position. Message 5 is the exception: many
    // transponders send it as 70 characters (420 of its 424 bits), so it
    // needs its destination but not the last characters' bits and the DTE
    // flag, which read as 0.
    int min_bits;
    MessageDecoder decode;
};

constexpr MessageLayout kLayouts[] = {
    {1, 137, DecodePositionReportA},   {2, 137, DecodePositionReportA},
    {3, 137, DecodePositionReportA},   {4, 138, DecodeBaseStation},
    {5, 420, DecodeStaticAndVoyage},   {6, 38, DecodeAddressedBinary},
    {8, 38, DecodeBroadcastBinary},    {9, 143, DecodeSarAircraft},
    {11, 138, DecodeBaseStation},      {18, 133, DecodeClassBReport},
    {19, 307, DecodeClassBExtended},   {21, 260, DecodeAidToNavigation},
    {24, 160, DecodeStaticDataReport},
};

const MessageLayout* FindLayout(int type) {
    for (const MessageLayout& layout : kLayouts) {
        if (layout.type == type) return &layout;
    }
    return nullptr;
}

}  // namespace

bool AisIsDecodedType(int type) {
    return FindLayout(type) != nullptr;
}

int CTargets::DecodeAisMessage(int type, const AisBitArray& bits) {
    const MessageLayout* layout = FindLayout(type);
    return layout ? layout->decode(*this, bits) : kNotHandled;
}

int CTargets::DecodeAisPayload(std::string_view payload, int type, int fill_bits) {
    if (payload.empty() || !AisIsPayloadText(payload)) return 0;
    if (payload.size() > static_cast<size_t>(kAisMaxPayloadChars)) {
        payload = payload.substr(0, kAisMaxPayloadChars);
        fill_bits = 0;  // the cut removed the padded end
    }
    if (type == 0) type = AisSixBit(payload[0]);

    const MessageLayout* layout = FindLayout(type);
    if (!layout) return 0;
    AisBitArray bits;
    AisExpandPayload(payload, bits);
    const int bitCount = static_cast<int>(payload.size()) * 6 - fill_bits;
    int min_bits = layout->min_bits;
    if (type == 24 && AisReadBits(bits, 38, 2) == 1) min_bits = 162;  // part B ends later
    if (bitCount < min_bits) return 0;

    const int result = DecodeAisMessage(type, bits);
    if (result >= 900) return 999;
    if (result == 0) return 0;
    return type;
}

void CTargets::ReadDimensions(const AisBitArray& bits, int stdBit) {
    m_DimBow = ReadUnsigned(bits, stdBit, 9);
    m_DimStern = ReadUnsigned(bits, stdBit + 9, 9);
    m_DimPort = ReadUnsigned(bits, stdBit + 18, 6);
    m_DimStarboard = ReadUnsigned(bits, stdBit + 24, 6);
}

std::string CTargets::ReadEtaText(const AisBitArray& bits, int stdBit) const {
    const int month = ReadUnsigned(bits, stdBit, 4);
    const int day = ReadUnsigned(bits, stdBit + 4, 5);
    const int hour = ReadUnsigned(bits, stdBit + 9, 5);
    const int minute = ReadUnsigned(bits, stdBit + 14, 6);
    char text[32];
    std::snprintf(text, sizeof text, "%02i-%02i, %02i:%02i", day, month, hour, minute);
    return text;
}

void CTargets::ReadRateOfTurn(const AisBitArray& bits, int stdBit) {
    const uint32_t raw = AisReadBits(bits, stdBit, 8);
    m_Rot = raw == 128 ? kRotNotAvailable : AisReadSigned(bits, stdBit, 8);
}
