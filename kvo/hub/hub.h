#pragma once
// The ship-state hub: one object, g_NMEA, that holds everything the
// instruments tell about the own ship (position, heading, speeds, courses,
// wind, depth, temperatures, time), what a GPS says about its own route, the
// fuel and engine records, the NMEA output settings, the received-data
// counters and logs, and the lists of targets and network connections.
//
// Every part of the program reads and writes the fields directly by name; all
// access happens on the UI thread. Lines from serial ports, the log replay and
// network connections enter through ReceiveText / ParseSentence.
//
// The hub is a plain class: tests build one without a display. The "Raw NMEA
// Data" window is a separate window class that shows the hub's values; the
// hub reaches it only through RawNmeaWindowLink (null while there is no
// window), and the chart view only through NmeaViewLink.
//
// Units: angles degrees, speeds knots, depths metres, positions decimal
// degrees with north and east positive, times seconds since 1970 UTC.

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/settings/fuel_engine.h"
#include "kvo/core/settings/stored_values.h"
#include "kvo/hub/gps_waypoint.h"
#include "kvo/hub/hub_records.h"
#include "kvo/hub/hub_replay.h"
#include "kvo/hub/hub_transfer_records.h"
#include "kvo/targets/ais_assembly.h"
#include "kvo/targets/ais_data_log.h"

class CAisFriend;
class CTargets;
class CWanTarget;
class DampenFilters;
class SerialPortControl;
class WanLink;
struct NmeaSentence;
namespace kvo::serial {
class SerialPort;
}

// The ETA of a ship that has none: sent as AIS's "not available" (hour 24,
// minute 60, day and month 0).
inline constexpr int64_t kAisEtaNotAvailable = -1;

// Missing depth (and other quantities) marker.
inline constexpr float kNoDepth = -99999.0f;

// What a serial port is chosen for.
enum class PortRole { kAutopilot, kGps, kNasa, kAlarmModule };

// A waypoint of the chart view's list as the hub compares it.
struct ListedWaypoint {
    const std::string& name;
    double lat;  // degrees
    double lng;
    bool deleted;    // kept in the list but skipped by every list operation
    bool duplicate;  // an equal waypoint is listed before it
};

// What the hub needs of the chart view.
class NmeaViewLink {
  public:
    virtual ~NmeaViewLink() = default;
    // The "COMM Checksums" setting of serial port 1-4: lines from that port
    // are dropped unless they carry a right checksum.
    virtual bool CommChecksums(int port) const = 0;
    // The port object of slot 1-4; null when the view has no such port.
    virtual kvo::serial::SerialPort* PortObject(int /*slot*/) const { return nullptr; }
    // The slot index 0-3 chosen for a role (the slot is the index + 1);
    // -1 when none is chosen.
    virtual int PortIndex(PortRole /*role*/) const { return -1; }
    // The view's serial ports (opening, closing, settings); null without them.
    virtual SerialPortControl* Ports() const { return nullptr; }

    // The view's man-overboard procedure, as the parser starts it from an
    // instrument's alarm (hub_distress_alarms.cpp).
    virtual bool IsManOverBoardActive() const { return false; }
    virtual void StartManOverBoard(int /*quiet*/) {}
    // Moves the man-overboard waypoint and puts `note_prefix` before its
    // note; false when the view has none.
    virtual bool MoveManOverBoardWaypoint(double /*lat*/, double /*lng*/,
                                          const std::string& /*note_prefix*/) {
        return false;
    }
    // Calls `visit` for each waypoint of the view's list in list order until
    // it answers true.
    virtual void VisitWaypoints(const std::function<bool(const ListedWaypoint&)>& /*visit*/) const {
    }
    // Shows the view's "Dampening and Calibrating" form (the Raw NMEA Data
    // window's "Dampen && Calibrate ..." button).
    virtual void ShowDampeningForm() {}
};

// What the hub needs of the "Raw NMEA Data" window. Control ids are the
// window's own (raw_window_ids.h).
class kvoNMEA;

class RawNmeaWindowLink {
  public:
    virtual ~RawNmeaWindowLink() = default;
    // The lines received have left new texts for the window (the counters,
    // the raw lines): the window calls `hub.ShowWindowTexts()` once the
    // events in hand are done, so a replay tick of hundreds of lines writes
    // its controls once. By default they are written at once.
    virtual void QueueWindowTexts(kvoNMEA& hub);
    virtual void SetItemText(int id, const std::string& text) = 0;
    virtual void EnableItem(int id, bool enable) = 0;
    // The multi-line raw text.
    virtual size_t RawTextLength() const = 0;
    virtual void SetRawText(const std::string& text) = 0;
    // Inserts at the start, with the caret there and scrolled into view.
    virtual void InsertRawTextAtTop(const std::string& text) = 0;
    // Shows the hub's values in the window's controls.
    virtual void ShowHubValues() = 0;
    // The page the tab control shows (RawNmeaPage of raw_window_ids.h).
    virtual int SelectedPage() const = 0;
    // Repaints the satellite view.
    virtual void RedrawSatellites() = 0;
    // Starts (again) or stops one of the hub's window timers (raw_window_ids.h).
    virtual void SetTimer(int /*id*/, int /*period_ms*/) {}
    virtual void KillTimer(int /*id*/) {}
    // The open-file dialog for a log to replay: the path picked, empty when
    // cancelled.
    virtual std::string ChooseReplayFile(const ReplayFileDialog& /*dialog*/) { return {}; }
};

