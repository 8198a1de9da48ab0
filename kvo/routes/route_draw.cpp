// Routes on the chart view: each leg as a line in the route's colour and
// width with its cross-track guidelines, arrow head and label box, the marks
// as circles by state with their names; and picking a mark under a click.
//
// Pixels are the view's (y down). Angles kept between legs are screen
// angles counted counter-clockwise from east with y up, as the chart library
// counts them, so the name placement does not depend on the view's axis.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_map>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_text.h"
#include "platform/raster/dc.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kLegTime = 36091,
};

}  // namespace

using namespace kvo::raster;

namespace {

constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 255, 0);
constexpr uint32_t kYellow = Rgb(255, 255, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kGrey = Rgb(100, 100, 100);
constexpr uint32_t kPaleRed = Rgb(250, 180, 180);

// The screen angle of the last leg drawn, shared by every route and redraw:
// it places the next mark name away from the leg that ends there.
double g_LastLegAngle = 45.0;

struct MarkLook {
    uint32_t colour;
    int radius;
};

MarkLook LookOfState(int state, uint32_t legColour) {
    switch (state) {
        case 0:
            return {kWhite, 4};
        case 1:
            return {kGrey, 5};
        case 2:
            return {kGreen, 6};
        case 3:
            return {kGrey, 7};
        case 4:
            return {legColour, 8};
        case 5:
            return {kGreen, 9};
        case 6:
            return {kRed, 2};
        default:
            return {kGrey, state + 4};
    }
}

// A position through the chart library's line conversion, to view pixels.
void LegToView(double lat1, double lon1, double lat2, double lon2, Point* a, Point* b) {
    int n1 = 0, e1 = 0, n2 = 0, e2 = 0;
    ovDegree2Merc(lat1, lon1, &n1, &e1);
    ovDegree2Merc(lat2, lon2, &n2, &e2);
    int x1 = e1, y1 = n1, x2 = e2, y2 = n2;
    ovMercLine2Screen(&x1, &y1, &x2, &y2);
    const int bottom = ActiveChartViewBottom();
    *a = {x1, bottom - y1};
    *b = {x2, bottom - y2};
}

void Circle(DC& dc, Point c, int r) {
    dc.Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
}

// "116°T [124°M]": the magnetic figure from the variation at the position.
// A redraw asks it for every leg start again and the variation model is
// slow, so the figures of the marks drawn are kept (the year is part of the key).
std::string BearingTrueMag(double bearing, double lat, double lon) {
    struct Key {
        double lat, lon;
        int year;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            return std::hash<double>()(k.lat) * 31 ^ std::hash<double>()(k.lon) ^ size_t(k.year);
        }
    };
    static std::unordered_map<Key, double, Hash> shifts;
    const time_t now = time_t(CUtcClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    const Key key{lat, lon, local.tm_year + 1900};
    auto it = shifts.find(key);
    if (it == shifts.end()) {
        if (shifts.size() > 20000) shifts.clear();
        it = shifts.emplace(key, CUtils::TrueToMagnetic(0.0, lat, lon, key.year)).first;
    }
    const double magnetic = std::fmod(bearing + it->second, 360.0);
    return StrPrintf("%03.f\xc2\xb0T [%03.f\xc2\xb0M]", bearing, magnetic);
}

}  // namespace

std::string LegLabel(const CRoute& route, const CTurnMark& m, const CTurnMark& x, bool current,
                     int64_t* running) {
    const int mode = route.m_LabelMode;
    double d = 0, bearing = 0;
    CUtils::DistanceBearing(m.m_Lat, m.m_Lon, x.m_Lat, x.m_Lon, &d, &bearing);
    float v = 0;
    std::string prefix = "\nAVG: ";
    if (m.m_PassedTime && x.m_PassedTime && m.m_PassedTime != x.m_PassedTime)
        v = float(RatePerHour(d, m.m_PassedTime, x.m_PassedTime));
    if (!(v >= 0.3f)) {
        v = float(x.m_LegSpeed);
        prefix = "\nLEG EST: ";
        if (v == 0) {
            v = route.m_DefaultLegSpeed;
            prefix = "\nRTE EST: ";
        }
    }
    std::string label;
    if (mode >= 1 || current) {
        label = CUtils::FormatDistance(d, g_NavTools.Distances, 0) + ", " +
                BearingTrueMag(bearing, m.m_Lat, m.m_Lon) + " ";
    }
    if (mode >= 2 || current) {
        // Times given are never 0 here, so the clock's zone offset plays no part.
        static const CUtcClock clock;
        if (x.m_PassedTime) {
            const double hours = double(x.m_PassedTime - m.m_PassedTime) / 3600.0;
            label += "\n " + ResString(kLegTime) + ": " + CUtils::FormatDuration(hours, 0);
            label += StrPrintf(" \n%s [%s]:\n", CUtils::LoadStringUpper(36016).c_str(),
                               x.m_Name.substr(0, 10).c_str());
            label += clock.FormatTimeStyle(x.m_PassedTime, 5) + " ";
        } else {
            int64_t t = m.m_PassedTime ? m.m_PassedTime : *running;
            if (t <= 0) t = CUtcClock::Now();
            const LegTime leg = TimeToGo(d, v, t);
            if (leg.known) *running = leg.arrival;
            label += "\nTTG: " + leg.text + "\n ETA: " +
                     (leg.known ? clock.FormatTimeStyle(leg.arrival, 6) : std::string(kNoTime)) +
                     " ";
        }
    }
    if (mode >= 3 || current) label += prefix + CUtils::FormatSpeed(v, g_NavTools.Speeds, 1, 0);
    return label;
}

