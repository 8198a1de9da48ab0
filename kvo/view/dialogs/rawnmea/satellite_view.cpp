#include "kvo/view/dialogs/rawnmea/satellite_view.h"

#include <cmath>
#include <string>

#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kSatellitesAcquired = 35717,
    kSatellitesVisible = 35718,
};

}  // namespace

using namespace kvo::raster;

namespace {

constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kGrid = Rgb(40, 40, 128);
constexpr uint32_t kUnheard = Rgb(180, 180, 180);
constexpr uint32_t kLetterBackground = Rgb(220, 220, 220);
constexpr uint32_t kCountColour = Rgb(0, 0, 255);
// 7 and 8 points at the screen's 96 pixels an inch.
const Font kBarLabelFont{"Arial", 9, 400};
const Font kLabelFont{"Arial", 11, 400};
const Font kCompassFont{"Times New Roman", 16, 900};

void CentredText(DC& dc, int x, int y, const std::string& text) {
    const Size size = dc.GetTextExtent(text);
    dc.TextOut(x - size.cx / 2, y - size.cy / 2, text);
}

}  // namespace

uint32_t SignalColour(int snr) {
    if (snr <= 25) return Rgb(255, 0, 0);
    if (snr < 50) return Rgb(255, 255, 0);
    return Rgb(0, 255, 0);
}

void DrawSkyPlot(DC& dc, int width, int height, const SatelliteRecord (&table)[kMaxSatellites]) {
    const int w = width - 20, h = height - 20;
    dc.SelectBrush(Brush::None());
    dc.SelectPen({PS_SOLID, 1, kBlack});
    dc.Ellipse(10, 10, 10 + w, 10 + h);                                  // the horizon
    dc.Ellipse(10 + w / 3, 10 + h / 3, 10 + w - w / 3, 10 + h - h / 3);  // 60 degrees up
    dc.Ellipse(10 + w / 6, 10 + h / 6, 10 + w - w / 6, 10 + h - h / 6);  // 30 degrees up
    dc.SelectPen({PS_DOT, 1, kGrid});
    DrawLine(dc, {10, h / 2 + 10}, {w + 10, h / 2 + 10});
    DrawLine(dc, {w / 2 + 10, 10}, {w / 2 + 10, h + 10});

    std::string n, s, e, wl;
    CUtils::LoadCompassLetters(n, s, e, wl);
    dc.SelectFont(kCompassFont);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kLetterBackground);
    dc.SetTextColor(kBlack);
    CentredText(dc, w / 2 + 10, 10, n);
    CentredText(dc, w / 2 + 10, h + 10, s);
    CentredText(dc, 10, h / 2 + 10, wl);
    CentredText(dc, w + 10, h / 2 + 10, e);

    dc.SelectFont(kLabelFont);
    int visible = 0;
    for (const SatelliteRecord& sat : table) {
        if (sat.prn == 0) continue;
        ++visible;
        // Straight overhead at the plot's centre, on the horizon at its rim.
        const double r = (90.0 - sat.elevation) / 90.0;
        const double a = sat.azimuth * M_PI / 180.0;
        const int x = 10 + static_cast<int>(w / 2 + r * std::sin(a) * w / 2);
        const int y = 10 + static_cast<int>(h / 2 - r * std::cos(a) * h / 2);
        dc.SetBkColor(sat.snr == 0 ? kUnheard : SignalColour(sat.snr));
        dc.TextOut(x, y, StrPrintf("%02i", sat.prn));
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kCountColour);
    dc.TextOut(10, height - 15,
               StrPrintf("%s = %i", ResString(kSatellitesVisible).c_str(), visible));
}

void DrawSatelliteBars(DC& dc, int width, int height,
                       const SatelliteRecord (&table)[kMaxSatellites]) {
    dc.SelectPen({PS_SOLID, 1, kBlack});
    DrawLine(dc, {0, height - 13}, {width, height - 13});
    dc.SelectPen({PS_DOT, 1, kGrid});
    for (double level : {0.75, 0.5}) {
        const int y = static_cast<int>(level * 0.95 * height);
        DrawLine(dc, {0, y}, {width, y});
    }
    const int gap = static_cast<int>(0.15 * (width / 13));
    const int bar = (width - 13 * gap) / 12;
    dc.SelectPen({PS_SOLID, 1, kBlack});
    dc.SelectFont(kBarLabelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    int acquired = 0;
    for (int i = 0; i < kMaxSatellites; ++i) {
        const SatelliteRecord& sat = table[i];
        const int left = i * (bar + gap) + gap;
        const int top = height - 12 - static_cast<int>(sat.snr * 0.95 * height / 100.0);
        dc.SelectBrush(Brush::SolidColour(SignalColour(sat.snr)));
        dc.Rectangle(left, top, left + bar, height - 12);
        if (sat.snr > 0) ++acquired;
        if (sat.prn != 0) dc.TextOut(left, height - 11, StrPrintf("%02i", sat.prn));
    }
    dc.SelectFont(kLabelFont);
    dc.SetTextColor(kCountColour);
    dc.TextOut(10, 3, StrPrintf("%s = %i", ResString(kSatellitesAcquired).c_str(), acquired));
}

bool PaintSatellitePage(int page, DC& bars, DC& sky, int width, int height,
                        const SatelliteRecord (&table)[kMaxSatellites]) {
    if (page != kPageSatellites) return false;
    DrawSatelliteBars(bars, width, height, table);
    DrawSkyPlot(sky, width, height, table);
    return true;
}

PortButtonColours PortButtonColoursFor(bool open, int com_number) {
    if (open) return {false, Rgb(40, 128, 40), Rgb(255, 255, 255)};
    if (com_number == 0) return {false, Rgb(255, 255, 0), kBlack};
    if (com_number == -1) return {true, 0, kBlack};
    return {false, Rgb(255, 0, 0), Rgb(255, 255, 255)};
}

int PortOfButton(int id) {
    for (int port = 1; port <= 4; ++port)
        if (PortButtonId(port) == id) return port;
    return 0;
}