// What the hub's destructor hands to the list files, once its network
// link's threads have ended. Without one (null) the lists are not written.
class HubShutdownLink {
  public:
    virtual ~HubShutdownLink() = default;
    // "LogFiles\\!WAN_list.txt" and "LogFiles\\!FRIENDS_list.txt"; the hub
    // deletes the records afterwards.
    virtual void WriteWanList(const std::vector<std::unique_ptr<CWanTarget>>& list) = 0;
    virtual void WriteFriendsList(const std::vector<std::unique_ptr<CAisFriend>>& list) = 0;
};

// Where the hub's clear-all hands each target before it goes: the Acquired
// Targets form, which writes the target's summary line to the AIS data log
// while logging is on. Without one (null) nothing is logged.
class RemovedTargetLog {
  public:
    virtual ~RemovedTargetLog() = default;
    // -99999 while logging is off, 0 for no target, 1 when written.
    virtual int LogTargetToAisLog(const CTargets* target) = 0;
};

// One entry of the satellite table, filled from GSV.
struct SatelliteRecord {
    int prn = 0;        // satellite number; 0 = empty entry
    int snr = 0;        // signal-to-noise ratio, dB
    int elevation = 0;  // degrees above the horizon
    int azimuth = 0;    // degrees true
};
inline constexpr int kMaxSatellites = 12;

// The program's hub (g_NMEA) is the alarm player's way to the alarm module.
// Its stored own-ship state and output switches (m_Sog, m_Lat, m_bOutAPA,
// ...) are its HubStoredValues base, which the settings store fills.
class kvoNMEA : public HubStoredValues, public AlarmModuleOutput {
  public:
    kvoNMEA();
    ~kvoNMEA();
    kvoNMEA(const kvoNMEA&) = delete;
    kvoNMEA& operator=(const kvoNMEA&) = delete;

    // --- sentence intake -------------------------------------------------------
    // One line from a serial port (1-4) or the replay (0): counted, logged,
    // echoed and parsed. Returns 1.
    int ReceiveText(const std::string& line, int port);
    // Writes what the lines received since the last call left for the Raw
    // NMEA Data window: the counters of the last line, and the raw lines on
    // top of the raw text (or the text that replaced it). Nothing while the
    // window is hidden.
    void ShowWindowTexts();
    // Parses one line; `connection` is the network connection it came from,
    // or null when it feeds the own ship. A line from the network (`network`,
    // or any line with a connection) reaches only the handlers open to
    // network lines. 1 when the line was used.
    int ParseSentence(std::string line, CWanTarget* connection, int port, bool network = false);
    // The dispatch in the order lines are tested, for tests that walk it:
    // the address rows (DSC, DSE, proprietary, position sharing), then the
    // sentence types. `short_result` is what a line with fewer than
    // `fewest` fields gives: 1 used, 0 not used, -1 it goes on.
    struct SentenceRoute {
        std::string text;  // sentence type, or address field (or its beginning)
        bool early;        // tested before the type dispatch (the address rows)
        bool network;      // also for lines from a network connection
        size_t fewest;
        int short_result;
    };
    static std::vector<SentenceRoute> SentenceRoutes();
    // The checksum 0-255 of a "$..*" or "!..*" text; -1 without a "*" at
    // position 5 or later.
    static int NmeaChecksum(const std::string& text);
    // 1 the text's checksum is right, 0 wrong (or "*" before position 5),
    // -1 no "*".
    static int CheckNmeaChecksum(const std::string& text);
    // The sentence statistics: counts per address field, two to a line.
    std::string SentenceSummary() const;
    // Counts one line under its address field. At most kMaxSentenceAddresses
    // addresses get an entry of their own; lines of further ones (the
    // garbage of a port at the wrong speed) count under kOtherAddresses.
    void CountSentence(const std::string& address);
    static constexpr size_t kMaxSentenceAddresses = 200;
    static constexpr const char* kOtherAddresses = "(other addresses)";
    // Handler of the window's "Show NMEA Summary" check box, with its state:
    // the raw text shows the statistics instead of the lines while it is set.
    void OnShowNmeaSummary(int checked);
    // "Clear Window": the raw text emptied and the counts per sentence
    // started afresh.
    void OnClearWindow();

    // --- own-ship setters --------------------------------------------------------
    // 0 when a hemisphere letter is not valid, else 1 (stored or not).
    uint8_t SetOwnPosition(const std::string& lat, char ns, const std::string& lng, char ew,
                           int port);
    // Stores both through their filters; an empty COG text keeps the course.
    int SetSogCog(const std::string& sog, const std::string& cog);
    // GPS date (ddmmyy) and time (hhmmss[.ss]) fields, read as UTC, to
    // seconds since 1970 UTC. With `time_only` (or an empty date and a
    // four-character hhmm time) the date is today's UTC date.
    int64_t NmeaDateTimeToTime(const std::string& date, const std::string& time, uint8_t time_only);
    void ClearSatellites();