namespace {

// The mark name beside (x1, y1), placed away from the leg drawn last.
void DrawMarkName(DC& dc, Point p, const std::string& name, uint32_t colour) {
    const int u = 180 - int(g_LastLegAngle);
    const int v = 180 - int(CUtils::ReciprocalBearing(g_LastLegAngle));
    int o = -2;
    if (std::abs(u) < 45)
        o = u > 0 ? -6 : 10;
    else if (std::abs(v) < 45)
        o = v > 0 ? -6 : 10;
    // Left-aligned and unclipped: the text starts at the corner whatever its size.
    LRect r{p.x + 9, p.y + o, p.x + 9, p.y + o};
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colour);
    dc.DrawText(name, &r, DT_LEFT | DT_NOCLIP);
}

void DrawLabelBox(DC& dc, Point a, Point b, const std::string& label, uint32_t colour,
                  uint32_t ownColour, const Pen& legPen, bool printing) {
    const int n = CUtils::DuzLineLength(label);
    const int lines = CUtils::CountLines(label) + 1;
    const Size extent = dc.GetTextExtent(label.substr(0, size_t(std::max(0, n))));
    const int h = extent.cy * lines;
    const int mx = b.x - (b.x - a.x) / 2, my = b.y - (b.y - a.y) / 2;
    LRect box{mx - extent.cx / 2, my - h / 2 - 2, mx - extent.cx / 2 + extent.cx, my - h / 2 - 2};
    const std::string text = "\n" + label;
    dc.DrawText(text, &box, DT_CENTER | DT_NOCLIP | DT_CALCRECT);
    box.top += lines - 1;
    box.right += 1;
    box.bottom -= 1;
    if (printing) {
        dc.SelectPen(legPen);
        dc.SelectBrush(Brush::None());
        dc.Rectangle(box.left, box.top, box.right, box.bottom);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(ownColour);
    } else {
        dc.FillSolidRect(box, colour);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(colour);
        dc.SetTextColor(kWhite);
    }
    LRect textBox = box;
    textBox.top -= 3;
    dc.DrawText(text, &textBox, DT_CENTER | DT_NOCLIP);
}

}  // namespace

bool CRoute::IsValidPosition(double latitude, double longitude) {
    if (!(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0)) return false;
    return !(std::fabs(latitude) < 0.00001 && std::fabs(longitude) < 0.00001);
}

void CRoute::Draw(DC& dc, uint32_t highlight, bool printing) {
    if (!m_Visible) return;
    const int count = GetTurnMarkCount();
    const uint32_t legColour = highlight ? highlight : m_Colour;
    int64_t running = m_PlannedDeparture;
    std::string label;
    for (int i = 0; i < count; ++i) {
        CTurnMark* m = GetTurnMarkAt(i, 1);
        CTurnMark* x = m_pNextMark;
        int width = m_Width;
        if (!highlight && m->m_State == 4) m->m_State = 0;
        int s = m->m_State;
        if (m->m_GreatCircle) s = 6;
        const bool current = m_Active && m->m_PassedTime && x && !x->m_PassedTime;
        if (m_Active) {
            if (i == 0 && !m->m_PassedTime) s = 5;
            if (x && x->m_PassedTime) s = s != 0 ? 6 : 2;
            if (current) {
                s = 5;
                width = 3;
            }
        }
        const int style = m->m_GreatCircle ? PS_DASHDOTDOT : PS_SOLID;
        if (x) {
            const std::string made = LegLabel(*this, *m, *x, current, &running);
            if (!made.empty()) label = made;
            DrawLeg(dc, m->m_Lat, m->m_Lon, x->m_Lat, x->m_Lon, label, legColour, width, style, s,
                    current, m, x, printing);
        } else {
            DrawLeg(dc, m->m_Lat, m->m_Lon, 0, 0, label, legColour, width, style, s, 0, m, nullptr,
                    printing);
        }
    }
}

