// The displayed past track turned into a route of every 20th point.

#include <cmath>
#include <filesystem>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/route_list.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "platform/raster/raster.h"

namespace {

constexpr int kMarkEvery = 20;

// The mark colour of a recording mode; false for modes without one.
bool ModeMarkColour(int32_t mode, uint32_t* colour) {
    using kvo::raster::Rgb;
    switch (mode) {
        case 0:
            *colour = Rgb(0, 0, 0);
            return true;
        case 1:
            *colour = Rgb(255, 192, 192);
            return true;
        case 2:
            *colour = Rgb(100, 100, 100);
            return true;
        default:
            return false;
    }
}

}  // namespace

int PastTrackRecorder::PastTrackToRoute(CRouteList& routes) {
    if (m_PastTrack.empty() || m_DataRoot.empty()) return 0;
    std::string folder = CUtils::ResolveNoCase(m_DataRoot, "Routes/TrackBack");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (folder.back() != '/') folder += '/';
    const std::string name = CUtils::MakeNextFileName(folder, "PastTrack ", ".rte", 1);
    if (name.empty()) return 0;
    CRoute* route = routes.AddNewRoute(0, 0, name, 1);
    if (!route) return 0;
    route->m_FilePath = folder;
    route->m_LabelMode = 0;
    route->m_Width = 0;

    int n = 0, k = 0;
    for (const CPoo& p : m_PastTrack) {
        if (n == 0 || route->m_ActualStart == 0) route->m_ActualStart = p.m_Time;
        if (n % kMarkEvery == 0) {
            CTurnMark* mark = route->AddTurnMark(p.m_Lat, p.m_Lon, "pt" + std::to_string(n));
            mark->m_State = 0;
            mark->m_PassedTime = p.m_Time;
            mark->m_Name = StrPrintf("PT%04i", k++);
            uint32_t colour = 0;
            if (ModeMarkColour(p.m_Mode, &colour)) mark->m_Colour = colour;
            if (n == 0) route->m_Colour = mark->m_Colour;
        }
        ++n;
    }
    const CPoo& last = m_PastTrack.back();
    if (n % kMarkEvery > kMarkEvery / 2) {
        CTurnMark* mark = route->AddTurnMark(last.m_Lat, last.m_Lon, "pt" + std::to_string(n));
        mark->m_State = 0;
        mark->m_PassedTime = last.m_Time;
    }
    const double hours = double(last.m_Time - route->m_ActualStart) / 3600.0;
    const double speed = hours != 0 ? route->GetTotalDistance(nullptr, 0, 0) / hours : 0.0;
    route->m_DefaultLegSpeed = float(std::trunc(speed * 100.0) / 100.0);
    route->ClearSelection();
    // The route list has no periodic save of its own yet: the route is
    // written at once (through a temporary file, so an old one stays whole).
    route->SaveToFile("");
    return n;
}