    // --- log replay, simulation and the hub's timers (hub_replay.cpp,
    // hub_timers.cpp) -------------------------------------------------------------
    // Opens the log at `path` (a file dialog picks one when the path is empty
    // or names no file) and starts the replay timer. 1 when the replay runs.
    int StartLogReplay(const std::string& path);
    // StartLogReplay, and the replay buttons set once the replay runs: the
    // window's "Replay a Log File" and the chart view's own starts (the
    // autoplay log, a dropped file). 1 when the replay runs.
    int PlayLogFile(const std::string& path);
    // The replay buttons: "&Replay a Log File", "&Pause", "&Stop Replay",
    // "<<" and ">>".
    void OnReplayLogFile();
    void OnPauseReplay();
    void OnStopReplay();
    void OnReplaySlower();
    void OnReplayFaster();
    // The replay buttons' states while a replay runs (`replaying`) or not.
    void SetReplayButtons(bool replaying);
    // The hub's window timers: kReplayTimerId and kServiceTimerId; other ids
    // are not the hub's.
    void OnTimer(int id);
    // Moves the own ship by m_SimSpeed on m_SimCourse for the time passed
    // since the last step, once at least 3 seconds of the steady clock have.
    void SimulateStep();
    ReplayProgress m_ReplayProgress;
    // Range test of an apparent wind given as texts: the angle is negated
    // for side 'L' (port). Stores no wind; returns CheckWindRange's result.
    int SetAppWind(const std::string& speed, const std::string& angle, char side);
    // First resets a stored apparent wind speed above 300 kn and a stored
    // angle beyond +-180 degrees to 0; then 1 when `speed` lies within 0 to
    // 300 kn, else 0. Stores nothing else.
    int CheckWindRange(float speed, float angle);

    // --- calls into other parts of the program -----------------------------------
    // Depth alarm check for every depth taken (kind 1 below surface, 2 below
    // transducer, 3 below keel; 0 from the timer). Returns the depth to store.
    float CheckDepthAlarms(float depth, int kind);
    // Sounds the shallow or deep alarm for the water depth just stored; run
    // after each depth sentence has been handled (hub_depth_alarms.cpp).
    void TestDepthAlarms();
    int64_t m_LastDepthMs = 0;       // ClockMs() of the last depth value; 0 = none yet
    int64_t m_LastDepthAlarmMs = 0;  // ClockMs() of the last depth alarm; 0 = none yet
    bool m_bDepthArrived = false;    // a depth sentence is being handled
    // Sends a "$PKVOA...*" sentence (checksum added here) to the alarm
    // module's port; dropped when that port is not open (hub_alarm_module.cpp).
    void SendToAlarmModule(const std::string& sentence) override;
    // Every accepted line goes to the multiplexer output (a serial port, the
    // network output queue or both), except an immediate repeat.
    void ForwardToMultiplexer(const std::string& line);
    // A received wind sentence to the autopilot's port when "All Wind" is
    // on; 1 when sent.
    int ForwardWindToAutopilot(const std::string& line);
    // Acknowledges an alarm that arrived on port 1-4 with "$ECACK,<id>" on
    // the same port; nothing for port 0 (replay, network).
    void SendAlarmAck(const std::string& id, int port);
    // The text most recently handed to the multiplexer.
    std::string m_LastForwarded;

