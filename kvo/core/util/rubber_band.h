#pragma once
// The elastic line that follows the mouse over the chart from a fixed chart
// position (the anchor): range and bearing lines, the navigation line, a
// dragged waypoint, inserted turn marks, a manual target's fix and the
// routing tool, and the route editor's line from the mark before the mouse to
// the mark after it (kvo/routes/route_editor.h). One record serves them all,
// window-free but for the picture it is drawn on. It is drawn in NOT-XOR with a black pen straight
// onto the view's picture, so drawing the same figure twice removes it again and no chart redraw is
// needed while the mouse moves.

#include <cmath>

#include "platform/raster/dc.h"

class CRubberBand {
  public:
    // Moves the band to the client point (x, y): the figure on the screen is
    // removed (drawn again as it was drawn, whatever the points are now) and,
    // unless `erase_only`, the new one drawn. Nothing happens while the band
    // is not active or when x or y is 0.
    void Draw(kvo::raster::DC& dc, int x, int y, bool erase_only);
    // Removes the figure on the screen (when active and drawn); the callers
    // clear m_Drawn (and usually m_Active) themselves.
    void Erase(kvo::raster::DC& dc);
    // Anchor and second point cleared, nothing drawn, the extension, range
    // circle and wind lines off, the end box on; m_Active is kept.
    void Reset();
    // Anchor (or second point) from a position; latitude 0 means none. The
    // route editor's anchor is the mark before the point placed, its second
    // point the mark after it.
    void SetAnchor(double lat, double lon) {
        m_AnchorLat = lat;
        m_AnchorLon = lon;
    }
    void SetSecond(double lat, double lon) {
        m_SecondLat = lat;
        m_SecondLon = lon;
    }

    kvo::raster::Point m_AnchorPt, m_SecondPt;  // client pixels, at each Draw
    // The figure now on the screen (m_LastSecondPt.x 0: no second leg).
    kvo::raster::Point m_LastAnchorPt, m_LastSecondPt, m_LastEndPt;
    double m_WindAlphaRad = M_PI / 4;  // half-angle of the wind lines
    double m_WindAngleRad = 0;         // screen angle of the true wind direction
    double m_RotationRad = 0;          // chart rotation
    bool m_Extend = false;             // past the cursor by its own length, with a perpendicular
    bool m_RangeCircle = false;        // circle about the anchor through the cursor
    bool m_WindLines = false;          // two wind lines from the anchor
    bool m_EndBox = true;              // a square box about the cursor end
    // The box's pixels across, from 20 left of (and above) the end; the route
    // editor's 41 (kRouteEndBoxWidth) reaches 20 on either side.
    int m_EndBoxWidth = 40;
    double m_AnchorLat = 0, m_AnchorLon = 0;
    double m_SecondLat = 0, m_SecondLon = 0;
    bool m_Active = false;  // the band follows the mouse
    bool m_Drawn = false;   // a figure is on the screen

  private:
    // The figure with anchor a (x 0: none), end e and second point s (x 0:
    // none), in the DC's current raster operation.
    void DrawFigure(kvo::raster::DC& dc, kvo::raster::Point a, kvo::raster::Point e,
                    kvo::raster::Point s) const;
};
