#pragma once
// One target around own ship, whatever its source: AIS stations of every
// class, radar and ARPA targets, DSC positions, manual targets and targets
// received from other installations or the position-sharing service.
//
// The ship-state hub owns every target in its m_TargetList. A record is also
// used as a short-lived update record: the intake decodes one message (or one
// radar sentence) into a fresh record and either hands it to the list (a new
// identity) or merges it into the known target with AddHistoryPoint and
// MergeStaticData and deletes it. A field left at its constructor default in
// an update record means the message did not carry it.
//
// UI thread only. Times are seconds since 1970 UTC.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/largeheap/large_page_heap.h"

// Source kinds, the values of CTargets::m_Kind (0: not yet given a kind).
enum TargetKind : int32_t {
    kTargetKindNone = 0,
    kTargetKindAis = 1,
    kTargetKindArpa = 2,
    kTargetKindRadar = 3,
    kTargetKindManual = 4,
    kTargetKindRemote = 5,
    kTargetKindGpsGate = 6,
    kTargetKindDsc = 7,
};

// "Not available" markers of target values.
inline constexpr float kAisSogNotAvailable = 102.3f;   // raw 1023 x 0.1
inline constexpr float kSogNotAvailable = -99999.0f;   // non-AIS sources
inline constexpr float kAisCogNotAvailable = 360.0f;   // raw 3600 x 0.1
inline constexpr float kHeadingNotAvailable = 511.0f;  // raw 511
inline constexpr int32_t kRotNotAvailable = 128;       // raw -128 (0x80)
inline constexpr double kAisLatNotAvailable = 91.0;    // degrees
inline constexpr double kAisLonNotAvailable = 181.0;   // degrees

// True for the SOG values that mean "speed not known" (AIS 102.3 and the
// other sources' -99999). Compared with a tolerance because the AIS value is
// the float product raw x 0.1.
bool IsSogNotAvailable(float sog);
// True for a COG that is not a course (a course lies in [0, 360)): the AIS
// 360 marker, the raw values above it a damaged message can carry, 511 (the
// heading marker some sources use) and the other sources' -99999.
bool IsCogNotAvailable(float cog);

// The ETA of a record that has received none.
inline constexpr const char* kEtaNotReceived = "???";

// Identities of the radar pseudo-targets (range markers) and the base of
// radar-tracked (ARPA) target numbers.
inline constexpr int32_t kRadarMarker1Mmsi = 999999981;
inline constexpr int32_t kRadarMarker2Mmsi = 999999982;
inline constexpr int32_t kArpaMmsiBase = 999999900;

// A colour as the drawing code keeps it: 0x00BBGGRR.
constexpr uint32_t TargetRgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

// One history point of a target's track.
struct CTargetPoint {
    int64_t m_Time = 0;  // seconds since 1970 UTC
    double m_Lat = 0.0;  // degrees, north positive
    double m_Lon = 0.0;  // degrees, east positive
    float m_Sog = 0.0f;  // knots
    float m_Cog = 0.0f;  // degrees true
    float m_Heading = kHeadingNotAvailable;
    float m_Rot = static_cast<float>(kRotNotAvailable);
};

// A target's positions, oldest first. The target layer's pass reads the
// newest of thousands a second: they come from the large-page heap.
using TargetHistory = std::vector<CTargetPoint, kvo::largeheap::Allocator<CTargetPoint>>;

// Rectangle of the drawn symbol in the chart view's logical coordinates.
struct TargetRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// What the last normal drawing pass drew, so that an erase pass (an XOR
// drawing of the same figure) can remove exactly that.
struct TargetDrawnState {
    double m_Lat = 0.0;
    double m_Lon = 0.0;
    float m_Cog = 0.0f;
    float m_Heading = 0.0f;
    float m_Rot = static_cast<float>(kRotNotAvailable);
    float m_Sog = 0.0f;
    uint32_t m_Colour = TargetRgb(100, 100, 100);
    int32_t m_Selected = 0;
    int32_t m_StaticReceived = 0;
    double m_OwnCpaLat = 0.0;  // own ship at CPA
    double m_OwnCpaLon = 0.0;
    double m_TargetCpaLat = 0.0;  // target at CPA
    double m_TargetCpaLon = 0.0;
};

// Length of the AIS decoder's bit array: one byte per bit, 0 or 1. The first
// payload character (the message type) is not expanded into it, so at most
// 332 further characters (1992 bits) fit.
inline constexpr int kAisBitArraySize = 2000;
// The longest payload the decoder reads: the type character and 332 more.
inline constexpr int kAisMaxPayloadChars = 333;
using AisBitArray = std::array<uint8_t, kAisBitArraySize>;