    // --- serial-port panel ("COM" and "NMEA Output" pages) ----------------------
    // Decisions and texts of the raw-data window's port controls; the window
    // forwards its events here and shows what the hub sets through m_pWindow.
    // A port button: opens port 1-4 when it is closed, closes it (and keeps
    // the keep-alive off it) when open. The COM number opened, else 0.
    int TogglePort(int port);
    // "Setup COM PORTS": closes the ports, hands their numbers and speeds to
    // the port configurator and starts it without waiting; when it ends the
    // settings are read back and the ports re-opened (hub_port_panel.cpp).
    void OnSetupComPorts();
    // The tab page's texts that are not a matter of showing controls: the
    // buttons of disabled ports on page 0, the network status line.
    void ShowTabPage(int page);
    // The "Output to:" choice 0-8: 4 and above start the output server, below
    // 4 stop it.
    void OnSelchangeMuxPort(int selection);
    // The status line's text for a server start's result: "Default IP Address
    // [port N]" on every address, "localhost:N" on the loopback address.
    std::string NetworkStatusText(const std::string& started) const;
    // "Device Manager": which device each COM number means on this machine,
    // in the Messages panel.
    void OnDeviceManager();
    // The button of port 1-4 as its COM number setting says: disabled,
    // automatic search, or the number to open. Needs the view's ports.
    void SetPortButtonFromSetting(int port);
    // The AIS intake of "!" lines from `port`; its result is the line's.
    int OnAisSentence(const std::string& line, int port = 0);
    // Adds the report as a new target or merges it into the known one.
    // 1 when merged (the report is then freed), 0 when the list took it.
    int UpdateTarget(std::unique_ptr<CTargets> report, const std::string& tag);
    // Empties the target list (each target logged when AIS logging is on);
    // always 1.
    int ClearTargets();
    // The first target with that MMSI, or null.
    CTargets* FindTarget(int32_t mmsi) const;
    // Where FindTarget last found each MMSI in m_TargetList; an entry is
    // checked before it is trusted, so removals and reorders elsewhere
    // cost a search, never a wrong target.
    mutable std::unordered_map<int32_t, size_t> m_TargetIndex;
    // Index in m_FriendsList of the first record of the MMSI, or -1. With
    // `any` 0 a remembered ship name there counts as no friend (-1).
    int FindFriend(int32_t mmsi, int any) const;
    // --- the lists kept between runs and the AIS data log (hub_list_files.cpp) ---
    // "LogFiles\\!WAN_list.txt" below the data root into m_WanList: the
    // number of entries read, 0 without a file, -1 when it cannot be read.
    int WANList_ReadFile();
    // "LogFiles\\!FRIENDS_list.txt" below the data root into m_FriendsList;
    // the number of records read, 0 without a file, -1 when it cannot be read.
    int FriendsList_ReadFile();
    // Opens "logfiles\\!AIS_DATA.txt" below the data root into m_AisLog with
    // this run's section line; without it the log stays closed.
    void OpenAisDataLog();
    // Every target whose MMSI has a friend record (not a remembered name)
    // takes the friend's name and colour and is shown unless the friend is
    // hidden; other targets keep their marks. The number of targets examined.
    int ApplyFriendsToTargets();
    // The entry of m_WanList served by that connection, or null; its index,
    // or -1.
    CWanTarget* FindWanEntry(uint32_t connectionId) const;
    int FindWanEntryIndex(uint32_t connectionId) const;
    // The name of the first connection that feeds the own ship, else
    // "{no name}".
    std::string ActiveWanEntryName() const;
    RemovedTargetLog* m_pRemovedTargetLog = nullptr;

    // --- the network link (hub_wan.cpp) ------------------------------------------
    // "Network Connections" (button 1095): the connections dialog, through the
    // window, which opens it.
    void OnNetworkConnections();
    // A line read on connection `connectionId`: counted and shown, then
    // parsed for its entry (a remote target) or, for the entry that feeds the
    // own ship, as own-ship data. An entry gone or switched off ends its
    // connection. 1.
    int OnWanText(const std::string& line, uint32_t connectionId);
    // A report of the link: `size` kStatusLine (999) puts it in the network
    // status line, any other the Messages panel in that text size (0: 8). 1.
    int OnUserText(const std::string& text, int size);
    // Starts the output server on "WAN Server IP" and "WAN Server Port";
    // "Server : <address> | <port>" or "Error Starting IP Server".
    std::string StartWanServer();
    void StopWanServer();
    // Starts the connection of an entry (its connection id and connect flag
    // set); 0 when it could not start.
    uint32_t StartWanConnection(CWanTarget& entry);
    // The host names the position-sharing service (in any letter case).
    bool IsGpsGateHost(const std::string& host) const;
    // Ends the connection serving the entry; its id and connect flag clear.
    void StopWanConnection(CWanTarget& entry);
    // The connection's threads' news, on the UI thread.
    void OnWanConnected(uint32_t connectionId, bool gps_gate, int timeout);
    void OnWanConnectionEnded(uint32_t connectionId, bool gps_gate, const std::string& name);
    // The position-sharing service's ping, and the own position every third
    // ping while the fix is valid: the 4510 ms tick.
    void GpsGateTick();
    // The own "$GPRMC" line for the service, checksum and CR LF included.
    std::string GpsGatePositionLine() const;
    std::unique_ptr<WanLink> m_pWanLink;
    int m_GpsGatePeriod = 0;  // 10 while logged in to the service, else 0
    int m_GpsGateTicks = 0;
    uint32_t m_GpsGateConnection = 0;  // the connection logged in, 0 = none
    // Opens the connections dialog; the window installs it.
    std::function<void()> m_OpenWanDialog;

    // --- GPS transfer look-ups (hub_waypoint_symbols.cpp) ------------------------
    // A waypoint symbol in another form: kind 0 the symbol name of a number
    // text, kind 1 the number text of a Magellan icon code (by the model the
    // GPS last identified itself as), kind 3 the number text that a symbol
    // name's keywords select; "0" for any other kind.
    std::string WaypointSymbolName(int kind, const std::string& text) const;
    // 1 when m_GpsWaypoints holds a waypoint less than 0.00001 degree from the
    // position in both coordinates, else 0; names take no part (their
    // trailing blanks are trimmed on the way).
    int IsGpsWaypointCaptured(const std::string& name, double lat, double lng);
    // 1 when the chart view's list (deleted waypoints and duplicates skipped)
    // has a waypoint less than 0.00001 degree from the position in both
    // coordinates and, when `name` is not empty, of exactly that name.
    int IsWaypointAt(const std::string& name, double lat, double lng) const;
    // The capture switches of the route and the waypoint dialog
    // (hub_gps_transfer.cpp). Switched on, the route capture forgets the
    // last route's texts, completion and arrivals; the waypoint capture
    // empties m_GpsWaypoints.
    void SwitchGpsRouteCapture(bool on);
    void SwitchGpsWaypointCapture(bool on);
    // At most this many targets are kept; a flood of identities (a faulty
    // receiver, a replayed harbour day) cannot grow the list without end.
    static constexpr size_t kMaxTargets = 2000;

