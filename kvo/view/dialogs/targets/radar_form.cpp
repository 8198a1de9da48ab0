// The Acquired Targets form: its settings and the program-wide parts (the
// AIS log, the chart's selection), the window's life and timers, and the
// list with its rows, sorting, purge, track pruning and details.
#include "kvo/view/dialogs/targets/radar_form.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/targets.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAccuracy = 36001,
    kAcquisitions = 36002,
    kAdded = 36004,
    kAge = 36005,
    kAlarmsText = 36260,
    kBaseStation = 36257,
    kBeam = 36018,
    kCallSign = 36024,
    kCollisionPotential = 36031,
    kDestination = 36045,
    kDisabled = 36052,
    kDistanceToCPA = 35663,
    kDraught = 36056,
    kErrorText = 36061,
    kFirst = 36065,
    kFixFrom = 36067,
    kFriend = 36069,
    kHighText = 36077,
    kIgnoreStationary = 36080,
    kIndefinite = 36082,
    kInvalid = 36083,
    kLast = 36085,
    kLength = 36092,
    kNA = 36115,
    kNotInFriendsList = 35609,
    kNotInTargetList = 35608,
    kNothingSelected = 36133,
    kOffText = 36259,
    kPathsHaveCrossed = 35607,
    kPurgedOlderThan = 35723,
    kSafeDistance = 36174,
    kSafeTime = 36175,
    kShipName = 36186,
    kSource = 36196,
    kStatus = 36204,
    kTimeToInactive = 36219,
    kTotal = 36221,
    kTotalTargets = 36223,
    kTrackLength = 36226,
    kTypeText = 36231,
    kVeryHigh = 36240,
    kZero = 36249,
};

}  // namespace

// The constructor runs during static initialisation and writes the defaults through
// g_TargetDisplay, while of g_NMEA it only stores a reference.
CRadar& g_Radar = *new CRadar(g_NMEA, g_TargetDisplay);

// The position in this table is the column number used by RowText, CompareTargets, m_SortDirection
// and Row::texts. OnRowSelected also reads column 8 by number, so moving an entry means changing
// all of these together.
const CRadar::Column CRadar::kColumns[kColumnCount] = {
    {"MMSI", 0, Column::kLeft, 65},   {"", 36116, Column::kLeft, 108},  // Name
    {"", 36168, Column::kRight, 52},                                    // Rng
    {"", 36023, Column::kRight, 42},                                    // Brg
    {"", 36188, Column::kCentre, 40},                                   // Show
    {"", 36231, Column::kCentre, 20},                                   // Type
    {"", 36005, Column::kCentre, 38},                                   // Age
    {"", 36009, Column::kCentre, 35},                                   // Alive
    {"", 36038, Column::kCentre, 37},                                   // Crash
    {"TCPA", 0, Column::kCentre, 45}, {"DCPA", 0, Column::kCentre, 45},
};

namespace {

// Upper limits in minutes for the track-length setting. OnInitDialog picks one by BaseStationMode
// and clamps the stored value to it.
constexpr int kTrackLengthDuz = 120;
constexpr int kBaseStationTrackLengthDuz = 30;
// Used for a target's own position in the details; its CPA position is printed with 2 decimals
// instead.
constexpr int kCoordinateDecimals = 3;

// Reduces a difference to -1, 0 or 1, so CompareTargets can multiply it by the sort direction. A
// NaN gives 0, because both comparisons are false.
int Sign(double v) {
    return (v > 0) - (v < 0);
}

}  // namespace

CRadar::CRadar(kvoNMEA& hub, TargetDisplaySettings& display) : m_Display(display), m_Hub(hub) {
    // The defaults of "Settings\\AIS", for a form the store has not filled.
    m_Display.ShowSettings = 0;
    m_Display.RADARrangerings = 0;
    m_Display.RADARCursor = 1;
    m_Display.TRGTSlog2file = 0;
    m_Display.TRGTSshowall = 1;
    m_Display.TRGTSdangerous = 0;
    m_Display.TRGTSlarge = 0;
    m_Display.TRGTStracks = 1;
    m_Display.TRGTStracksJoin = 0;
    m_Display.TRGTSautohide = 0;
    m_Display.TRGTSautopurge = 0;
    // Minutes of track to keep; 0 keeps tracks without limit.
    m_Display.TRGTS_Tracklength = 9;
    // Minutes without news before a target counts as inactive; 0 turns the check and the purge
    // off.
    m_Display.TRGTS_Inactive = 9;
    m_Display.TRGTS_CPA_time = 2;
    m_Display.TRGTS_CPA_dist = 2;
    // Held in tenths of a speed unit: 15 becomes 15 * 0.1 = 1.5 when the label is formatted.
    m_Display.TRGTS_Stationary = 15;
}