void CRoute::DrawLeg(DC& dc, double start_lat, double start_lon, double end_lat, double end_lon,
                     const std::string& label, uint32_t colour, int width, int penStyle, int state,
                     int currentLeg, const CTurnMark* start, const CTurnMark* end, bool printing) {
    if (!m_Visible) return;
    if (width < 0 || width > 6) width = 2;
    if (m_Active) colour = kRed;
    const bool startValid = IsValidPosition(start_lat, start_lon);
    const bool endValid = IsValidPosition(end_lat, end_lon);
    const int saved = dc.SaveDC();

    Point a, b;
    LegToView(start_lat, start_lon, end_lat, end_lon, &a, &b);
    const Pen legPen{PenStyle(penStyle), width, colour};
    dc.SelectPen(legPen);
    dc.SelectBrush(Brush::None());
    dc.SelectFont(Font{"Arial", 11, 400});

    // The leg's screen angle (y up), turned round: it points back to the start.
    const double angle =
        CUtils::ReciprocalBearing(std::atan2(double(a.y - b.y), double(b.x - a.x)) * 180.0 / M_PI);
    if (endValid) {
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
        if (m_ShowXteGuides && start && end) {
            double bearing = 0;
            CUtils::DistanceBearing(start_lat, start_lon, end_lat, end_lon, nullptr, &bearing);
            auto offset = [&](double lat, double lon, float metres, double dir) {
                double la = 0, lo = 0;
                CUtils::GreatCircleDestination(lat, lon, metres / 1852.0, dir, &la, &lo);
                Point p;
                DegreeToScreen(la, lo, &p.x, &p.y, 0);
                return p;
            };
            const Point s1 = offset(start_lat, start_lon, start->m_DuzXteStbd, bearing + 90);
            const Point p1 = offset(start_lat, start_lon, start->m_DuzXtePort, bearing - 90);
            const Point s2 = offset(end_lat, end_lon, end->m_DuzXteStbd, bearing + 90);
            const Point p2 = offset(end_lat, end_lon, end->m_DuzXtePort, bearing - 90);
            dc.SelectPen(Pen{PS_DOT, 1, kPaleRed});
            const int mode = dc.SetBkMode(TRANSPARENT);
            dc.MoveTo(s1.x, s1.y);
            dc.LineTo(s2.x, s2.y);
            dc.MoveTo(p1.x, p1.y);
            dc.LineTo(p2.x, p2.y);
            dc.SetBkMode(mode);
            dc.SelectPen(legPen);
        }
        if (m_DrawArrows) {
            const Point tip{b.x - (b.x - a.x) / 4, b.y - (b.y - a.y) / 4};
            // The helper works in the view's own plane (y down): mirror the angle.
            DrawArrowHead(dc, tip.x, tip.y, -angle, 25.0, false, 12.0f, false);
        }
        if (m_LabelMode > 0 && !label.empty())
            DrawLabelBox(dc, a, b, label, colour, m_Colour, legPen, printing);
    }

    const MarkLook look = LookOfState(state, colour);
    dc.SelectPen(legPen);
    dc.SelectBrush(Brush::SolidColour(look.colour));
    if (startValid) Circle(dc, a, look.radius);
    if (currentLeg) dc.SelectBrush(Brush::SolidColour(kYellow));
    if (endValid) Circle(dc, b, look.radius);

    if (endValid && m_ShowMarkNames && start && !start->m_GreatCircle)
        DrawMarkName(dc, a, start->m_Name, m_Colour);
    if (endValid) g_LastLegAngle = angle;
    dc.RestoreDC(saved);
}

CTurnMark* CRoute::SelectTurnMarkAt(int x, int y, int tolerance) {
    for (auto& mark : m_TurnMarks) {
        int mx = 0, my = 0;
        DegreeToScreen(mark->m_Lat, mark->m_Lon, &mx, &my, 0);
        if (std::abs(mx - x) >= tolerance || std::abs(my - y) >= tolerance) continue;
        if (mark->m_State == 4) {
            BeepIfEnabled(1000, 20);
        } else {
            BeepClick();
            ClearSelection();
            mark->m_State = 4;
        }
        m_pCurrentMark = mark.get();
        return m_pCurrentMark;
    }
    return nullptr;
}