    // --- NMEA output --------------------------------------------------------------
    // Every sentence the program writes to a serial port goes through
    // SendSentence; it is also called from the alarm-sound worker, and the
    // port keeps writes from overlapping. 1 when handed to the port, 0 when
    // the port is null or closed. CR LF is appended unless present.
    int SendSentence(std::string text, kvo::serial::SerialPort* port);
    // "ddmm.mmm,N" / "dddmm.mmm,E" ("lat" is a latitude, any other kind a
    // longitude); "," (both fields empty) for a value that is no coordinate:
    // magnitude below 1e-9 (0 stands for no position), beyond the globe, NaN.
    static std::string NmeaLatLonField(double value, const std::string& kind, int decimals);
    // The autopilot and repeater sentences; each sends nothing without a port.
    void SendRMC(kvo::serial::SerialPort* port);  // then RMB
    void SendRMB(kvo::serial::SerialPort* port);
    void SendBWR(kvo::serial::SerialPort* port);  // then BWC
    void SendBOD(kvo::serial::SerialPort* port);  // then XTE
    void SendXTE(kvo::serial::SerialPort* port);
    void SendAPA(kvo::serial::SerialPort* port);
    void SendAPB(kvo::serial::SerialPort* port);
    // A waypoint for a GPS set; nothing is sent when a position text does
    // not parse.
    void SendWPL(kvo::serial::SerialPort* port, const std::string& name, const std::string& lat,
                 const std::string& lng);
    // The time stamp line for the raw log, ending in CR LF.
    std::string MakeZDA() const;
    // The own position as "$GPGLL" with two decimals of the minutes and no
    // checksum.
    void SendGLL(kvo::serial::SerialPort* port);
    // The AIS display engine's channel (0 "A", 1 "B", 2 "Switch") and the
    // threshold of m_NasaThreshold (1 to 63; none below 1), then both saved
    // under "Settings\\AIS". With the AIS output off the Messages panel says
    // so and nothing is sent.
    void SendNasaSettings(kvo::serial::SerialPort* port, int channel);
    // Selector 2 asks a Magellan set for its waypoints, 1 resets it. Returns 1.
    int SendMagellanCommand(int selector, kvo::serial::SerialPort* port);
    // Own-ship static and voyage data for the AIS transponder; dimensions in
    // metres from the position reference point, draught in metres, ETA in
    // seconds since 1970 UTC, or kAisEtaNotAvailable for none; the ship
    // type and status as the AIS standard's codes. Texts go out in the AIS
    // 6-bit character set (kvo::ais::SixBitText). SendSentence's result.
    int SendAisStaticData(kvo::serial::SerialPort* port, const std::string& callsign,
                          const std::string& name, int a, int b, int c, int d);
    int SendAisVoyageData(kvo::serial::SerialPort* port, int shipType, float draught, int persons,
                          const std::string& destination, int64_t eta, int navStatus);
    // 1 when the autopilot output is on with any steering sentence (RMC/RMB
    // does not count).
    int IsAutopilotOutputOn() const;
    void AutopilotOutputOff();
    // The chart view's 1999 ms timer: the ZDA line into the raw log, the
    // autopilot sentences (not in base-station mode) and, every second
    // tick, the AIS transponder upload, 12 times to the AIS port. While that
    // port is not open the upload waits (said once in the Messages panel)
    // and the ticks are not counted.
    void RunOutputSchedule();
    // Some network connection feeds the own ship.
    bool HasActiveWanEntry() const;
    // The port object for a role, null when none is chosen or the view has none.
    kvo::serial::SerialPort* RolePort(PortRole role) const;
    // Wall-clock time for the output sentences, seconds since 1970 UTC.
    // Tests install their own.
    using WallClock = int64_t (*)();
    WallClock m_pWallClock = &SystemUtcSeconds;
    static int64_t SystemUtcSeconds();
    int m_AisUploadTicks = 0;               // upload ticks done, 0-12
    bool m_bAisTickHalf = false;            // flips every schedule tick; uploads on the second
    bool m_bAisUploadWaitReported = false;  // the closed AIS port was told
    // --- end of NMEA output -------------------------------------------------------

    // The clock for intervals (fix watchdog, wind source age), in
    // milliseconds; steady, never CPU time. Tests install their own.
    using MsClock = int64_t (*)();
    MsClock m_pClockMs;
    int64_t ClockMs() const { return m_pClockMs(); }
    // The filters every own-ship value passes (g_DlgDampen in the program).
    DampenFilters* m_pFilters;

    // --- members ---------------------------------------------------------------
    // Fix clock and instrument records
    int64_t m_FixClock;  // ClockMs() when a serial-port position last arrived
    CruzProRecord m_CruzPro;
    CFuelEngine m_Fuel;
    // Set by the chart view once the settings store has filled m_Fuel. The
    // hub saves the fuel values at destruction only then, so a hub that never
    // loaded them cannot overwrite the stored ones with its defaults.
    bool m_bFuelLoaded = false;