// Defined here, where targets.h is included, because destroying the m_PendingManual unique_ptr
// needs the complete CTargets type.
CRadar::~CRadar() = default;

// The switch is tested before the pointer, so a null target gives -99999 while logging is off and
// 0 only while it is on.
int CRadar::LogTargetToAisLog(const CTargets* target) {
    if (!m_Display.TRGTSlog2file) return -99999;
    if (!target) return 0;
    return m_Hub.m_AisLog.Append(target->GetAisLogLine()) ? 1 : 0;
}

// The old selection is dereferenced here, so a selected target has to be deselected before it is
// destroyed, as RemoveTarget does. Clearing the old flag before setting the new one also lets the
// same target be selected twice in a row. Null just clears the selection.
int CRadar::SetSelectedTarget(CTargets* target) {
    if (m_pChartSelection) m_pChartSelection->m_Selected = 0;
    m_pChartSelection = target;
    if (target) target->m_Selected = 1;
    if (m_pView) m_pView->ShowSelectedTarget(target);
    return 1;
}

// --- the window's life ------------------------------------------------------------

void CRadar::OnInitDialog() {
    m_PendingManual = std::make_unique<CTargets>();
    m_Display.TRGTSshowall = 1;
    m_Buttons.alarms = ResString(kAlarmsText) + " " + ResString(kOffText);
    // The limit has to be known before the next line clamps with it. In base-station mode a stored
    // length of 60 becomes 30, while 0 passes unchanged and keeps its meaning of no limit.
    m_TrackLengthDuz = g_NavTools.BaseStationMode ? kBaseStationTrackLengthDuz : kTrackLengthDuz;
    m_Display.TRGTS_Tracklength = std::clamp(m_Display.TRGTS_Tracklength, 0, m_TrackLengthDuz);
    m_Display.TRGTS_Inactive = std::clamp(m_Display.TRGTS_Inactive, 0, 20);
    m_Display.TRGTS_Stationary = std::clamp(m_Display.TRGTS_Stationary, 0, 20);
    m_Display.TRGTS_CPA_time = std::clamp(m_Display.TRGTS_CPA_time, 0, 5);
    m_Display.TRGTS_CPA_dist = std::clamp(m_Display.TRGTS_CPA_dist, 0, 5);
    // The join switch has a profile key of its own; the drawing reads the copy.
    g_NavTools.TrackJoin = m_Display.TRGTStracksJoin;
    EnableTargetButtons(nullptr, false);
    // Runs after the clamps so that the labels show the values actually in force.
    UpdateSliderLabels();
}

// The switches are loaded before the list is rebuilt, and RebuildList sorts the rows, so the
// search for the chart's selection below works on final row positions.
void CRadar::OnShow() {
    m_Pointer = g_NavTools.TRGTSpointer;
    m_UseCog = g_NavTools.TRGTSusecog;
    m_DrawLabel = g_NavTools.TRGTSdrawlabel;
    m_ShowName = g_NavTools.TRGTSshowname;
    m_ShowMmsi = g_NavTools.TRGTSshowmmsi;
    m_ShowCallsign = g_NavTools.TRGTSshowcallsign;
    m_Join = g_NavTools.TrackJoin;
    m_Shown = true;
    RebuildList();
    // The chart's selection takes precedence over the row mark that RebuildList carried over. If
    // the selected target has no row, the carried mark stays.
    if (m_pChartSelection) {
        for (size_t i = 0; i < m_Rows.size(); ++i)
            if (m_Rows[i].mmsi == m_pChartSelection->m_Mmsi) OnRowSelected(static_cast<int>(i));
    }
}

void CRadar::OnHide() {
    g_NavTools.TRGTSpointer = m_Pointer;
    g_NavTools.TRGTSusecog = m_UseCog;
    g_NavTools.TRGTSdrawlabel = m_DrawLabel;
    g_NavTools.TRGTSshowname = m_ShowName;
    g_NavTools.TRGTSshowmmsi = m_ShowMmsi;
    g_NavTools.TRGTSshowcallsign = m_ShowCallsign;
    g_NavTools.TrackJoin = m_Join;
    // The join switch is stored twice: OnInitDialog overwrites g_NavTools.TrackJoin from this
    // record, so without this line a change made in the dialog would be lost at the next
    // initialisation.
    m_Display.TRGTStracksJoin = m_Join;
    m_Shown = false;
}