namespace kvo::raster {
class DC;
}
namespace kvo::targetdraw {
struct DrawnPicture;
struct ComposedPicture;
}  // namespace kvo::targetdraw

class CTargets {
  public:
    CTargets();
    virtual ~CTargets();
    // Targets move between owners only as pointers.
    CTargets(const CTargets&) = delete;
    CTargets& operator=(const CTargets&) = delete;

    // The default text of name, call sign and destination: "{not received}".
    static std::string NotReceivedText();

    // --- history and merging -------------------------------------------------
    // Appends a point from the update record; -1 when the update repeats the
    // newest point (same position, COG and SOG), else the new point count.
    int AddHistoryPoint(const CTargets& update);
    // Copies the static and voyage fields that the update carries.
    void MergeStaticData(const CTargets& update);
    // Deletes points older than `oldestTime`; the newest point always stays.
    void PruneHistory(int64_t oldestTime);
    int64_t GetLastPointTime() const;
    int64_t GetAgeSeconds() const;
    int GetHistoryCount() const { return static_cast<int>(m_History.size()); }

    std::string GetSourceText() const;
    // The MMSI as exactly nine digits with leading zeros.
    std::string GetMmsiText() const;
    // One tab-separated line of the AIS data log, ending with "\n".
    std::string GetAisLogLine() const;

    // --- AIS decoding ----------------------------------------------------------
    // Decodes one complete armoured payload into this record. `type` 0 takes
    // the type from the first character; `fill_bits` (0 to 5, from the last
    // sentence) tells the payload's true length in bits. At most the first
    // kAisMaxPayloadChars characters are read. Result: the message type; 0
    // when the type is not decoded or the payload is unusable (characters
    // outside the armour, too short for the message's fields); 999 for a
    // message that carries no target update.
    int DecodeAisPayload(std::string_view payload, int type = 0, int fill_bits = 0);
    // Fills the record from the expanded bits; 0 not handled, 1 filled,
    // 999 no target update.
    int DecodeAisMessage(int type, const AisBitArray& bits);
    // Readers at standard ITU-R M.1371 bit positions (bit 0 = first bit of
    // the message type).
    void ReadDimensions(const AisBitArray& bits, int stdBit);
    std::string ReadEtaText(const AisBitArray& bits, int stdBit) const;
    void ReadRateOfTurn(const AisBitArray& bits, int stdBit);

    // --- texts ---------------------------------------------------------------
    static std::string GetShipTypeText(int code, int withSecondLine);
    static std::string GetNavStatusText(int status);
    static std::string GetEpfdText(int code);
    static std::string GetAccuracyText(int accuracy);
    std::string GetRateOfTurnText() const;

    // --- closest point of approach -------------------------------------------
    // Relative motion on a flat plane around own ship. Own SOG in knots, COG
    // degrees true. Returns TCPA in minutes (-1 when undefined) and stores
    // m_Tcpa, m_Dcpa, m_CpaRun, m_CpaLat, m_CpaLon.
    double ComputeCpa(double ownLat, double ownLon, float own_cog, float own_sog, double& cpaLat,
                      double& cpaLon, double& cpaRun, double& dcpa);
    // Grades the stored CPA against the user's safe time (minutes) and safe
    // distance (Nm); `colour` receives the grade's colour.
    std::string GetRiskText(uint32_t& colour, double safeMinutes, double safeNm) const;
    // The hover text: name, MMSI, SOG, COG, destination and, outside
    // base-station mode, the collision risk and the CPA in the user's units.
    // Computes the CPA (the stored results change).
    std::string GetInfoText(double ownLat, double ownLon, float own_cog, float own_sog,
                            double safeMinutes, double safeNm);

    // --- drawing on the chart (target_draw.cpp) -------------------------------
    // Draws the target in the chart view's dc (its y-up mapping): the
    // normal pass (erase 0) draws the present state and keeps it; the
    // erase pass (1) draws what the last normal pass drew, which removes it
    // under the XOR pen. `showTrack` draws the history first (normal pass);
    // `inactive_minutes` 0 switches the inactive colour off; `dangerous` and
    // `flash` (the view's flash phase, 0 or 1) pick the danger colours;
    // `show_cpa` draws the CPA geometry of the selected target; `large`
    // the large symbols.
    void Draw(kvo::raster::DC& dc, int erase, int showTrack, int inactive_minutes, int dangerous,
              int show_cpa, int large, int flash);
    // The erase pass and a normal pass without track in one, touching no
    // pixel when the picture is the one already drawn. 1 when the raster
    // changed.
    int Redraw(kvo::raster::DC& dc, int inactive_minutes, int dangerous, int show_cpa, int large,
               int flash);
    // The present picture (false when not on the view), and the track.
    bool ComposePicture(kvo::raster::DC& dc, int inactive_minutes, int dangerous, int show_cpa,
                        int large, int flash, kvo::targetdraw::ComposedPicture& out);
    void DrawTrack(kvo::raster::DC& dc, int large);

