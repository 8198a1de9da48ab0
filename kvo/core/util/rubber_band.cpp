/*
 * Draws the elastic figure, and removes it by drawing the same figure a second time. Draw turns
 * the stored latitudes and longitudes into client pixels, removes the old figure at the points
 * kept in m_LastAnchorPt, m_LastEndPt and m_LastSecondPt, then draws the new one and keeps its
 * points for the next removal. m_Drawn tells whether there is a figure to remove. The shape flags,
 * box width and wind angles are not kept with the points, so they must be the same at both
 * drawings of a figure.
 */
#include "kvo/core/util/rubber_band.h"

#include <cmath>

#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"

namespace {

using kvo::raster::Point;

// A latitude this close to 0 stands for "no point".
bool Present(double lat) {
    // The limit is 0.0001 degrees on either side of 0: 0.0002 gives 2 and counts as a point,
    // 0.00005 gives 0.5 and does not.
    return lat != 0.0 && std::fabs(lat * 10000) > 1;
}

Point ToScreen(double lat, double lon) {
    Point p;
    DegreeToScreen(lat, lon, &p.x, &p.y, 0);
    return p;
}

// A black pen in NOT-XOR inverts what it crosses, on any chart colour, and
// with no fill the box and the circle invert only their outlines. Gives the
// saved state for RestoreDC.
int BeginFigure(kvo::raster::DC& dc) {
    const int saved = dc.SaveDC();
    dc.SelectPen({kvo::raster::PS_SOLID, 1, kvo::raster::Rgb(0, 0, 0)});
    dc.SelectBrush(kvo::raster::Brush::None());
    dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    return saved;
}

}  // namespace

void CRubberBand::DrawFigure(kvo::raster::DC& dc, Point a, Point e, Point s) const {
    // Without an anchor this radius means nothing; every use of it below tests a.x first.
    const int r = static_cast<int>(std::hypot(e.x - a.x, e.y - a.y));
    if (a.x) {
        dc.MoveTo(a.x, a.y);
        dc.LineTo(e.x, e.y);
        // The end is as far from here as from the anchor: with a at (100, 100) and e at (150, 120)
        // the line goes on to (200, 140).
        if (m_Extend) dc.LineTo(2 * e.x - a.x, 2 * e.y - a.y);
    }
    if (s.x) {
        dc.MoveTo(e.x, e.y);
        dc.LineTo(s.x, s.y);
    }
    if (m_EndBox)
        dc.Rectangle(e.x - 20, e.y - 20, e.x - 20 + m_EndBoxWidth, e.y - 20 + m_EndBoxWidth);
    if (m_RangeCircle && a.x) dc.Ellipse(a.x - r, a.y - r, a.x + r, a.y + r);
    if (m_Extend && a.x) {
        double slope = 0, offset = 0, ps = 0, po = 0;
        const ScreenPoint sa{a.x, a.y}, se{e.x, e.y};
        CUtils::LineThroughPoints(sa, se, &slope, &offset);
        CUtils::PerpendicularThrough(slope, offset, se, &ps, &po);
        ScreenPoint p1, p2;
        CUtils::PerpendicularEndPoints(2.0 * r, se, ps, po, &p1, &p2);
        dc.MoveTo(p1.x, p1.y);
        dc.LineTo(p2.x, p2.y);
    }
    if (m_WindLines && a.x) {
        // The two lines lie m_WindAlphaRad on either side of m_RotationRad - m_WindAngleRad and
        // are as long as the band. With both of those 0, an alpha of 45 degrees and r 100 they end
        // 70 pixels right of the anchor, 70 below and 70 above it.
        const double t1 = m_WindAlphaRad - m_WindAngleRad + m_RotationRad;
        const double t2 = m_RotationRad - m_WindAngleRad - m_WindAlphaRad;
        for (double t : {t1, t2}) {
            dc.MoveTo(a.x, a.y);
            dc.LineTo(a.x + static_cast<int>(r * std::cos(t)),
                      a.y + static_cast<int>(r * std::sin(t)));
        }
    }
}

void CRubberBand::Draw(kvo::raster::DC& dc, int x, int y, bool erase_only) {
    if (!m_Active || x == 0 || y == 0) return;
    m_AnchorPt = {};
    m_SecondPt = {};
    const bool anchor = Present(m_AnchorLat);
    const bool second = Present(m_SecondLat);
    if (anchor) m_AnchorPt = ToScreen(m_AnchorLat, m_AnchorLon);
    if (second) m_SecondPt = ToScreen(m_SecondLat, m_SecondLon);
    const int saved = BeginFigure(dc);
    // The old figure goes first, at its own points, since the chart may have moved under the
    // positions since then.
    if (m_Drawn) {
        DrawFigure(dc, m_LastAnchorPt, m_LastEndPt, m_LastSecondPt);
        m_Drawn = false;
    }
    if (!erase_only) {
        const Point e{x, y};
        DrawFigure(dc, m_AnchorPt, e, m_SecondPt);
        m_LastEndPt = e;
        m_LastAnchorPt = m_AnchorPt;
        m_LastSecondPt = m_SecondPt;
        m_Drawn = true;
    }
    dc.RestoreDC(saved);
}

// m_Drawn stays set here, so a second call without clearing it would draw the figure back.
void CRubberBand::Erase(kvo::raster::DC& dc) {
    if (!m_Active || !m_Drawn) return;
    const int saved = BeginFigure(dc);
    DrawFigure(dc, m_LastAnchorPt, m_LastEndPt, m_LastSecondPt);
    dc.RestoreDC(saved);
}

// Only the record changes, not the picture: a figure still on the screen has to be erased before
// this, as m_Drawn is lost.
void CRubberBand::Reset() {
    m_AnchorLat = m_AnchorLon = 0;
    m_SecondLat = m_SecondLon = 0;
    m_Drawn = false;
    m_Extend = m_RangeCircle = m_WindLines = false;
    m_EndBox = true;
}