// Looks the key up in a table that pairs the dialog's own member with its program-wide copy, and
// writes both at once. An unknown key changes nothing.
void CRadar::OnDisplaySwitch(const std::string& key, int checked) {
    struct Switch {
        const char* key;
        int CRadar::*own;
        int* copy;
        bool label;  // the chart shows it at once
    };
    // A switch added here also needs its line in OnShow and OnHide, otherwise the two copies drift
    // apart when the window is shown or hidden.
    const Switch switches[] = {
        {"TRGTSpointer", &CRadar::m_Pointer, &g_NavTools.TRGTSpointer, false},
        {"TRGTSusecog", &CRadar::m_UseCog, &g_NavTools.TRGTSusecog, false},
        {"TRGTSdrawlabel", &CRadar::m_DrawLabel, &g_NavTools.TRGTSdrawlabel, true},
        {"TRGTSshowname", &CRadar::m_ShowName, &g_NavTools.TRGTSshowname, true},
        {"TRGTSshowmmsi", &CRadar::m_ShowMmsi, &g_NavTools.TRGTSshowmmsi, true},
        {"TRGTSshowcallsign", &CRadar::m_ShowCallsign, &g_NavTools.TRGTSshowcallsign, true},
        {"TRGTStracksJoin", &CRadar::m_Join, &g_NavTools.TrackJoin, false},
    };
    for (const Switch& s : switches) {
        if (key != s.key) continue;
        // Any non-zero check state is stored as 1.
        this->*s.own = checked ? 1 : 0;
        *s.copy = this->*s.own;
        // The redraw follows the store because the chart drawing reads the program-wide copy.
        if (s.label && m_pView) m_pView->RedrawChart();
        return;
    }
}

// Track length and inactivity time have a worded label for 0, since there 0 means no limit or
// switched off and not zero minutes. The other three print their number as it is.
void CRadar::UpdateSliderLabels() {
    m_TrackLengthLabel =
        m_Display.TRGTS_Tracklength == 0
            ? ResString(kTrackLength) + " : " + ResString(kIndefinite)
            : StrPrintf("%s %i min", ResString(kTrackLength).c_str(), m_Display.TRGTS_Tracklength);
    m_InactiveLabel =
        m_Display.TRGTS_Inactive == 0
            ? ResString(kTimeToInactive) + " : " + ResString(kDisabled)
            : ResString(kTimeToInactive) + StrPrintf(" %i min", m_Display.TRGTS_Inactive);
    m_StationaryLabel = ResString(kIgnoreStationary) +
                        StrPrintf(" [<%s]", CUtils::FormatSpeed(m_Display.TRGTS_Stationary * 0.1f,
                                                                g_NavTools.Speeds, 1, 0)
                                                .c_str());
    m_CpaTimeLabel =
        StrPrintf("CPA %s %i min", ResString(kSafeTime).c_str(), m_Display.TRGTS_CPA_time);
    m_CpaDistanceLabel = StrPrintf(
        "CPA %s %s", ResString(kSafeDistance).c_str(),
        CUtils::FormatDistance(m_Display.TRGTS_CPA_dist, g_NavTools.Distances, 0).c_str());
}

// Passes the cursor switch on to g_NavTools on each tick, so a changed check box takes effect
// without an event of its own, then refreshes the radar cursor texts from the hub.
void CRadar::OnTimer500() {
    g_NavTools.TargetCursor = m_Display.RADARCursor;
    const RadarValues& r = m_Hub.m_Radar;
    m_RadarCursorScaleText = CUtils::DoubleToText(r.m_RadarRangeScale, 2);
    m_RadarCursorPositionText =
        CUtils::FormatCoordinate(r.m_RadarCursorLat, "lat", g_NavTools.Coordinates, 2) + ", " +
        CUtils::FormatCoordinate(r.m_RadarCursorLng, "long", g_NavTools.Coordinates, 2);
}

