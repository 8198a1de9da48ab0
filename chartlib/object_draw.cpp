// The chart objects' symbols.

#include "chartlib/object_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "chartlib/chart_state.h"
#include "chartlib/object_classes.h"
#include "chartlib/tide_predict.h"
#include "platform/raster/dc.h"

namespace kvo::chartlib {
namespace {

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Font;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

// Walks the object store and paints a small fixed-size symbol for each object that passes the
// level and layer test. DrawChartObjects prepares the dc, takes one ShownRule for the whole pass
// and hands accepted objects to DrawObject, which finds the pixel place and picks a symbol routine
// by search class or code. Colours go through Shade on their way to the dc, so the night palette
// needs no symbols of its own. Level, switches, palette and region size come from the shared state
// behind State, Switch and Objects, and stream arrows also depend on the moment StreamDrawTime
// gives.
constexpr double kPi = 3.14159265358979323846;
constexpr int kMargin = 64;  // pixels outside the region still drawn (labels reach in)

// Symbol colours under the palette in use: the night palette dims them.
uint32_t Shade(uint32_t colour) {
    const ChartState& s = State();
    if (s.palette != OV_PALETTE_NIGHT) return colour;
    // The clamp keeps f between 0 and 0.6, so night colours reach at most 60% of the day ones: a
    // 255 channel becomes about 153 at the undimmed level and 0 at level 0.
    const double f = 0.6 * std::clamp(s.nightLevel, 0, OV_NIGHT_LEVEL_UNDIMMED) /
                     static_cast<double>(OV_NIGHT_LEVEL_UNDIMMED);
    return Rgb(static_cast<int>(kvo::raster::RedOf(colour) * f),
               static_cast<int>(kvo::raster::GreenOf(colour) * f),
               static_cast<int>(kvo::raster::BlueOf(colour) * f));
}

// Gives the first attribute with the code, or null when there is none. The pointer is into o's own
// vector and must not be kept across a change to it.
const ObjectAttribute* Attribute(const ChartObject& o, int code) {
    for (const ObjectAttribute& a : o.attributes)
        if (a.code == code) return &a;
    return nullptr;
}

int FirstListCode(const ChartObject& o, int code) {
    const ObjectAttribute* a = Attribute(o, code);
    // 0 stands for an attribute that is absent, of another type or not a number. front() needs a
    // non-empty list, which the chart file reader ensures for the lists it makes.
    if (!a || a->type != OV_VALUE_LIST) return 0;
    return std::atoi(a->list.front().c_str());
}

struct Place {
    int x, y;
};

// The object's place on the dc, or false when it is off the region or
// behind the viewer.
bool PlaceOf(int east, int north, Place* out) {
    const ChartState& s = State();
    const ScreenPoint p = ChartToScreenExact(east, north);
    // The margin keeps a symbol from vanishing as soon as its centre leaves the region: with a
    // width of 400, x from -64 to 464 is still drawn.
    if (!p.valid || p.x < -kMargin || p.y < -kMargin || p.x > s.regionWidth + kMargin ||
        p.y > s.regionHeight + kMargin)
        return false;
    out->x = static_cast<int>(std::lround(p.x));
    // The screen point counts y up from the bottom while the dc counts down: in a region 300 high,
    // y 200 becomes 100.
    out->y = static_cast<int>(std::lround(s.regionHeight - p.y));
    return true;
}

// The unit vector on the dc of a bearing (degrees true) at a place on the
// chart: rotation and perspective included.
void ScreenDirection(const ChartObject& o, double bearing, double* dx, double* dy) {
    const double b = bearing * kPi / 180.0;
    // Probes a second point ten pixels' worth of metres along the bearing and compares the two on
    // the screen. East takes the sine and north the cosine because bearings run clockwise from
    // north.
    const double step = MetresPerPixel() * 10;
    const ScreenPoint a = ChartToScreenExact(o.east, o.north);
    const ScreenPoint e =
        ChartToScreenExact(o.east + std::sin(b) * step, o.north + std::cos(b) * step);
    const double vx = e.x - a.x, vy = -(e.y - a.y);
    // If the two points coincide the length is 0, and the direction falls back to straight up (0,
    // -1) instead of dividing by zero.
    const double len = std::hypot(vx, vy);
    *dx = len > 0 ? vx / len : 0;
    *dy = len > 0 ? vy / len : -1;
}

// The text colour is shaded in here, so callers pass the day colour; one already shaded would be
// dimmed twice at night.
void Label(DC& dc, int x, int y, const std::string& text, uint32_t colour,
           unsigned align = kvo::raster::TA_LEFT) {
    if (text.empty()) return;
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SetTextColor(Shade(colour));
    dc.SelectFont(Font{"DejaVu Sans", 11, 400, false});
    dc.SetTextAlign(align | kvo::raster::TA_TOP);
    dc.TextOut(x, y, text);
}

void DrawBuoy(DC& dc, const ChartObject& o, Place p) {
    // 75 and 4 are attribute codes here, a separate numbering from the object codes in DrawObject,
    // where 75 is a light.
    const int colour = FirstListCode(o, 75);
    const uint32_t fill = colour == 3   ? Rgb(220, 30, 30)
                          : colour == 4 ? Rgb(20, 160, 60)
                          : colour == 6 ? Rgb(240, 200, 0)
                                        : Rgb(60, 60, 60);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Shade(Rgb(0, 0, 0))});
    dc.SelectBrush(Brush::SolidColour(Shade(fill)));
    if (FirstListCode(o, 4) == 1) {  // conical: a triangle
        const Point t[3] = {{p.x, p.y - 7}, {p.x - 5, p.y + 4}, {p.x + 5, p.y + 4}};
        dc.Polygon(t, 3);
    } else {
        dc.Rectangle(p.x - 4, p.y - 5, p.x + 5, p.y + 5);
    }
    if (Switch("ovSetBuoyName") > 0 && State().level >= 9)
        Label(dc, p.x + 8, p.y - 6, o.Name(), Rgb(0, 0, 0));
}

