#pragma once
// The program-wide settings and navigation record: the user's units, the own
// ship's AIS static data and how the own ship is drawn, the anti-grounding
// look-ahead, the alarms and event switches, the voyage, the base-station mode,
// the declutter state and the overlay switches of the chart drawing.
//
// There is exactly one, `g_NavTools`, built before main() and alive until the
// process ends; the program reads and writes its fields directly, on the UI
// thread only. The record itself neither loads nor saves: the settings store
// (settings_store.h) fills it from the profile and writes it back, and the
// alarm configuration does the same for the alarm block.

#include <cstdint>
#include <string>

#include "kvo/core/settings/alarm_sound.h"

// The own ship's AIS static and voyage data ("Settings\\ShipStaticData\\AIS").
struct ShipStaticDataRecord {
    // Metres from the position reference point to bow, stern, port, starboard.
    int A = 0;
    int B = 0;
    int C = 0;
    int D = 0;
    std::string Name;      // at most 20 characters (the options sheet cuts it)
    float Draught = 0.0f;  // metres
    std::string EtaText;   // "%02i-%02i, %02i:%02i" day, month, hour, minute; never stored
    int EtaDay = 0;        // 0 to 31
    int EtaMonth = 0;      // 0 to 12
    int EtaHour = 0;
    int EtaMinute = 0;
    std::string Callsign;     // at most 7 characters
    std::string Destination;  // at most 20 characters
    int IMO = 0;              // 0 to 999999999
    int MMSI = 0;             // 0 to 999999999
    int NavStatus = 0;
    int PosDev = 0;    // position-fixing device type
    int ShipType = 0;  // AIS ship-and-cargo type, two decimal digits
    int PosAccuracy = 0;
};

// A screen rectangle; right and bottom are exclusive.
struct NavToolsRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CNavTools {
  public:
    CNavTools() = default;
    virtual ~CNavTools() = default;
    CNavTools(const CNavTools&) = delete;
    CNavTools& operator=(const CNavTools&) = delete;

    // True when the own-ship vector mode is 3.
    bool IsVectorMode3() const;
    // Declutter on: remembers seven own-ship display switches and clears them;
    // off: puts the remembered values back. Calls alternate on and off.
    void SetDeclutter(int on);
    // " m/s", " km/h", " mph" for Speeds 0, 2, 3; otherwise " " + "kn" (short)
    // or " " + "knots".
    std::string GetSpeedUnitLabel(int short_form) const;
    // Screen point inside FixBoxRect (left/top inclusive, right/bottom exclusive).
    bool PtInRect(int x, int y) const;

    // --- Units ("Settings\\Customise") ---
    int CompassDecimal = 0;  // 0 whole-degree bearings, else one decimal
    int Coordinates = 0;     // 0 decimal degrees, 1 deg + decimal minutes, else d/m/s
    int Depths = 0;          // 0 metres, 1 feet, 2 fathoms
    int Distances = 0;       // 0 km, 1 Nm, 2 Nm with feet for short distances
    int NavAids = 0;         // presentation of navigation aids (chart library)
    int Speeds = 0;          // 0 m/s, 1 knots, 2 km/h, 3 mph

    ShipStaticDataRecord ShipStaticData;

    // --- How the own ship is drawn ("Settings\\ShipsForm") ---
    int Label = 0;  // own-ship label box: 0 off, 1 simple, 2 complex, 3 transparent
    int Target = 0;
    int ShipShape = 0;  // outline from A..D; forced off at load when A+B+C+D is 0
    int ShipShapeScale = 0;
    int ShipShape_uses_COG = 0;
    int SpdHdgPointer = 0;
    int RRings = 0;            // range-ring mode 0 to 2
    float RRingsValue = 0.0f;  // range-ring spacing
    int Vector = 0;
    int LubberLineCOG = 0;
    int LubberLineHDG = 0;
    int CourseLine = 0;
    int NavLine = 0;
    int Hollow = 0;
    int AntiGrounding = 0;
    int WTvector = 0;
    int WAvector = 0;
    int WindShadow = 0;
    int WindLaylines = 0;
    double WindAlpha = 0.0;  // wind-shadow and layline angle, degrees

    // --- Auto-centre thresholds ("Settings"), percent of the view ---
    static constexpr int kAutoCentreLowest = 5, kAutoCentreHighest = 99;
    int AC_Return = 0;
    int AC_Ready = 0;

    // Where the chart view last drew the fix/position label box.
    NavToolsRect FixBoxRect;

    // Highest wind speeds seen since start, knots; never stored.
    float PeakTrueWindSpeed = 0.0f;
    float PeakApparentWindSpeed = 0.0f;

    // --- Anti-grounding ("Settings\\ShipsForm") ---
    int AGlookahead = 2;
    int AGlookaside = 1;
    uint8_t AGdepthAIS = 0;
    float AGdepth = 0.0f;  // metres

    // Race-start dialog's words; [0] = start line shown.
    int RaceStart[5] = {0, 0, 0, 0, 0};

    // --- Alarm block ("Settings\\Alarms", loaded and saved by the alarm code) ---
    int TicsTocsAndBeeps = 0;
    AlarmSound DepthHi;  // deep-water alarm, threshold metres
    AlarmSound DepthLo;  // shallow-water alarm, threshold metres
    int WPTArrival = 1;
    int WPTAnchor = 1;
    int RouteTurning = 0;           // not stored
    AlarmSound N2DXTE{500.0f};      // cross-track limit
    AlarmSound N2DOffCourse{5.0f};  // off-course limit, degrees
    int NewTarget = 1;
    int NewCollisionThreat = 1;
    int NewTargetinSafeZone = 1;
    int AISMsgReceived = 0;
    int AlarmSentenceSwitch = 0;  // not stored; tested when an ALR sentence arrives
    int DistressMsgRec = 1;
    int DscMsgReceived = 0;  // not stored
    AlarmSound Alarm1;       // alarm clock, threshold hours * 100 + minutes, local time
    int Alarm1Freq = 0;      // 0 once, non-zero daily
    AlarmSound Alarm2;
    int Alarm2Freq = 0;
    int ShipsBell = 1;
    int ShipsBellDW = 0;
    int Timer1 = 1;

    // Position-sharing account, kept between runs by the position-sharing code.
    std::string GpsGateUsername;
    std::string GpsGatePassword;

    // Voyage name: prefix of new route names and default route file names.
    std::string Voyage;
    int VoyageStart = 0;  // stored and restored only

    int BaseStationMode = 0;  // shore base-station mode ("KVH MODE")

    int Declutter = 0;  // set only through SetDeclutter

    // --- Overlay switches of the chart drawing ---
    int ShowFixBox = 1;
    int ShowReceivedShips = 1;
    int ShowRangeLines = 1;
    int DeclutterSwitch5 = 1;
    int ShowRoutes = 1;
    int ShowWaypoints = 1;
    int TrackMarks = 0;
    int TargetCursor = 0;
    int ShowTargets = 1;
    int Wind = 0;
    int DeclutterSwitch7 = 0;
    int ShowMagVarContours = 0;
    int PrintMode = 0;

    // --- Target label switches of the Acquired Targets dialog ("Settings\\AIS") ---
    int TRGTSpointer = 1;
    int TRGTSusecog = 1;
    int TRGTSdrawlabel = 1;
    int TRGTSshowmmsi = 1;
    int TRGTSshowname = 0;
    int TRGTSshowcallsign = 0;
    int TrackJoin = 0;  // not stored

    int AutoSaveAllAISNames = 0;  // keep ship names of AIS static-data messages
};

extern CNavTools g_NavTools;