// Purging and track pruning go on while the window is hidden; only the row refresh and the status
// text below need it shown. The purge comes first, so the refresh does not spend work on targets
// about to go.
void CRadar::OnTimer4000() {
    if (!m_Busy && m_Display.TRGTS_Inactive != 0 && m_Display.TRGTSautopurge) PurgeInactive();
    // The test for 0 is needed here because PruneTracks has none: a length of 0 would put its
    // cut-off at the present moment instead of keeping everything.
    if (m_Display.TRGTS_Tracklength != 0) PruneTracks();
    if (!m_Shown) return;
    // A row whose target has gone is left with its last texts.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].mmsi >= 0 && FindTargetByMmsi(m_Rows[i].mmsi)) UpdateRow(i);
    const size_t rowsBefore = m_Rows.size();
    const auto& list = m_Hub.m_TargetList;
    // The first rowsBefore entries of the hub's list are taken to have rows already, so new
    // targets are expected at its end. With 12 rows and 14 targets, entries 12 and 13 get rows.
    // They are appended unsorted until the next SortRows.
    for (size_t i = rowsBefore; i < list.size(); ++i)
        if (list[i]) AddRow(*list[i]);
    const size_t added = m_Rows.size() - rowsBefore;
    m_StatusText.clear();
    if (added > 0)
        m_StatusText = StrPrintf("%i %s. ", static_cast<int>(added), ResString(kAdded).c_str());
    m_StatusText +=
        StrPrintf("%s = %i", ResString(kTotal).c_str(), static_cast<int>(m_Rows.size()));
}

// --- the list -------------------------------------------------------------------------

CTargets* CRadar::FindTargetByMmsi(int32_t mmsi) const {
    // A linear search that skips empty slots and returns the first match. The pointer still
    // belongs to the hub's list and must not be kept past the target's removal.
    for (const auto& t : m_Hub.m_TargetList)
        if (t && t->m_Mmsi == mmsi) return t.get();
    return nullptr;
}

// Any negative MMSI in the marked row is reported as -1, so callers need only one test for having
// no usable selection.
int32_t CRadar::GetSelectedMmsi() const {
    if (m_SelectionMark < 0 || m_SelectionMark >= static_cast<int>(m_Rows.size())) return -1;
    const int32_t mmsi = m_Rows[static_cast<size_t>(m_SelectionMark)].mmsi;
    return mmsi < 0 ? -1 : mmsi;
}

// The grade comes back as display text and is matched against the string table, so GetRiskText and
// this method must use the same entries. A text that matches none of the three ends as "L".
std::string CRadar::CrashLetter(const CTargets& t) const {
    uint32_t colour = 0;
    const std::string grade =
        t.GetRiskText(colour, m_Display.TRGTS_CPA_time, m_Display.TRGTS_CPA_dist);
    if (grade == ResString(kZero)) return "-";      // ZERO
    if (grade == ResString(kVeryHigh)) return "V";  // VERY HIGH
    if (grade == ResString(kHighText)) return "H";  // HIGH
    return "L";
}

// ComputeCpa runs before the texts are made because the Crash, TCPA and DCPA columns read the CPA
// members stored in the target. It is not a const method, hence the cast; its four output values
// are not used here.
void CRadar::FillRowTexts(Row& row, const CTargets& t) {
    double cpaLat, cpaLon, run, dcpa;
    CTargets& target = const_cast<CTargets&>(t);
    target.ComputeCpa(m_Hub.m_Lat, m_Hub.m_Lng, m_Hub.m_Cog, m_Hub.m_Sog, cpaLat, cpaLon, run,
                      dcpa);
    row.mmsi = t.m_Mmsi;
    for (int c = 0; c < kColumnCount; ++c) row.texts[static_cast<size_t>(c)] = RowText(t, c);
}

std::string CRadar::RowText(const CTargets& t, int column) const {
    // Without a position there is nothing to measure from the ship.
    if (!HasPosition(t) && (column == 2 || column == 3 || column == 9 || column == 10)) return {};
    double distance = 0.0, bearing = 0.0;
    if (column == 2 || column == 3)
        CUtils::DistanceBearing(m_Hub.m_Lat, m_Hub.m_Lng, t.m_Lat, t.m_Lon, &distance, &bearing);
    // Age is kept in seconds and shown in minutes: 90 seconds gives 1.5.
    const double ageMinutes = t.GetAgeSeconds() / 60.0;
    switch (column) {
        case 0:
            return std::to_string(t.m_Mmsi);
        case 1:
            return t.m_Name;
        case 2:
            return CUtils::FormatDistance(distance, g_NavTools.Distances, 1);
        case 3:
            return CUtils::FormatHeading(bearing, false, t.m_Lat, t.m_Lon,
                                         g_NavTools.CompassDecimal);
        case 4:
            return t.m_Visible ? "Y" : "N";
        case 5:
            return std::string(1, t.m_ClassLetter);
        case 6:
            return StrPrintf("%.1f", ageMinutes);
        case 7:
            // The limit itself still counts as alive: with 9 minutes, 540 seconds gives "Y" and
            // 541 gives "N". PurgeInactive uses the same strict comparison. A limit of 0 gives "Y"
            // for all ages.
            return m_Display.TRGTS_Inactive != 0 &&
                           t.GetAgeSeconds() > m_Display.TRGTS_Inactive * 60
                       ? "N"
                       : "Y";
        case 8:
            return CrashLetter(t);
        case 9:
            return StrPrintf("%.1f", t.m_Tcpa);
        // Column 10, DCPA.
        default:
            return StrPrintf("%.2f", t.m_Dcpa);
    }
}

