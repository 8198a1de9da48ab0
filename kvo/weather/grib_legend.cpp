// The colour-scale legend and the forecast time label.

#include <ctime>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/res/string_table.h"
#include "kvo/weather/grib_overlay.h"

using kvo::raster::Brush;
using kvo::raster::Font;
using kvo::raster::Pen;
using kvo::raster::Rgb;

namespace {

constexpr int kLocalText = 36097;  // "LOCAL"

std::tm LocalFields(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    std::tm local{};
    localtime_r(&tt, &local);
    return local;
}

}  // namespace

void DrawGribLegend(GribCanvas& canvas, int x0, int y0) {
    const int n = kGribColours;
    const int w = 400 / n;
    const int h = canvas.Height();
    const std::vector<uint32_t>& colours = g_Grib.m_Colours;
    canvas.Save();
    canvas.SetFont(Font{"Arial", GribFontPixels(7)});
    canvas.SetTextColour(Rgb(0, 0, 0));
    canvas.SetTransparentText(true);
    canvas.SetPen(Pen{kvo::raster::PS_SOLID, 1, Rgb(0, 0, 0)});

    const int left = x0, right = (n + 1) * w + x0 + 10;
    const int low = h - y0 - 5, high = h - y0 + 26;
    canvas.FillRect(left, low, right, high, Rgb(180, 180, 180));
    canvas.SetBrush(Brush::None());
    canvas.Rectangle(left, low, right, high);
    for (int i = 0; i < n && static_cast<size_t>(i) < colours.size(); ++i)
        canvas.FillRect(x0 + 5 + i * w, h - y0, x0 + 5 + (i + 1) * w, h - y0 + 16,
                        colours[static_cast<size_t>(i)]);
    // The captions stand on the bar's top edge.
    const int captions = h - y0 + 17;
    canvas.Text(x0 + 5, captions, "Low");
    canvas.Text(x0 + 5 + n * w - canvas.TextSize("High").cx, captions, "High");
    canvas.Text(((n + 1) * w + 10) / 2 - canvas.TextSize("GRIB Data").cx / 3, captions,
                "GRIB Data");
    canvas.Restore();
}

std::string FormatGribLocalTime(int64_t t) {
    const std::tm local = LocalFields(t);
    char buf[64];
    std::strftime(buf, sizeof buf, "%d%b%y %H%M", &local);
    return std::string(buf) + "LT";
}

std::string GribTimeLabelText(int64_t t) {
    // The zone's name as in force at the forecast's instant, which may be
    // on the other side of a daylight-saving change from now.
    const std::tm local = LocalFields(t);
    char zone[64];
    std::strftime(zone, sizeof zone, "%Z", &local);
    return "<GRIB> UTC: " + FormatTimeValue(t, 8, 0, 0) + "z  ...  " + ResString(kLocalText) +
           ": " + FormatTimeValue(t, 8, 0, 1) + " (" + zone + ")";
}

void CGrib::DrawTimeLabel(GribCanvas& canvas, int64_t validTime) {
    const std::string text = GribTimeLabelText(validTime);
    canvas.Save();
    canvas.SetFont(Font{"Verdana", GribFontPixels(16)});
    canvas.SetTransparentText(true);
    const kvo::raster::Size size = canvas.TextSize(text);
    const int x = canvas.Width() / 2 - size.cx / 2;
    const int y = 25;
    canvas.SetTextColour(Rgb(0, 0, 0));
    canvas.Text(x, y, text);
    canvas.SetTextColour(Rgb(255, 255, 255));
    canvas.Text(x - 2, y + 2, text);
    canvas.SetTextColour(Rgb(255, 0, 0));
    canvas.Text(x - 1, y + 1, text);
    canvas.Restore();
}
