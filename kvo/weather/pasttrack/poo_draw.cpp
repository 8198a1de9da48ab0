// Drawing one past-track point on the chart view's device context.
//
// The view draws its overlays in view pixels (logical = device, y growing
// downward), so the wind tail's mathematical angle turns with y negated.

#include <algorithm>
#include <cmath>

#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/poo.h"
#include "platform/raster/dc.h"

namespace {

using kvo::raster::Rgb;

uint32_t ModeColour(int32_t mode, bool round) {
    if (mode == 2) return Rgb(255, 0, 0);
    if (mode == 1) return Rgb(100, 100, 100);
    if (mode > 2 || round) return Rgb(0, 0, 0);
    return Rgb(128, 40, 40);
}

}  // namespace

void CPoo::Draw(kvo::raster::DC& dc, int x, int y, bool round, bool windTails, bool declutter,
                int size, int32_t colour, const PooViewFacts& facts) {
    using namespace kvo::raster;
    // Only the pen and brush change: they are put back, which leaves the
    // context as a saved and restored state would (at a fraction of the
    // cost, for half a million points).
    const Pen pen = dc.CurrentPen();
    const Brush brush = dc.CurrentBrush();

    const int h = size + 1;
    const LRect mark{x - h, y - h, x + h, y + h};
    const LRect circle{mark.left - h, mark.top - h, mark.right + h, mark.bottom + h};

    Point corners[2] = {{mark.left, mark.top}, {mark.right, mark.bottom}};
    dc.LPtoDP(corners, 2);
    const int grow = facts.pick_tolerance / 4;
    m_ScreenRect = {
        std::min(corners[0].x, corners[1].x) - grow, std::min(corners[0].y, corners[1].y) - grow,
        std::max(corners[0].x, corners[1].x) + grow, std::max(corners[0].y, corners[1].y) + grow};

    const uint32_t c = colour == kPooModeColour ? ModeColour(m_Mode, round) : uint32_t(colour);
    dc.SelectBrush(Brush::SolidColour(c));
    dc.SelectPen(Pen{PS_DASH, 2, c});
    if (round)
        dc.Ellipse(circle.left, circle.top, circle.right, circle.bottom);
    else
        dc.FillSolidRect(mark, c);

    // No tail below one knot: the length, 50 ln(speed), would turn negative
    // and point the tail the wrong way (and -99999 is no wind at all).
    if (!declutter && windTails && m_Tws >= 1.0f) {
        const double length = 50.0 * std::log(m_Tws);
        const double a =
            CUtils::CompassToScreenAngle(m_Twd - (360.0 - facts.rotation)) * M_PI / 180.0;
        dc.SelectPen(Pen{PS_INSIDEFRAME, 2, Rgb(0, 0, 255)});
        dc.MoveTo(int(x + length * std::cos(a)), int(y - length * std::sin(a)));
        dc.LineTo(int(x + 15 * std::cos(a)), int(y - 15 * std::sin(a)));
    }
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
}
