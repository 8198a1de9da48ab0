/*
 * Builds the view's helpers, ties the view to the global hub and, when it ends, detaches it from
 * the hub, the radar and the race-start form. Those globals hold plain pointers, so the destructor
 * clears each one only while it still refers to this view's own object. Loading and saving
 * settings share one bundle, TargetsOf, which names the owner of each record. A redraw request
 * sets a flag and invalidates the window.
 */
#include "kvo/view/model/chart_view_model.h"

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/alarm_options.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/settings_store.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/dialogs/routes/race_start_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_hub_link.h"
#include "kvo/view/model/view_man_over_board.h"
#include "kvo/view/model/view_targets.h"
#include "kvo/view/targets/target_layer.h"
#include "platform/profile/profile_store.h"

// Members are built in the header's declaration order: the port settings must precede m_Ports, and
// m_DangerOutputs must exist before m_TargetLayer dereferences it.
ChartViewModel::ChartViewModel(ViewPortEnvironment ports)
    : m_Ports(m_PortSettings, m_OutputPorts, g_NMEA,
              kvo::serial::SerialPortMap(kvo::profile::AppProfile(), std::move(ports.devices)),
              std::move(ports.factory)),
      m_pMob(std::make_unique<ViewManOverBoard>(*this)),
      m_pHubLink(std::make_unique<ChartViewHubLink>(*this)),
      m_DangerOutputs(std::make_unique<DangerWarningOutputs>()),
      m_TargetLayer(std::make_unique<TargetLayer>(g_NMEA, g_Radar, *m_DangerOutputs)),
      m_RadarLink(MakeRadarViewLink(*this)) {
    ConnectRouteEditing(*this);
}

ManOverBoard& ChartViewModel::Mob() {
    return m_pMob->Procedure();
}

const ManOverBoard& ChartViewModel::Mob() const {
    return m_pMob->Procedure();
}

void ChartViewModel::ConnectHub() {
    g_NMEA.m_pView = m_pHubLink.get();
}

ViewWindow& ChartViewModel::Window() const {
    static ViewWindow no_window;
    return m_pWindow ? *m_pWindow : no_window;
}

void ChartViewModel::FullRedraw() {
    // Set before the invalidation, so the paint it leads to finds the flag already raised.
    m_RedrawChart = true;
    Window().Invalidate();
}

void ChartViewModel::CentreChartAt(int north, int east) {
    ovHome(north, east);
    FullRedraw();
}

ChartViewModel::~ChartViewModel() {
    // The ports go first: their listeners post into this view. The hub
    // must not reach a view that has gone.
    m_Ports.CloseAll();
    if (g_NMEA.m_pView == m_pHubLink.get()) g_NMEA.m_pView = nullptr;
    // g_Radar outlives every view: it must not reach this one afterwards.
    if (g_Radar.m_pView == m_RadarLink.get()) g_Radar.m_pView = nullptr;
    // So does the Race Start form, whose timer redraws this view.
    if (g_DlgRaceStart.m_pWaypoints == &m_Waypoints) {
        g_DlgRaceStart.m_pWaypoints = nullptr;
        g_DlgRaceStart.m_Redraw = nullptr;
    }
    // Runs in the destructor's body, while the members are still alive.
    CloseChartLibrary();
}

namespace {

// Entries are matched by position, so their order must follow SettingsStoreTargets.
SettingsStoreTargets TargetsOf(ChartViewModel& v) {
    return SettingsStoreTargets{
        g_NavTools,       g_NMEA.m_Fuel,   g_NMEA,         v, g_NMEA.m_WanServer, g_TargetDisplay,
        v.m_PortSettings, v.m_OutputPorts, &g_AlarmOptions};
}

}  // namespace

void ChartViewModel::LoadSettings() {
    auto& profile = kvo::profile::AppProfile();
    LoadGribRequestArea(profile, *this);
    SettingsStoreTargets targets = TargetsOf(*this);
    ::LoadSettings(profile, targets);
    g_NMEA.m_bFuelLoaded = true;
}

bool ChartViewModel::SaveSettings() {
    // The device switches lived in the hub since the start-up.
    if (g_NMEA.m_pView == m_pHubLink.get()) TakeDeviceSwitchesFromHub(g_NMEA, m_OutputPorts);
    SettingsStoreTargets targets = TargetsOf(*this);
    // The :: selects the free function; a plain SaveSettings would find this member instead.
    return ::SaveSettings(kvo::profile::AppProfile(), targets);
}