// Appends without sorting and without touching the selection mark; RebuildList sorts once after
// adding its rows.
void CRadar::AddRow(const CTargets& target) {
    Row row;
    FillRowTexts(row, target);
    m_Rows.push_back(std::move(row));
}

void CRadar::UpdateRow(size_t row) {
    if (row >= m_Rows.size()) return;
    if (const CTargets* t = FindTargetByMmsi(m_Rows[row].mmsi)) FillRowTexts(m_Rows[row], *t);
}

// Copies name, colour and visibility from the friends list into the matching targets. Targets
// without an entry are left as they are.
void CRadar::ApplyFriendMarks() {
    for (const auto& t : m_Hub.m_TargetList) {
        if (!t) continue;
        const int at = m_Hub.FindFriend(t->m_Mmsi, 0);
        if (at < 0) continue;
        const CAisFriend& f = *m_Hub.m_FriendsList[static_cast<size_t>(at)];
        t->m_IsFriend = 1;
        t->m_FriendName = f.m_Name;
        t->m_FriendColour = f.m_Colour;
        // The friend's hide flag replaces whatever visibility the target had, on each rebuild of
        // the list.
        t->m_Visible = f.m_Hide ? 0 : 1;
    }
}

// The friend marks are applied before the rows are made because the Show column reads m_Visible.
// Sorting comes before the details, since it may move the mark.
void CRadar::RebuildList() {
    const int mark = m_SelectionMark;
    m_Rows.clear();
    ApplyFriendMarks();
    for (const auto& t : m_Hub.m_TargetList)
        if (t) AddRow(*t);
    m_StatusText =
        StrPrintf("%s = %i", ResString(kTotalTargets).c_str(), static_cast<int>(m_Rows.size()));
    if (m_Rows.empty()) {
        m_SelectionMark = -1;
    } else {
        // The mark is carried over as a position, not as a target: mark 1 stays 1 in a list of 3
        // rows, while mark 5 no longer fits and falls back to 0.
        m_SelectionMark = mark >= 0 && mark < static_cast<int>(m_Rows.size()) ? mark : 0;
    }
    SortRows();
    UpdateDetails();
}

// A negative result puts a before b. With a sort direction of 0 for the column, all targets
// compare as equal.
int CRadar::CompareTargets(const CTargets& a, const CTargets& b, int column) const {
    const int direction = m_SortDirection[static_cast<size_t>(column)];
    int r = 0;
    switch (column) {
        case 0:
            // Subtracting as double avoids int32 overflow, as with 2000000000 - (-2000000000).
            r = Sign(static_cast<double>(a.m_Mmsi) - b.m_Mmsi);
            break;
        case 1:
            r = Sign(std::strcmp(a.m_Name.c_str(), b.m_Name.c_str()));
            break;
        case 2:
        case 3: {
            double da, ba, db, bb;
            CUtils::DistanceBearing(m_Hub.m_Lat, m_Hub.m_Lng, a.m_Lat, a.m_Lon, &da, &ba);
            CUtils::DistanceBearing(m_Hub.m_Lat, m_Hub.m_Lng, b.m_Lat, b.m_Lon, &db, &bb);
            r = column == 2 ? Sign(da - db) : Sign(ba - bb);
            break;
        }
        case 4:
            r = Sign(a.m_Visible - b.m_Visible);
            break;
        case 5:
            r = Sign(a.m_ClassLetter - b.m_ClassLetter);
            break;
        case 6:
        // Alive is derived from the age, so both columns sort by age.
        case 7:
            r = Sign(static_cast<double>(a.GetAgeSeconds() - b.GetAgeSeconds()));
            break;
        case 8:
            // The letters sort by character code: "-", "H", "L", "V".
            r = Sign(std::strcmp(CrashLetter(a).c_str(), CrashLetter(b).c_str()));
            break;
        // For example, 5 comes before 10 (both positive, 5 - 10 < 0), 5 before -3 (-3 - 5 < 0),
        // and -3 before -8 (-8 + 3 < 0).
        case 9:
            // Approaching targets first, soonest first; then the others.
            r = a.m_Tcpa > 0 && b.m_Tcpa > 0 ? Sign(a.m_Tcpa - b.m_Tcpa)
                                             : Sign(b.m_Tcpa - a.m_Tcpa);
            break;
        default:
            r = Sign(a.m_Dcpa - b.m_Dcpa);
            break;
    }
    return direction * r;
}