    // Sentence statistics and GPS identification
    std::map<std::string, int> m_SentenceCounts;  // lines per address field ("$GPRMC")
    int m_GpsKind = 0;                            // 1 after a Magellan set identified itself
    std::string m_GpsModel, m_GpsVersion, m_GpsInfo;

    // Output leg and radar values
    OutputLeg m_OutLeg;
    RadarValues m_Radar;

    // Files and window flags
    std::ifstream m_ReplayFile;  // the log being replayed
    std::ofstream m_RawLog;      // "logfiles\\!KVO_NMEA_DATA.log", opened by the chart view
    AisDataLog m_AisLog;         // "logfiles\\!AIS_DATA.txt"
    int64_t m_SimClock = 0;      // ClockMs() of the last simulation step
    uint8_t m_bShowGotoWpt = 0;
    uint8_t m_bVisible = 0;  // the raw-data window is shown
    float m_CourseMarkAngle = 10.0f;
    double m_DatumLatOffset = 0, m_DatumLngOffset = 0;
    // A depth below the surface has arrived (DBS, or DPT with an offset of 0
    // or more): keel and transducer depths no longer feed m_DepthWater until
    // it ages out.
    int m_bHaveSurfaceDepth = 0;

    // Own ship
    int64_t m_GpsTime = 0;  // last GPS date and time, seconds since 1970 UTC; 0 = none
    // m_Lat, m_Lng, m_Sog, m_Cog, m_SimSpeed (knots; 0 = use SOG, then STW)
    // and m_SimCourse (degrees magnetic) are stored values (the base).
    uint8_t m_bSimulate = 0;
    float m_Hdg = 0;  // heading, degrees true
    float m_Stw = 0;  // speed through water

    // Engine values of the Fuel/Engine page; its manual RPM entry writes
    // m_EngineRPM (no instrument sentence fills them).
    int m_EngineRPM = 0;
    float m_EngineHours = 0;
    float m_EngineTemp = 0;
    std::string m_EngineTempUnit = "°C";
    float m_OilPressure = 0;
    std::string m_OilPressureUnit = "psi";

    // GPS next waypoint and route
    double m_WptLat = 0, m_WptLng = 0;
    std::string m_WptName, m_WptNumber;
    long m_WptTime = 0, m_WptEta = 0;
    std::string m_WptTtg;  // time to go, "hh:mm:ss"
    float m_WptBearing = 0, m_WptRange = 0, m_WptVmg = 0;
    std::string m_WptVmgText;
    float m_WptXte = 0, m_WptBod = 0;
    std::string m_RteToNumber;
    uint8_t m_WptSteer = 0, m_WptArrived = 0;  // direction-to-steer and arrival letters
    std::string m_RteFromName, m_RteFromNumber, m_RteToName;

    // Time zone, wind, depth and other instrument values
    float m_TimeZone = 0;  // local zone of the GPS, hours (ZDA)
    // m_WindAppSpeed (knots) and m_WindAppAngle (relative to the bow,
    // -180..180, negative to port) are stored values (the base).
    float m_WindTrueSpeed = 0;  // knots
    float m_WindTrueAngle = 0;  // degrees
    // Depths start at 0 and read kNoDepth only after they aged out.
    float m_DepthTransducer = 0;
    float m_DepthKeel = 0;
    float m_DepthWater = 0;  // below the surface; the depth alarms test it
    float m_Volts = 0;
    std::string m_Elapsed;  // elapsed-time text beside the UTC box

    // NMEA output and device switches, counters and further values
    // m_bOutAPA, m_bOutAPB, m_bOutRMCRMB, m_bOutBWRBWC, m_bOutBODXTE, m_bLogRaw
    // (write received lines to m_RawLog), m_bInsertZda and m_bFeetToMetres
    // (some sounders send feet as metres) are stored values (the base).
    int m_bOutRTE = 0, m_bOutWPL = 0;
    int m_bOutAllWind = 0;  // forward received wind sentences to the autopilot port
    float m_WaterTemp = 0;  // degrees Celsius
    long m_nAisReceived = 0;
    long m_nSkipped = 0;  // received lines the parser did not use
    // Received values no instrument can give (a speed beyond 1000 kn, a
    // depth below 12 000 m, a negative speed or depth): not available, never
    // stored.
    long m_nBadFields = 0;
    int m_bMultiplex = 0, m_bAis = 0, m_bAutopilot = 0, m_bGps = 0;
    std::string m_NasaThreshold;
    float m_Altitude = 0;  // GPS antenna altitude, metres
    float m_Rudder = 0, m_Rudder2 = 0;
    int m_bNoDblClickOpen = 0;
    int m_bTitleDepthKeel = 0, m_bTitleDepthTransducer = 0;
    int m_bShowSummary = 0;  // the raw text shows SentenceSummary
    int m_ReplayLines = 5;
    int m_ReplaySpeed = 1;
    int64_t m_nBytes = 0;      // bytes received
    int64_t m_nSentences = 0;  // lines received
    std::string m_ReplayPath;