    // --- fields, in the record's order -----------------------------------------
    std::string m_Name;  // for base stations: their last UTC time text
    int32_t m_Mmsi = 0;  // or the identity number of a non-AIS target
    int32_t m_Imo = 0;
    int32_t m_ShipType = 0;  // AIS ship-and-cargo code
    int32_t m_NavStatus = -1;
    int32_t m_AidType = -1;
    int32_t m_OffPosition = -1;
    std::string m_CallSign;
    // 'A' class A (default), 'B' class B, 'P' base station, 'S' SAR aircraft,
    // 'N' aid to navigation, 'D' DSC, 'G' position-sharing service, 'M' manual.
    char m_ClassLetter = 'A';
    double m_Lat = 0.0;  // 0, 0 means no position
    double m_Lon = 0.0;
    double m_FirstLat = 0.0;  // where the target was acquired
    double m_FirstLon = 0.0;
    float m_Cog = 0.0f;  // degrees true
    float m_Sog = 0.0f;  // knots; 102.3 (AIS) and -99999 mean not available
    float m_Heading = kHeadingNotAvailable;
    int32_t m_Altitude = 0;            // SAR aircraft, metres
    int32_t m_Rot = kRotNotAvailable;  // AIS ROT indicator -127..127
    // 1 high (< 10 m), 0 low; -1 approximate and -2 estimate for manual and
    // DSC targets.
    int32_t m_Accuracy = 0;
    int32_t m_Epfd = 0;  // AIS fixing device 0-15; 16 DSC, 17 Manual
    std::string m_Destination;
    std::string m_Eta = kEtaNotReceived;  // "%02i-%02i, %02i:%02i" day, month, hour, minute
    float m_Draught = 0.0f;               // metres
    int32_t m_DimBow = 0;                 // metres from the reference point
    int32_t m_DimStern = 0;
    int32_t m_DimPort = 0;
    int32_t m_DimStarboard = 0;
    int32_t m_DteReady = 1;
    int64_t m_LastUpdate = 0;  // time of the newest point (or of the report)
    TargetHistory m_History;   // oldest first
    int32_t m_Kind = kTargetKindNone;
    int64_t m_Created = 0;
    TargetRect m_HitRect;
    int32_t m_Visible = 1;  // 0 hides the target from the chart
    int32_t m_Drawn = 0;
    TargetDrawnState m_DrawnState;
    // The pixels of the last normal pass, for the erase pass.
    std::shared_ptr<kvo::targetdraw::DrawnPicture> m_DrawnPicture;
    int32_t m_IsFriend = 0;
    uint32_t m_FriendColour = TargetRgb(100, 100, 100);
    std::string m_FriendName;
    int32_t m_Warned = 0;  // dangerous-target warning given for this approach
    int32_t m_Selected = 0;
    // 1 once static or voyage data (or a manual, radar or remote definition)
    // has been received.
    int32_t m_StaticReceived = 0;
    double m_CpaLat = 0.0;  // own ship at CPA
    double m_CpaLon = 0.0;
    double m_CpaRun = 0.0;  // Nm own ship runs to the CPA
    double m_Dcpa = 0.0;    // Nm
    double m_Tcpa = 0.0;    // minutes

    // Set in an update record whose source always carries SOG, COG and
    // heading (AIS position reports, TTM): its 0 kn, 000 degrees are real
    // values and only the "not available" codes keep the target's present
    // value. Without it (reports that may leave them out, such as a remote
    // heading-only line) a 0 means "not given".
    int32_t m_KinematicsGiven = 0;
};

// A position of 0, 0 is no position (a target known so far only by its
// static data).
bool HasPosition(const CTargets& t);

// The clock the target records read for "now" (seconds since 1970 UTC).
// Tests and log replay may install their own; nullptr restores the PC clock.
using TargetClockFn = int64_t (*)();
void SetTargetClock(TargetClockFn clock);
int64_t TargetClockNow();