// Sorts by the first column with a direction set; OnHeaderClick sees to it that there is only one.
// Before the first header click there is none, and the rows stay in the order of the hub's list.
void CRadar::SortRows() {
    int column = -1;
    for (int c = 0; c < kColumnCount; ++c)
        if (m_SortDirection[static_cast<size_t>(c)] != 0) {
            column = c;
            break;
        }
    if (column < 0) return;
    // While this is set PurgeInactive returns at once, so the target pointers collected below stay
    // valid during the sort.
    m_Busy = 1;
    // Saves a linear search of the target list for each comparison. With duplicate MMSIs emplace
    // keeps the first target, the same one FindTargetByMmsi returns.
    std::unordered_map<int32_t, const CTargets*> byMmsi;
    for (const auto& t : m_Hub.m_TargetList)
        if (t) byMmsi.emplace(t->m_Mmsi, t.get());
    // Read before the sort, because afterwards the mark's position may hold another target.
    const int32_t marked = GetSelectedMmsi();
    // The stable sort keeps the earlier order among equals: sorting by name and then by type
    // leaves the names in order within each type.
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [&](const Row& x, const Row& y) {
        const auto a = byMmsi.find(x.mmsi), b = byMmsi.find(y.mmsi);
        // Rows whose target has gone keep their place at the end.
        if (a == byMmsi.end() || b == byMmsi.end()) return a != byMmsi.end() && b == byMmsi.end();
        return CompareTargets(*a->second, *b->second, column) < 0;
    });
    // The mark stays with its target.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        if (marked >= 0 && m_Rows[i].mmsi == marked) m_SelectionMark = static_cast<int>(i);
    m_Busy = 0;
}

void CRadar::OnHeaderClick(int column) {
    if (column < 0 || column >= kColumnCount) return;
    const int was = m_SortDirection[static_cast<size_t>(column)];
    m_SortDirection.fill(0);
    // The first click on a column sorts ascending (0 to 1), the next descending (1 to -1), the one
    // after ascending again. The old direction is saved before fill clears the other columns.
    m_SortDirection[static_cast<size_t>(column)] = was == 1 ? -1 : 1;
    SortRows();
}

// Logging and deselecting both read the target, so they come before the erase, and its MMSI is
// copied for the same reason. The target must not be null.
void CRadar::RemoveTarget(CTargets* target) {
    LogTargetToAisLog(target);
    if (m_pChartSelection == target) SetSelectedTarget(nullptr);
    const int32_t mmsi = target->m_Mmsi;
    auto& list = m_Hub.m_TargetList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [target](const auto& t) { return t.get() == target; }),
               list.end());
    m_Rows.erase(std::remove_if(m_Rows.begin(), m_Rows.end(),
                                [mmsi](const Row& r) { return r.mmsi == mmsi; }),
                 m_Rows.end());
    // Keeps the mark inside the shortened list: mark 4 with 4 rows left becomes 3, and an empty
    // list gives -1.
    if (m_SelectionMark >= static_cast<int>(m_Rows.size()))
        m_SelectionMark = static_cast<int>(m_Rows.size()) - 1;
}

void CRadar::PurgeInactive() {
    if (m_Busy || m_FormsOpen || m_Display.TRGTS_Inactive == 0) return;
    const int64_t limit = static_cast<int64_t>(m_Display.TRGTS_Inactive) * 60;
    int removed = 0;
    auto& list = m_Hub.m_TargetList;
    // Goes backwards because RemoveTarget erases from this same list: the entries that shift down
    // have been visited already. An empty list ends the loop before the first pass.
    for (size_t i = list.size(); i-- > 0;) {
        CTargets* t = list[i].get();
        // DSC targets are never purged.
        if (!t || t->GetAgeSeconds() <= limit || t->m_ClassLetter == 'D') continue;
        RemoveTarget(t);
        ++removed;
    }
    if (removed == 0) return;
    m_StatusText = StrPrintf("%i ", removed) + ResString(kPurgedOlderThan) +
                   StrPrintf(" %i min", m_Display.TRGTS_Inactive);
    // The purged targets' symbols go with a redraw of the chart.
    if (m_pView) m_pView->RedrawChart();
}