    // Replay, fix and links to the windows
    int m_ReplayState = 4;  // 2 replaying, 5 the replayed file is exhausted
    // Dead reckoning is on (a key of the chart view switches it): new
    // past-track points are stamped with the computer's time, not the fix's.
    uint8_t m_DeadReckoning = 0;
    int m_bFixValid = 0;
    // The fix watchdog cleared the fix (the receiver went quiet); the last
    // values stay shown, said to be stale, until a valid fix comes again.
    int m_bFixLost = 0;
    NmeaViewLink* m_pView = nullptr;
    RawNmeaWindowLink* m_pWindow = nullptr;

    // GPS route and waypoint download, AIS upload
    int m_bCaptureGpsWaypoints = 0;
    int m_bCaptureGpsRoute = 0;
    int m_bGpsRouteComplete = 0;
    std::string m_GpsRouteWaypointText;
    std::string m_GpsRouteName;
    int m_GpsRouteWaypointCount = 0;
    int m_bAisUploadPending = 0;
    std::vector<std::unique_ptr<CGpsWaypoint>> m_GpsWaypoints;
    // Which announced identifiers have arrived, the RTE count, the limit notice.
    GpsRouteDownload m_GpsRouteDownload;
    // The last DSC call, waiting for the DSE sentences that complete it.
    DscCall m_DscCall;

    // Lists; the hub owns the objects in them.
    std::vector<std::unique_ptr<CTargets>> m_TargetList;  // in order of acquisition
    AisAssembler m_AisParts;  // multi-part AIS assembly and the intake's drop counts
    bool m_bTargetListFullWarned = false;
    std::vector<std::unique_ptr<CAisFriend>> m_FriendsList;  // friends and remembered names
    std::vector<std::unique_ptr<CWanTarget>> m_WanList;
    WanServerSettings m_WanServer;  // the network link's server, stored by the settings store
    HubShutdownLink* m_pShutdown = nullptr;

    // Parser state kept between lines.
    SatelliteRecord m_SatelliteTable[kMaxSatellites];
    int m_nSatellites = 0;  // records filled since the first message of the last GSV group
    double m_LastStoredLat = 0, m_LastStoredLng = 0;  // the position setter's last stored fix
    int m_PositionRepeats = 0;
    int m_bVwrFresh = 0;     // a VWR was stored lately: MWV and MWD are ignored
    int64_t m_VwrClock = 0;  // ClockMs() of the last stored VWR (or the first seen)
    bool m_bVwrSeen = false;
    int64_t m_SurfaceDepthClock = 0;  // ClockMs() of the last depth below the surface
    bool m_bDptWarned = false;        // the missing DPT offset warning was given
    // The GPS time's jump filter.
    int64_t m_LastGpsTime = 0;
    int64_t m_ElapsedStart = 0;
    int m_GpsTimeJumps = 0;
    bool m_bRestartElapsed = true;

  private:
    void RunAisUploadTick();
    void OnConfiguratorEnded(int status);

    // A sentence handler: the line's fields; 1 when the line was used.
    using Handler = int (kvoNMEA::*)(NmeaSentence& s);
    struct HandlerRow {
        const char* type;   // the last three characters of the address field
        bool network;       // also for lines from a network connection
        size_t fewest;      // fields a line needs (address field included)
        bool short_unused;  // a shorter line counts as not used (else as used)
        Handler handle;
    };
    static const HandlerRow kHandlers[];
    static std::span<const HandlerRow> TypeRows();
    const HandlerRow* FindHandler(const std::string& address, bool network) const;

    // Handlers tested before the type dispatch, by the sentence type or by
    // the address field (hub_address_dispatch.cpp). They answer 1 (used) or
    // 0 (not used), or kGoOn: the line goes on to the tests that follow.
    static constexpr int kGoOn = -1;
    enum class AddressMatch { kType, kWhole, kBeginning };
    struct AddressRow {
        AddressMatch match;
        const char* text;  // the type, the whole address field or its beginning
        bool network;      // also for lines from a network connection
        size_t fewest;     // fields a line needs (address field included)
        int short_result;  // what a shorter line gives: 1 used, or kGoOn
        Handler handle;
    };
    static const AddressRow kAddressHandlers[];
    int DispatchByAddress(NmeaSentence& s, bool network);
    int OnRecognisedAddress(NmeaSentence& s);

