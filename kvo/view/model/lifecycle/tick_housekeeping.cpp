// The slow ticks: 4800 ms (the serial ports kept alive and the port pane,
// auto-panning, a full chart redraw now and then), 5050 ms (the past track
// sampled, the arrival and anchor watch) and 60000 ms (the periodic saves
// and the timed restarts of the track and the raw NMEA log).

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/lifecycle/auto_pan.h"
#include "kvo/view/model/lifecycle/view_ticks.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/ports/port_keep_alive.h"

namespace {

// Every tenth 4800 ms tick (the first time on the fifth) the charts are
// drawn again in full.
constexpr int kRedrawEvery = 10;
constexpr int kFirstRedraw = 5;

void AutoPan(ChartViewModel& view) {
    AutoPanInput in;
    DegreeToScreen(g_NMEA.m_Lat, g_NMEA.m_Lng, &in.ship.x, &in.ship.y, 0);
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &in.ship_north, &in.ship_east);
    ovGetHome(&in.centre_north, &in.centre_east);
    in.client = view.Window().ClientRect();
    in.cog = g_NMEA.m_Cog;
    in.rotation = static_cast<int16_t>(ovGetRotAngle());
    in.ready = g_NavTools.AC_Ready;
    in.back = g_NavTools.AC_Return;
    const AutoPanDecision d = DecideAutoPan(in);
    switch (d.move) {
        case AutoPanMove::kNone:
            return;
        case AutoPanMove::kCentreOnShip:
            view.CentreChartAt(in.ship_north, in.ship_east);
            return;
        case AutoPanMove::kLeadShip: {
            int north = 0, east = 0;
            if (ScreenToMerc(d.lead.x, d.lead.y, &north, &east)) view.CentreChartAt(north, east);
            return;
        }
    }
}

}  // namespace

void Tick4800(ChartViewModel& view) {
    view.Window().SetPaneText(kPaneIdPorts, KeepSerialPortsAlive(view.m_Ports, g_NMEA));
    if (view.m_AutoCentre) AutoPan(view);
    ++view.m_Tick4800Count;
    if ((view.m_Tick4800Count + kFirstRedraw) % kRedrawEvery == 0) view.FullRedraw();
}

void Tick5050(ChartViewModel& view) {
    if (g_NavTools.BaseStationMode) return;
    if (view.m_PastTrack) view.m_PastTrack->SamplePastTrack(g_NMEA);
    WatchArrivalAndAnchor(view);
}

// The track's recorder keeps the one restart count: it restarts the raw
// NMEA log with the track (view_past_track.cpp), in base-station mode too.
void Tick60000(ChartViewModel& view) {
    if (view.m_PastTrack) view.m_PastTrack->OnMinuteTick();
}
