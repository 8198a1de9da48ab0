// The chart view's mouse: the left, middle and right buttons, the keyboard focus
// and the info mode's hover text that every move over the chart gives, and
// the cursor of the current mode.

#include <wx/cursor.h>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/model/view_routes.h"

namespace {

// The mode cursors by resource number, as the toolkit's stock cursors.
wxStockCursor StockCursor(int id) {
    switch (id) {
        case 203:  // navigation line
        case 215:
        case 205:  // range and bearing
        case 216:
            return wxCURSOR_CROSS;
        case 210:  // waypoints
        case 214:
        case 208:  // routing tool
        case 213:
            return wxCURSOR_PENCIL;
        case 202:  // info
        case 211:
            return wxCURSOR_QUESTION_ARROW;
        case 245:  // a manual target's position 1 or 2 to pick
        case 246:
            return wxCURSOR_BULLSEYE;
        default:
            return wxCURSOR_ARROW;
    }
}

}  // namespace

void CTesselView::BindMouse() {
    Bind(wxEVT_MIDDLE_DOWN, &CTesselView::OnMiddleDown, this);
    Bind(wxEVT_MIDDLE_UP, &CTesselView::OnMiddleUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CTesselView::OnRightDown, this);
    Bind(wxEVT_LEFT_DOWN, &CTesselView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CTesselView::OnMotion, this);
    Bind(wxEVT_SET_CURSOR, &CTesselView::OnSetCursor, this);
}

void CTesselView::OnMiddleDown(wxMouseEvent& event) {
    OnMButtonDown({event.GetX(), event.GetY()});
    event.Skip();
}

void CTesselView::OnMiddleUp(wxMouseEvent& event) {
    OnMButtonUp({event.GetX(), event.GetY()});
    event.Skip();
}

// In the manual-target pick modes the click gives the target's position.
void CTesselView::OnLeftDown(wxMouseEvent& event) {
    if (PickManualTargetPosition({event.GetX(), event.GetY()})) return;
    OnLButtonDown({event.GetX(), event.GetY()});
    event.Skip();
}

void CTesselView::OnRightDown(wxMouseEvent& event) {
    OnRButtonDown({event.GetX(), event.GetY()});
}

void CTesselView::OnMotion(wxMouseEvent& event) {
    if (!HasFocus()) SetFocus();
    ShowHoverInfo({event.GetX(), event.GetY()});
    TrackRubberBand(*this, {event.GetX(), event.GetY()});
    event.Skip();
}

void CTesselView::OnSetCursor(wxSetCursorEvent& event) {
    event.SetCursor(wxCursor(StockCursor(g_CursorId)));
}
