// The chart view's mouse: the left, middle and right buttons, the double
// click, the wheel, the keyboard focus that every move over the chart
// takes, and the cursor of the current mode.

#include <algorithm>
#include <cstdlib>

#include "kvo/view/chart/chart_cursors.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

MouseKeys KeysOf(const wxMouseEvent& event) {
    return {event.ShiftDown(), event.ControlDown()};
}

}  // namespace

void CTesselView::BindMouse() {
    Bind(wxEVT_MIDDLE_DOWN, &CTesselView::OnMiddleDown, this);
    Bind(wxEVT_MIDDLE_UP, &CTesselView::OnMiddleUp, this);
    Bind(wxEVT_RIGHT_DOWN, &CTesselView::OnRightDown, this);
    Bind(wxEVT_LEFT_DOWN, &CTesselView::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CTesselView::OnLeftDoubleClick, this);
    Bind(wxEVT_MOUSEWHEEL, &CTesselView::OnWheel, this);
    Bind(wxEVT_MOTION, &CTesselView::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        OnMouseLeave();
        event.Skip();
    });
    Bind(wxEVT_SET_CURSOR, &CTesselView::OnSetCursor, this);
}

void CTesselView::OnMiddleDown(wxMouseEvent& event) {
    FinishStartup();
    OnMButtonDown({event.GetX(), event.GetY()});
    event.Skip();
}

void CTesselView::OnMiddleUp(wxMouseEvent& event) {
    FinishStartup();
    OnMButtonUp({event.GetX(), event.GetY()});
    event.Skip();
}

void CTesselView::OnLeftDown(wxMouseEvent& event) {
    FinishStartup();
    OnLButtonDown({event.GetX(), event.GetY()}, KeysOf(event));
    event.Skip();
}

void CTesselView::OnLeftDoubleClick(wxMouseEvent& event) {
    FinishStartup();
    OnLButtonDblClk({event.GetX(), event.GetY()}, KeysOf(event));
    event.Skip();
}

void CTesselView::OnWheel(wxMouseEvent& event) {
    // A sideways scroll (a tilted wheel, a touchpad) zooms nothing.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    // A touchpad reports its turns in parts: they add up until they make a
    // whole notch of a wheel, which zooms as that notch would. A turn the
    // other way starts afresh.
    FinishStartup();
    const int rotation = event.GetWheelRotation();
    if ((rotation > 0) != (m_WheelTurn > 0)) m_WheelTurn = 0;
    m_WheelTurn += rotation;
    if (std::abs(m_WheelTurn) >= std::max(1, event.GetWheelDelta())) {
        const int turn = m_WheelTurn;
        m_WheelTurn = 0;
        OnMouseWheel(turn);
    }
    event.Skip();
}

void CTesselView::OnRightDown(wxMouseEvent& event) {
    FinishStartup();
    OnRButtonDown({event.GetX(), event.GetY()});
}

void CTesselView::OnMotion(wxMouseEvent& event) {
    // Every move over the chart takes the focus, so the chart keys work
    // without a click.
    if (!HasFocus()) SetFocus();
    // The read-out and the hover wait for the start-up's forms and lists;
    // the pointer resting over the window as it maps must not hurry them.
    if (!StartupDone()) {
        event.Skip();
        return;
    }
    OnMiddleButtonState(event.MiddleIsDown());
    OnMouseMove({event.GetX(), event.GetY()}, KeysOf(event));
    event.Skip();
}

void CTesselView::OnSetCursor(wxSetCursorEvent& event) {
    event.SetCursor(ChartCursor(g_CursorId));
}
