#include "kvo/view/navigation/own_ship_panel.h"

#include <cmath>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/view/navigation/nav_context.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kActiveRoute = 36003,
    kApparent = 36014,
    kContainsTurnPoints = 35638,
    kDepart = 36044,
    kDuzGust = 36107,
    kElapsed = 36253,
    kLeeway = 36088,
    kMeridianTime = 36108,
    kNoRoutesAreActive = 35639,
    kNoRoutesAreLoaded = 35634,
    kNoRoutesSelected = 35637,
    kOneRouteIsLoaded = 35635,
    kOverGround = 36141,
    kOverWater = 36142,
    kPort = 36149,
    kRoutesAreLoaded = 35636,
    kStbd = 36205,
    kTotalDistance = 36222,
    kTrueWind = 36228,
    kZone = 36250,
};

enum Section { kTime = 0, kWind = 1, kRoutes = 2, kDeadReckoning = 3 };
constexpr Colour kNightBackground = NavRgb(128, 206, 160);
constexpr Colour kWindGreen = NavRgb(30, 88, 30);
const std::string kDeg = "\xC2\xB0";
constexpr float kNoHeading = 511.0f;

// The run-time library's text of a time breakdown, with its line feed.
std::string AscTime(const std::tm& tm) {
    char buffer[64] = {};
    return asctime_r(&tm, buffer) ? buffer : "\n";
}

std::string CTime(int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return AscTime(local);
}

// The instrument clock is UTC and reads as UTC, whatever the PC's zone.
std::string UtcCTime(int64_t t) {
    const std::time_t tt = static_cast<std::time_t>(t);
    std::tm utc{};
    gmtime_r(&tt, &utc);
    return AscTime(utc);
}

struct Writer {
    ViewPanelForm& p;
    void operator()(const std::string& text, int size, Colour colour, bool bold) const {
        p.PostPanelMessage(text, size, colour, bold);
    }
};

void TimeSection(const Writer& line, const kvoNMEA& hub, int64_t now) {
    line(" PC: ", 8, kPreviousColour, false);
    line(CTime(now), 9, kNavDarkBlue, false);
    line("GPS: ", 8, kPreviousColour, false);
    line(hub.m_GpsTime ? UtcCTime(hub.m_GpsTime) : "(no UTC data)\n", 9, kNavDarkBlue, false);
    line(ResString(kMeridianTime) + " ", 8, kPreviousColour, false);
    line(LongitudeToTimeText(hub.m_Lng), 10, kPreviousColour, false);
    line("\n" + ResString(kZone) + ": " + ZoneLetterName(hub.m_Lng) + " GMT", 8, kNavDarkGrey,
         false);
    // Both truncations go towards zero: -7.9 is zone 0.
    line(StrPrintf("%+i", int(std::trunc(std::trunc(hub.m_Lng) / 15.0))), 8, kPreviousColour,
         false);
}

void WindSection(const Writer& line, const kvoNMEA& hub, CNavTools& nav, bool big) {
    const float twd = hub.m_WindTrueAngle;
    const std::string t =
        StrPrintf("%03.0f%sT %s, %4.1fkn\n", double(twd), kDeg.c_str(),
                  CUtils::CompassPointText(twd).c_str(), double(hub.m_WindTrueSpeed));
    if (big) {
        line("T: ", 16, kNavDarkBlue, true);
        line(t, 28, kNavDarkBlue, true);
    } else {
        line(ResString(kTrueWind) + "  ", 8, kNavDarkBlue, false);
        line(t, 10, kPreviousColour, true);
    }
    const float a = hub.m_WindAppAngle;
    float off = a;
    int end = 36022;  // "Bow"
    if (std::fabs(a) > 90.0f) {
        off = std::copysign(180.0f - std::fabs(a), a);
        end = 36207;  // "Stern"
    }
    const float h = (hub.m_Hdg != 0.0f && hub.m_Hdg != kNoHeading) ? hub.m_Hdg : hub.m_Cog;
    double d = std::fmod(std::trunc(double(h) + double(a)), 360.0);
    if (d < 0) d += 360.0;
    if (big) {
        line("A: ", 14, kNavBlack, true);
        line(StrPrintf("%03.0f%sT, %4.1fkn\n", d, kDeg.c_str(), double(hub.m_WindAppSpeed)), 26,
             kNavBlack, true);
    } else {
        line(ResString(kApparent) + "  ", 8, kNavBlack, false);
        line(StrPrintf("%03.0f%sT %s, %4.1fkn\n", d, kDeg.c_str(),
                       CUtils::CompassPointText(d).c_str(), double(hub.m_WindAppSpeed)),
             10, kPreviousColour, false);
    }
    const bool port = off < 0;
    line(StrPrintf("%.0f%s off %s %s\n", std::fabs(double(off)), kDeg.c_str(),
                   ResString(port ? kPort : kStbd).c_str(), ResString(end).c_str()),
         big ? 30 : 11, port ? kNavRed : kWindGreen, true);
    if (hub.m_WindTrueSpeed > nav.PeakTrueWindSpeed) nav.PeakTrueWindSpeed = hub.m_WindTrueSpeed;
    if (hub.m_WindAppSpeed > nav.PeakApparentWindSpeed)
        nav.PeakApparentWindSpeed = hub.m_WindAppSpeed;
    line(ResString(kDuzGust) + " ", big ? 10 : 8, kNavDarkGrey, false);
    line(StrPrintf("T%4.1f, A%4.1f", double(nav.PeakTrueWindSpeed),
                   double(nav.PeakApparentWindSpeed)),
         big ? 10 : 7, kNavBlack, false);
}

