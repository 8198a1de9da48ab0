// The perspective view and its tool bar: switching it, turning the chart,
// tilting and moving the viewer. The angles are the library's 16-bit
// values: a step below 0 wraps, and the handlers catch the wrap.

#include <cstdint>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"

namespace {

constexpr int kPerspectiveBar = 361;

}  // namespace

// The perspective bar follows the view: shown with it, and hidden with it
// unless the bar was already up on its own (m_PerspectiveBarSet), so the
// bar's own toggle button leaves it up.
void OnTogglePerspectiveOverheadView(ChartViewModel& view, const CommandCall&) {
    view.m_Perspective = view.m_Perspective ? 0 : 1;
    ovSetPerspectiveView(view.m_Perspective);
    if (view.m_Perspective) {
        view.m_PerspectiveAngle =
            static_cast<uint16_t>(CUtils::ValidIntOr(0, 80, view.m_PerspectiveAngle, 75));
        view.m_PerspectiveDistance =
            static_cast<uint16_t>(CUtils::ValidIntOr(0, 10, view.m_PerspectiveDistance, 5));
        ovSetPerspectiveAngle(view.m_PerspectiveAngle);
        ovSetPerspectiveDistance(view.m_PerspectiveDistance);
        ovSetRotAngle(view.m_SavedRotAngle);
    } else {
        view.m_SavedRotAngle = ovGetRotAngle();
    }
    if (view.m_Perspective && !view.m_PerspectiveBarShown) {
        view.Window().ShowToolBar(kPerspectiveBar, true);
        view.m_PerspectiveBarShown = true;
        view.m_PerspectiveBarSet = true;
    } else if (!view.m_Perspective && view.m_PerspectiveBarShown && !view.m_PerspectiveBarSet) {
        view.Window().ShowToolBar(kPerspectiveBar, false);
        view.m_PerspectiveBarShown = false;
        view.m_PerspectiveBarSet = true;
    }
    view.FullRedraw();
}

// The toggles-bar button and F12: the bar goes up and down with the view.
void OnPerspectiveView(ChartViewModel& view, const CommandCall& call) {
    view.m_PerspectiveBarSet = false;
    OnTogglePerspectiveOverheadView(view, call);
}

void OnEndPerspectiveMode(ChartViewModel& view, const CommandCall&) {
    view.Window().ShowToolBar(kPerspectiveBar, false);
    view.m_PerspectiveBarShown = false;
    view.m_Perspective = 0;
    ovSetPerspectiveView(0);
    view.FullRedraw();
}

// 10 degrees a press, 2 with Shift held.
void OnRotateView(ChartViewModel& view, const CommandCall& call) {
    const int step = view.Window().ShiftHeld() ? 2 : 10;
    ovSetRotAngle(ovGetRotAngle() + (call.id == kCmdRotateViewClockwise ? step : -step));
    view.FullRedraw();
}

// Raising lowers the tilt from overhead: 2 a press, 15 with Shift; a step
// past 0 wraps to a huge value and becomes 0.
void OnRaiseViewingAngle(ChartViewModel& view, const CommandCall&) {
    view.m_PerspectiveAngle =
        static_cast<uint16_t>(view.m_PerspectiveAngle - (view.Window().ShiftHeld() ? 15 : 2));
    if (view.m_PerspectiveAngle > 65000) view.m_PerspectiveAngle = 0;
    ovSetPerspectiveAngle(view.m_PerspectiveAngle);
    view.FullRedraw();
}

// 2 a press, 10 with Shift; beyond 79 the tilt comes back to 75.
void OnLowerViewingAngle(ChartViewModel& view, const CommandCall&) {
    view.m_PerspectiveAngle =
        static_cast<uint16_t>(view.m_PerspectiveAngle + (view.Window().ShiftHeld() ? 10 : 2));
    if (view.m_PerspectiveAngle > 79) view.m_PerspectiveAngle = 75;
    ovSetPerspectiveAngle(view.m_PerspectiveAngle);
    view.FullRedraw();
}

// Ten distance steps a press, 16-bit, with no limit of its own.
void OnMoveCloserOrAway(ChartViewModel& view, const CommandCall& call) {
    view.m_PerspectiveDistance =
        static_cast<uint16_t>(view.m_PerspectiveDistance + (call.id == kCmdMoveCloser ? 10 : -10));
    ovSetPerspectiveDistance(view.m_PerspectiveDistance);
    view.FullRedraw();
}

CommandState UpdatePerspectiveOn(const ChartViewModel& view, int) {
    return {true, view.m_Perspective != 0};
}

CommandState UpdatePerspectiveEnabled(const ChartViewModel& view, int) {
    return {view.m_Perspective != 0, false};
}