void DrawLight(DC& dc, Place p) {
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 3, Shade(Rgb(200, 0, 160))});
    dc.MoveTo(p.x, p.y);
    dc.LineTo(p.x + 9, p.y - 9);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Shade(Rgb(200, 0, 160))});
    dc.SelectBrush(Brush::SolidColour(Shade(Rgb(200, 0, 160))));
    dc.Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
}

void DrawLandmark(DC& dc, Place p) {
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, Shade(Rgb(0, 0, 0))});
    dc.SelectBrush(Brush::None());
    dc.Ellipse(p.x - 6, p.y - 6, p.x + 7, p.y + 7);
    dc.SetPixel(p.x, p.y, Shade(Rgb(0, 0, 0)));
}

void DrawTideStation(DC& dc, Place p) {
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, Shade(Rgb(0, 60, 200))});
    dc.SelectBrush(Brush::SolidColour(Shade(Rgb(255, 255, 255))));
    dc.Ellipse(p.x - 9, p.y - 9, p.x + 10, p.y + 10);
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SetTextColor(Shade(Rgb(0, 60, 200)));
    dc.SelectFont(Font{"DejaVu Sans", 12, 700, false});
    dc.SetTextAlign(kvo::raster::TA_CENTER | kvo::raster::TA_TOP);
    dc.TextOut(p.x, p.y - 7, "T");
}

void DrawStreamStation(DC& dc, const ChartObject& o, Place p) {
    const ObjectStore& store = Objects();
    StreamValue v;
    // The station is an index into the harmonics stations, negative when the object has none; v
    // then keeps its default and the test of ok below decides.
    if (o.station >= 0)
        v = StreamAt(store.harmonics, store.harmonics.stations[static_cast<size_t>(o.station)],
                     StreamDrawTime());
    const uint32_t ink = Shade(Rgb(0, 40, 160));
    if (!v.ok) {
        // No constants: the station is marked, no stream is drawn.
        dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Shade(Rgb(120, 120, 120))});
        dc.SelectBrush(Brush::None());
        const Point d[4] = {{p.x, p.y - 7}, {p.x + 7, p.y}, {p.x, p.y + 7}, {p.x - 7, p.y}};
        dc.Polygon(d, 4);
        return;
    }
    double dx, dy;
    ScreenDirection(o, v.direction, &dx, &dy);
    // 1 knot gives 24 pixels and 2.5 knots give 42; from 4 knots on the length stays at 60, and
    // only the printed rate tells stronger streams apart.
    const double length = std::min(12.0 + 12.0 * v.knots, 60.0);
    const int tx = p.x + static_cast<int>(std::lround(dx * length));
    const int ty = p.y + static_cast<int>(std::lround(dy * length));
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 3, ink});
    dc.MoveTo(p.x, p.y);
    dc.LineTo(tx, ty);
    // Head: two barbs 30 degrees off the shaft.
    for (double side : {-1.0, 1.0}) {
        // Each barb is the reversed shaft direction turned 30 degrees to one side. For an arrow
        // pointing straight up (0, -1) the barbs end about 8 pixels below the tip and 4 to 5 to
        // either side.
        const double c = std::cos(kPi / 6), s = std::sin(kPi / 6) * side;
        const double bx = -(dx * c - dy * s), by = -(dx * s + dy * c);
        dc.MoveTo(tx, ty);
        dc.LineTo(tx + static_cast<int>(std::lround(bx * 9)),
                  ty + static_cast<int>(std::lround(by * 9)));
    }
    // The disc comes after the arrow so that it covers the start of the shaft and the station
    // stays visible.
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, ink});
    dc.SelectBrush(Brush::SolidColour(Shade(Rgb(255, 255, 255))));
    dc.Ellipse(p.x - 3, p.y - 3, p.x + 4, p.y + 4);
    // The rate stands above or below the station, away from the arrow.
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f kn", v.knots);
    // dy is positive when the arrow points down, and the rate then goes above. The plain colour is
    // passed instead of ink because Label does the shading.
    Label(dc, p.x, dy > 0 ? p.y - 26 : p.y + 14, rate, Rgb(0, 40, 160), kvo::raster::TA_CENTER);
}