// Drops track points older than the set length: 9 minutes puts the cut-off 540 seconds before now.
// Callers must rule out a length of 0 first.
void CRadar::PruneTracks() {
    const int64_t oldest =
        TargetClockNow() - static_cast<int64_t>(m_Display.TRGTS_Tracklength) * 60;
    for (const auto& t : m_Hub.m_TargetList)
        if (t) t->PruneHistory(oldest);
}

// Moves the row mark only; the chart's selection changes on a double click. The target may have
// gone since the row was made, so t can be null below.
void CRadar::OnRowSelected(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    m_SelectionMark = row;
    UpdateDetails();
    const CTargets* t = FindTargetByMmsi(m_Rows[static_cast<size_t>(row)].mmsi);
    EnableTargetButtons(t, true);
    // Set after EnableTargetButtons so that this value stands. It uses the Crash text from the
    // row's last refresh, where "-" is the zero grade.
    m_Buttons.pan_to_cpa = m_Rows[static_cast<size_t>(row)].texts[8] != "-";
}

void CRadar::OnRowDoubleClick(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    // If the row's target has gone, the lookup gives null and the chart's selection is cleared.
    SetSelectedTarget(FindTargetByMmsi(m_Rows[static_cast<size_t>(row)].mmsi));
}

void CRadar::UpdateDetails() {
    // Set first so that the early returns below do not leave the previous target's friend text on
    // show.
    m_FriendText = ResString(kNotInFriendsList);
    if (m_SelectionMark < 0 || m_SelectionMark >= static_cast<int>(m_Rows.size())) {
        m_DetailsText = ResString(kNothingSelected) + "\r\n ";
        return;
    }
    const int32_t mmsi = m_Rows[static_cast<size_t>(m_SelectionMark)].mmsi;
    if (mmsi < 0) {
        m_DetailsText = ResString(kErrorText) + " " + ResString(kInvalid) +
                        StrPrintf(".\r\n\r\nMMSI: %i ", static_cast<int>(mmsi));
        return;
    }
    CTargets* t = FindTargetByMmsi(mmsi);
    if (!t) {
        m_DetailsText = StrPrintf("%s.\r\n\r\nMMSI: %i %s.", ResString(kErrorText).c_str(),
                                  static_cast<int>(mmsi), ResString(kNotInTargetList).c_str());
        return;
    }
    double cpaLat, cpaLon, run, dcpa;
    // Refreshes the CPA members in the target itself; the texts below read those, not the local
    // output values.
    t->ComputeCpa(m_Hub.m_Lat, m_Hub.m_Lng, m_Hub.m_Cog, m_Hub.m_Sog, cpaLat, cpaLon, run, dcpa);
    // Either sign alone is enough: a negative time or a negative run to the CPA means the closest
    // point lies behind, so the grade is set to zero without asking GetRiskText.
    const bool crossed = t->m_Tcpa < 0 || t->m_CpaRun < 0;
    std::string grade, cpaPosition;
    if (crossed) {
        grade = ResString(kZero);
        cpaPosition = ResString(kPathsHaveCrossed);
    } else {
        uint32_t colour = 0;
        grade = t->GetRiskText(colour, m_Display.TRGTS_CPA_time, m_Display.TRGTS_CPA_dist);
        cpaPosition = CUtils::FormatCoordinate(t->m_CpaLat, "lat", g_NavTools.Coordinates, 2) +
                      ",  " +
                      CUtils::FormatCoordinate(t->m_CpaLon, "long", g_NavTools.Coordinates, 2);
    }
    // Narrower than crossed: only a negative TCPA replaces DCPA and the distance to CPA with the
    // not-available text. With a TCPA of 2 and a negative run, both are still printed.
    const bool past = t->m_Tcpa < 0;
    const std::string na = ResString(kNA);
    const int units = g_NavTools.Distances;
    auto coordinate = [](double v, const char* kind) {
        return CUtils::FormatCoordinate(v, kind, g_NavTools.Coordinates, kCoordinateDecimals);
    };
    auto depth = [](double metres) { return CUtils::FormatDepth(metres, g_NavTools.Depths, 1); };
    std::string d;
    // Class letter 'P' shows the base-station text in place of a ship's name.
    d += ResString(kShipName) + StrPrintf(": %s\r\n ", t->m_ClassLetter == 'P'
                                                           ? ResString(kBaseStation).c_str()
                                                           : t->m_Name.c_str());
    d += ResString(kStatus) +
         StrPrintf(":\t%s\r\n ", CTargets::GetNavStatusText(t->m_NavStatus).c_str());
    d +=
        ResString(kCallSign) +
        StrPrintf(
            ":\t%s\r\n MMSI:\t%i\r\n IMO:\t%i\r\n LAT: %s    LNG: %s\r\n %s  @  %s  \r\n "
            "HDG: %s   ROT: %s\r\n________________________\r\n ",
            t->m_CallSign.c_str(), static_cast<int>(t->m_Mmsi), static_cast<int>(t->m_Imo),
            coordinate(t->m_Lat, "lat").c_str(), coordinate(t->m_Lon, "long").c_str(),
            IsCogNotAvailable(t->m_Cog) ? na.c_str()
                                        : CUtils::FormatHeading(t->m_Cog, false, t->m_Lat, t->m_Lon,
                                                                g_NavTools.CompassDecimal)
                                              .c_str(),
            CUtils::FormatSpeed(t->m_Sog, g_NavTools.Speeds, 1, 0).c_str(),
            CUtils::FormatHeading(t->m_Heading, false, t->m_Lat, t->m_Lon,
                                  g_NavTools.CompassDecimal)
                .c_str(),
            t->GetRateOfTurnText().c_str());
    // FormatDuration is given hours here, as with the age below, and the TCPA is held in minutes:
    // 90 minutes is passed as 1.5.
    d += ResString(kCollisionPotential) +
         StrPrintf(": %s\r\n   CPA : %s\r\n   TCPA:  %s\r\n   DCPA: %s\r\n ", grade.c_str(),
                   cpaPosition.c_str(), CUtils::FormatDuration(t->m_Tcpa / 60.0, 0).c_str(),
                   past ? na.c_str() : CUtils::FormatDistance(t->m_Dcpa, units, 0).c_str());
    d += ResString(kDistanceToCPA) +
         StrPrintf(": %s\r\n________________________\r\n ",
                   past ? na.c_str() : CUtils::FormatDistance(t->m_CpaRun, units, 0).c_str());
    d += ResString(kTypeText) +
         StrPrintf(":\t%s\r\n ", CTargets::GetShipTypeText(t->m_ShipType, 1).c_str());
    d += ResString(kDestination) +
         StrPrintf(": %s\r\n ETA: %s\r\n\r\n ", t->m_Destination.c_str(), t->m_Eta.c_str());
    // The dimensions are measured from one reference point on board, so length is bow plus stern
    // and beam is port plus starboard: 100 and 20 give a length of 120.
    d += ResString(kLength) + StrPrintf("\t=%s\r\n ", depth(t->m_DimBow + t->m_DimStern).c_str());
    d +=
        ResString(kBeam) + StrPrintf("\t=%s\r\n ", depth(t->m_DimPort + t->m_DimStarboard).c_str());
    d += ResString(kDraught) +
         StrPrintf("\t=%s\r\n________________________\r\n ", depth(t->m_Draught).c_str());
    d += ResString(kSource) + StrPrintf(": %s\r\n ", t->GetSourceText().c_str());
    d += ResString(kAccuracy) +
         StrPrintf(": %s\r\n ", CTargets::GetAccuracyText(t->m_Accuracy).c_str());
    d += ResString(kFixFrom) + StrPrintf(": %s\r\n ", CTargets::GetEpfdText(t->m_Epfd).c_str());
    d += ResString(kFirst) +
         StrPrintf(" (UTC): %s\r\n ", FormatTimeValue(t->m_Created, 3, 0, 0).c_str());
    d += ResString(kLast) +
         StrPrintf(" (UTC): %s\r\n ", FormatTimeValue(t->GetLastPointTime(), 3, 0, 0).c_str());
    // The age goes from seconds to hours: 5400 becomes 1.5. The bracket opened before the history
    // count is closed by the next line.
    d += ResString(kAge) + StrPrintf(" : %s\r\n  (%i ",
                                     CUtils::FormatDuration(t->GetAgeSeconds() / 3600.0, 0).c_str(),
                                     t->GetHistoryCount());
    d += ResString(kAcquisitions) + ")";
    m_DetailsText = d;
    if (t->m_IsFriend) {
        // The colour is printed as at least six hex digits, so a value of 255 shows as 0x0000FF.
        m_FriendText = StrPrintf("%s: %s (0x%06X)", ResString(kFriend).c_str(),
                                 t->m_FriendName.c_str(), static_cast<unsigned>(t->m_FriendColour));
    }
}