    // GPS route and waypoint sentences (hub_gps_leg.cpp, hub_gps_transfer.cpp).
    int OnRMB(NmeaSentence& s);
    int OnBWC(NmeaSentence& s);  // also BWR
    int OnBOD(NmeaSentence& s);
    int OnXTE(NmeaSentence& s);
    int OnWCV(NmeaSentence& s);
    int OnWDC(NmeaSentence& s);
    int OnR00(NmeaSentence& s);
    int OnRTE(NmeaSentence& s);
    int OnWPL(NmeaSentence& s);
    int OnPFEC(NmeaSentence& s);
    int OnPMGNWPL(NmeaSentence& s);
    int OnPMGNVER(NmeaSentence& s);
    void CaptureGpsWaypoint(const NmeaSentence& s, double lat, double lng, std::string name);
    // Proprietary instrument sentences and position-sharing replies
    // (hub_instruments.cpp).
    int OnPSTOB(NmeaSentence& s);
    int OnPGRMZ(NmeaSentence& s);
    int OnPBVE(NmeaSentence& s);
    int OnRSA(NmeaSentence& s);
    int OnFRPOS(NmeaSentence& s);
    // Distress, alarm, text and man-overboard sentences (hub_dsc.cpp,
    // hub_distress_alarms.cpp).
    int OnDSC(NmeaSentence& s);
    int OnDSE(NmeaSentence& s);
    int OnALR(NmeaSentence& s);
    int OnTXT(NmeaSentence& s);
    int OnPMOB(NmeaSentence& s);
    // After an RMB without cross-track error, direction and origin.
    void TestManOverBoardWaypoint(const NmeaSentence& s);

    bool WindowShown() const { return m_bVisible && m_pWindow; }
    // What the lines received leave for the window until ShowWindowTexts.
    struct PendingWindowTexts {
        bool counters = false;
        size_t last_line_bytes = 0;
        // The raw text: replaced by `base` (with `replace`), and the lines
        // to put on top of it, oldest first.
        bool replace = false;
        std::string base;
        std::vector<std::string> on_top;
        size_t on_top_bytes = 0;
        // The window's raw-text length when the first of them came.
        bool length_known = false;
        size_t shown_length = 0;
    };
    PendingWindowTexts m_WindowTexts;
    // The raw text's length once the pending lines are shown.
    size_t PendingRawTextLength();
    void PutRawTextOnTop(const std::string& text);
    void ReplaceRawText(const std::string& text);
    // Pending raw lines that a direct write of the raw text makes moot.
    void DropPendingRawText();
    // True when a received value lies within what an instrument can report;
    // otherwise it is counted in m_nBadFields and must not be stored.
    bool Reportable(double value, double lo, double hi);
    int64_t ReplayFileLength();
    void ReplayTick();
    void EndReplayTick();
    void PaceReplay();
    // The replay buttons' states: while a replay runs, and when none does.
    void ServiceTick();
    void EchoLine(const std::string& text);
    DampenFilters& Filters() { return *m_pFilters; }
    double TrueFromMagnetic(double bearing) const;
    static std::string ElapsedText(double hours);
    void UpdateTrueWind();
    void StoreAppWind(double angle, double speed);
    void StoreTrueWindAsApparent(double angle_from_bow, double speed);
    bool VwrHasPriority();
    // The remote ship's report for a line from a network connection.
    std::unique_ptr<CTargets> RemoteRecord(const NmeaSentence& s) const;
    void SendRemoteReport(NmeaSentence& s, std::unique_ptr<CTargets> record);
    void EnableDepthControl(int id);
    void AgeSurfaceDepth();
    void SetSurfaceDepth(float depth);

    // Heading, speed, position and time sentences.
    int OnHDT(NmeaSentence& s);
    int OnHDM(NmeaSentence& s);  // also HCC, HCD
    int OnHDG(NmeaSentence& s);
    int OnVHW(NmeaSentence& s);
    int OnRMC(NmeaSentence& s);
    int OnVTG(NmeaSentence& s);
    int OnGGA(NmeaSentence& s);
    int OnGLL(NmeaSentence& s);
    int OnGLP(NmeaSentence& s);
    int OnGSA(NmeaSentence& s);
    int OnGSV(NmeaSentence& s);
    int OnZDA(NmeaSentence& s);
    int OnZTG(NmeaSentence& s);
    // Wind, depth and water sentences.
    int OnRecognisedOnly(NmeaSentence& s);  // VPW, VWT, VLW
    int OnVWR(NmeaSentence& s);
    int OnMWV(NmeaSentence& s);
    int OnMWD(NmeaSentence& s);
    int OnDBK(NmeaSentence& s);
    int OnDBS(NmeaSentence& s);
    int OnDBT(NmeaSentence& s);
    int OnDPT(NmeaSentence& s);
    int OnMTW(NmeaSentence& s);
    int OnXDR(NmeaSentence& s);
    // Radar and ARPA target sentences.
    int OnRSD(NmeaSentence& s);
    int OnTTM(NmeaSentence& s);
    int OnTLL(NmeaSentence& s);
    // Hands a radar report to UpdateTarget; a target the radar has lost is
    // hidden. Returns 1.
    int HandToTargetList(std::unique_ptr<CTargets> record, const char* tag, bool lost);
};

// NMEA ddmm.mmmm / dddmm.mmmm and a hemisphere to signed decimal degrees
// ("S" and "W" negative). A field without "." is read as ddmm / dddmm.
double NmeaLatLonToDegrees(const std::string& text, const std::string& hemisphere);
// A latitude within 90 and a longitude within 180 degrees: any other is a
// garbled field, refused where it comes in.
bool IsOnTheGlobe(double lat, double lng);

extern kvoNMEA g_NMEA;

// Recomputes g_NMEA's true wind speed and angle from its apparent wind and
// the boat's heading or course and speed (hub_true_wind.cpp).
void ComputeTrueWind();