void DrawPort(DC& dc, const ChartObject& o, Place p) {
    const uint32_t ink = Shade(Rgb(180, 0, 140));
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, ink});
    dc.SelectBrush(Brush::None());
    dc.Ellipse(p.x - 7, p.y - 7, p.x + 8, p.y + 8);
    dc.MoveTo(p.x, p.y - 4);
    dc.LineTo(p.x, p.y + 5);
    dc.MoveTo(p.x - 4, p.y + 1);
    dc.LineTo(p.x + 5, p.y + 1);
    if (State().level >= 8) Label(dc, p.x + 10, p.y - 7, o.Name(), Rgb(180, 0, 140));
}

void DrawBoxedLetter(DC& dc, Place p, const char* letter, uint32_t colour) {
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Shade(colour)});
    dc.SelectBrush(Brush::SolidColour(Shade(Rgb(255, 255, 255))));
    dc.Rectangle(p.x - 6, p.y - 6, p.x + 7, p.y + 7);
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.SetTextColor(Shade(colour));
    dc.SelectFont(Font{"DejaVu Sans", 10, 700, false});
    dc.SetTextAlign(kvo::raster::TA_CENTER | kvo::raster::TA_TOP);
    dc.TextOut(p.x, p.y - 6, letter);
}

void DrawOther(DC& dc, Place p) {
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, Shade(Rgb(0, 0, 0))});
    dc.MoveTo(p.x - 3, p.y);
    dc.LineTo(p.x + 4, p.y);
    dc.MoveTo(p.x, p.y - 3);
    dc.LineTo(p.x, p.y + 4);
}

void DrawObject(DC& dc, const ChartObject& o) {
    Place p;
    if (!PlaceOf(o.east, o.north, &p)) return;
    const int cls = o.searchClass;
    // The order of the tests matters: navaids are taken by class before their code is looked at,
    // then codes with a symbol of their own, and the class tests at the end see only what is left.
    if (cls == OV_CLASS_NAVAIDS) return DrawBuoy(dc, o, p);
    switch (o.code) {
        case 75:
            return DrawLight(dc, p);
        case 74:
            return DrawLandmark(dc, p);
        case 58:
            return;  // drawn with its landmark
        case OV_CODE_TIDE_STATION:
            return DrawTideStation(dc, p);
        case OV_CODE_STREAM_STATION:
            return DrawStreamStation(dc, o, p);
        case OV_CODE_PORT:
            return DrawPort(dc, o, p);
        case OV_CODE_MULTIMEDIA:
            return DrawBoxedLetter(dc, p, "P", Rgb(90, 90, 90));
        default:
            break;
    }
    if (cls == OV_CLASS_PORTS) return;  // services are found through their ports
    if (cls == OV_CLASS_INFORMATION) return DrawBoxedLetter(dc, p, "i", Rgb(0, 60, 200));
    DrawOther(dc, p);
}

}  // namespace

// Level and switches are copied once, so a later change does not reach a rule already made; make a
// new one for each pass.
ShownRule::ShownRule()
    : m_Level(State().level),
      m_Buoys(Switch("ovSetBuoys") != 0),
      m_Tides(Switch("ovSetTidesCurrents") != 0) {}

bool ShownRule::operator()(const ChartObject& o) const {
    // A complex object's parts come and go with its first part.
    const ChartObject& decides = o.complex ? *Objects().Find(o.complex) : o;
    // Only the level comes from the first part; the existence and layer tests use the object's own
    // code and class. A non-zero complex must name an object in the store, since the result of
    // Find is dereferenced at once.
    if (m_Level < decides.minLevel || ObjectExist(o.code) == 0) return false;
    if (o.searchClass == OV_CLASS_NAVAIDS && !m_Buoys) return false;
    if (o.searchClass == OV_CLASS_TIDES && !m_Tides) return false;
    return true;
}

int64_t StreamDrawTime() {
    const ObjectStore& store = Objects();
    // Without a set time each call reads the clock, so a later pass draws the stream of its own
    // moment.
    return store.streamTimeSet ? store.streamTime : static_cast<int64_t>(std::time(nullptr));
}

void DrawChartObjects(DC& dc, int onlyCode) {
    const ObjectStore& store = Objects();
    if (store.objects.empty()) return;
    // Pairs with the RestoreDC at the end, which gives the caller's mapping back. The mode and
    // origin set in between make the places from PlaceOf plain region pixels.
    dc.SaveDC();
    dc.SetMapMode(kvo::raster::MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetROP2(kvo::raster::R2_COPYPEN);
    const ShownRule shown;
    // Objects are drawn in store order, so where two symbols overlap the later one lies on top.
    for (const ChartObject& o : store.objects)
        if ((onlyCode == 0 || o.code == onlyCode) && shown(o)) DrawObject(dc, o);
    dc.RestoreDC(-1);
}

}  // namespace kvo::chartlib