void DeadReckoningSection(const Writer& line, const kvoNMEA& hub, const CNavTools& nav, bool big) {
    double l = 0, v = 0;
    CUtils::AddPolarVectors(hub.m_Cog, hub.m_Sog, CUtils::ReciprocalBearing(hub.m_Hdg), hub.m_Stw,
                            &l, &v);
    const double lat = hub.m_Lat, lon = hub.m_Lng;
    const int dec = nav.CompassDecimal;
    line(ResString(kLeeway) + ": ", big ? 10 : 8, kNavBlue, true);
    line("\n" + CUtils::FormatSpeed(float(v), nav.Speeds, 1, 1) + "  \"" +
             CUtils::CompassPointText(l) + "\"  " + CUtils::FormatHeading(l, true, lat, lon, dec) +
             "\n",
         big ? 16 : 10, kNavBlue, true);
    line(big ? std::string("OG: ") : ResString(kOverGround) + ": ", big ? 10 : 8, kNavDarkGrey,
         true);
    const float og = hub.m_DeadReckoning ? hub.m_SimSpeed : hub.m_Sog;
    line(CUtils::FormatSpeed(og, nav.Speeds, 1, 1) + ", " +
             CUtils::FormatHeading(hub.m_Cog, true, lat, lon, dec) + "\n",
         big ? 14 : 8, kNavBlack, false);
    line(big ? std::string("OW: ") : ResString(kOverWater) + ": ", big ? 9 : 8, kNavDarkBlue, true);
    line(CUtils::FormatSpeed(hub.m_Stw, nav.Speeds, 1, 1) + ", " +
             CUtils::FormatHeading(hub.m_Hdg, true, lat, lon, dec),
         big ? 14 : 8, kNavDarkBlue, true);
}

std::string TurnPoints(const CRoute& route) {
    return StrPrintf(ResString(kContainsTurnPoints).c_str(), route.GetTurnMarkCount());
}

void RoutesSection(const Writer& line, const kvoNMEA& hub, const CNavTools& nav,
                   CRouteList& routes) {
    const int n = routes.GetCount();
    const std::string loaded = n == 0   ? ResString(kNoRoutesAreLoaded)
                               : n == 1 ? ResString(kOneRouteIsLoaded)
                                        : StrPrintf("%i ", n) + ResString(kRoutesAreLoaded);
    line(loaded + "\n", 10, kNavBlack, false);
    std::string x;
    if (CRoute* selected = routes.GetSelectedRoute()) {
        line("\"" + selected->m_Name + "\"\n", 8, selected->m_Colour, false);
        x = TurnPoints(*selected) + "\n" + ResString(kTotalDistance) + ": " +
            CUtils::FormatDistance(selected->GetTotalDistance(nullptr, 0.0, 0.0), nav.Distances,
                                   1) +
            "\n";
    } else {
        x = ResString(kNoRoutesSelected) + "\n";
    }
    line(x, 8, kNavBlack, false);
    CRoute* active = routes.GetActiveRoute();
    if (!active) {
        line(ResString(kNoRoutesAreActive), 8, kNavDarkGrey, false);
        return;
    }
    line(ResString(kActiveRoute) + ": \n" + active->m_Name + "\n", 8, kNavRed, false);
    double covered = 0;
    const double total = active->GetTotalDistance(&covered, hub.m_Lat, hub.m_Lng);
    line(TurnPoints(*active) + "\n" + ResString(kDepart) + ": " + CTime(active->m_ActualStart) +
             "\n" + ResString(kTotalDistance) + ": " +
             CUtils::FormatDistance(total, nav.Distances, 1) + "\n" + ResString(kElapsed) + ": " +
             CUtils::FormatDistance(covered, nav.Distances, 1) + "\n",
         8, kNavBlack, false);
}

}  // namespace

int UpdateOwnShipPanel(ViewPanelForm& panel, const int sections[4], int colourScheme,
                       const kvoNMEA& hub, CNavTools& nav, CRouteList& routes, int64_t now) {
    if (!panel.m_Enabled) return 1;
    if (colourScheme != 0) {
        panel.m_BackColour = kNightBackground;
        if (panel.m_pWindow) panel.m_pWindow->BackgroundChanged(kNightBackground);
    }
    panel.ClearText();
    const Writer line{panel};
    const bool big = !sections[kTime] && !sections[kRoutes];
    bool separator = false;
    auto separate = [&] {
        if (separator) line("\n--------\n", 10, kPreviousColour, false);
        separator = true;
    };
    if (sections[kTime]) {
        TimeSection(line, hub, now);
        separator = true;
    }
    if (sections[kWind]) {
        separate();
        WindSection(line, hub, nav, big);
    }
    if (sections[kDeadReckoning]) {
        separate();
        DeadReckoningSection(line, hub, nav, big);
    }
    if (sections[kRoutes]) {
        separate();
        RoutesSection(line, hub, nav, routes);
    }
    return 1;
}
