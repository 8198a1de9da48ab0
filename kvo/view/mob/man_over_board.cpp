#include "kvo/view/mob/man_over_board.h"

#include <ctime>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/hub/hub.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/waypoint.h"

namespace {

constexpr int kStrEndMob = 35678;
constexpr int kStrStartCaption = 35679;
constexpr int kStrStartFrame = 35680;
constexpr int kStrHelp = 36073;
constexpr int kStrManOverBoard = 36106;
constexpr int kStrStartPrompt = 37037;

constexpr int kSignalManOverBoard = 13;
// The harbour-approach level shows the water around the boat in detail.
constexpr short kManOverBoardLevel = 9;
constexpr double kNoOrigin = -99999.0;

// The MOB waypoint's look: the MOB symbol on red, name and range and
// bearing shown, an arrival alarm 50 m around it.
constexpr int kMobShape = 32;
constexpr int kMobLabel = 27;
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr double kMobAlarmRadiusMetres = 50.0;

// The 24 characters of the C library's ctime text, local time.
std::string CtimeText(int64_t t) {
    const time_t value = static_cast<time_t>(t);
    char text[32] = "";
    if (!ctime_r(&value, text)) return {};
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

int64_t UtcNow() {
    return CUtcClock::Now();
}

}  // namespace

ManOverBoard::ManOverBoard(ManOverBoardView& view, ManOverBoardPrompt& prompt, kvoNMEA& hub)
    : m_pClock(&UtcNow), m_View(view), m_Prompt(prompt), m_Hub(hub) {}

int ManOverBoard::StartManOverBoard(int quiet) {
    if (m_bActive) {
        AskToEnd();
    } else if (quiet == 1 || ConfirmStart()) {
        Start();
    }
    m_View.RedrawAll();
    return 1;
}

CWaypoint* ManOverBoard::Waypoint() const {
    return m_WaypointPosition ? m_View.GetWaypointAt(m_WaypointPosition) : nullptr;
}

bool ManOverBoard::MoveWaypoint(double lat, double lng, const std::string& note_prefix) {
    CWaypoint* waypoint = Waypoint();
    if (!waypoint) return false;
    waypoint->lat = lat;
    waypoint->lon = lng;
    waypoint->note = note_prefix + waypoint->note;
    return true;
}

void ManOverBoard::AskToEnd() {
    if (!m_Prompt.AskYesNo(ResString(kStrEndMob) + " ...", ResString(kStrManOverBoard))) return;
    m_View.ShowNavigationPanel(false);
    if (m_WaypointPosition) {
        // The waypoint stays in the list, no longer a destination to reach.
        if (CWaypoint* waypoint = Waypoint()) {
            m_View.SetCurrentWaypoint(waypoint);
            waypoint->destination = 0;
            waypoint->alarm = 0;
        }
        OutputLeg& leg = m_Hub.m_OutLeg;
        leg.m_LegOriginLat = kNoOrigin;
        leg.m_LegOriginLng = 0.0;
        leg.m_LegDestLat = 0.0;
        leg.m_LegDestLng = 0.0;
        leg.m_bLegActive = 0;
        m_WaypointPosition = 0;
    }
    m_bActive = 0;
}

bool ManOverBoard::ConfirmStart() {
    BeepClick();
    const ManOverBoardBox box{ResString(kStrStartCaption), ResString(kStrStartFrame),
                              "\n" + ResString(kStrStartPrompt), "MOB " + ResString(kStrHelp)};
    for (;;) {
        const ManOverBoardPrompt::Answer answer = m_Prompt.AskToStart(box);
        if (answer != ManOverBoardPrompt::Answer::kMore)
            return answer == ManOverBoardPrompt::Answer::kOk;
        // The help never starts the procedure; the box comes back after it.
        CUtils::ShellOpenFile(CUtils::DataRootFile("mob.txt"));
    }
}

void ManOverBoard::Start() {
    m_bActive = 1;
    m_View.ClearNavigationPanel();
    m_View.ShowNavigationPanel(true);
    m_Time = m_pClock();
    m_View.SetNavigationPanelCaption("MOB  " + CUtcClock().FormatTimeStyle(m_Time, 7) + "Z");
    m_View.ClearWaypointDestination();

    const double lat = m_Hub.m_Lat;
    const double lng = m_Hub.m_Lng;
    m_WaypointPosition = m_View.AddWaypoint(lat, lng, "M.O.B.");
    if (CWaypoint* waypoint = Waypoint()) {
        m_View.SetCurrentWaypoint(waypoint);
        waypoint->destination = 1;
        waypoint->save_in_default = 1;
        waypoint->autoload = 1;
        waypoint->alarm = 1;
        waypoint->alarm_radius = kMobAlarmRadiusMetres;
        waypoint->clr_back = kRed;
        waypoint->label = kMobLabel;
        waypoint->size = 0;
        waypoint->scale = 0;
        waypoint->shape = kMobShape;
        waypoint->crossed = 1;
        waypoint->note = ResString(kStrManOverBoard) + " :  " + CtimeText(m_Time);
        waypoint->arr_utc = m_Time;
        m_View.DrawWaypoint(*waypoint);
    }
    g_NavTools.CourseLine = 1;

    OutputLeg& leg = m_Hub.m_OutLeg;
    leg.m_LegDestName = "MOB";
    leg.m_LegOriginName = "HERE";
    leg.m_LegOriginLat = lat;
    leg.m_LegOriginLng = lng;
    leg.m_LegDestLat = lat;
    leg.m_LegDestLng = lng;
    leg.m_bLegActive = 1;

    ovSetLevel(kManOverBoardLevel);
    PlaySignal(kSignalManOverBoard, 1, 0);
}
