#pragma once
// Route editing on the chart, without a window: what a left click does in
// route mode (start a route, append a turn point, move or select a mark,
// open the Route Menu), the insert-marks and delete-marks modes, the route
// tool bar's commands and the state each of its buttons shows, and what the
// view does with the route dialog's closing command.
//
// The chart view owns one RouteEditor beside its route and waypoint lists
// and gives it its windows through the hooks: the name prompt, questions
// and message boxes, the Route Menu pop-up, the route dialog, the All Routes
// dialog, the help pop-up, the rubber band's erasing and the redraw. An
// empty question hook answers No, an empty prompt Cancel. UI thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "kvo/core/util/rubber_band.h"

class CRoute;
class CRouteList;
class CTurnMark;
class CWaypoint;
class CWaypointList;

// The route editor's box reaches 20 pixels on either side of the mouse.
inline constexpr int kRouteEndBoxWidth = 41;

// The "Route Menu" pop-up's values (the form of its window).
struct RouteMenuForm {
    // Flags the action buttons set (one at a time) and read back.
    int m_DetailsWanted = 0, m_DeleteWanted = 0, m_InsertWanted = 0, m_GreatCircleWanted = 0;
    std::string m_Caption;
    std::string m_GreatCircleText;  // "disable": the button is disabled
    std::string m_MarkName;
    int m_UseAftABeam = 0, m_LegLabels = 0, m_MarkLabels = 0;
    int m_ClickX = 0, m_ClickY = 0;  // screen point of the click
    // An action button: its flag alone set; the pop-up ends without reading
    // the fields (the window leaves them as they were last read).
    void Press(int* wanted);
    bool GreatCircleEnabled() const { return m_GreatCircleText != "disable"; }
};

// Where the pop-up of size (w, h) goes for a click at (cx, cy) in screen
// pixels, beside the chart view (its right edge) inside the main window's
// client area (top and height).
struct MenuPlace {
    int x, y;
};
MenuPlace PlaceRouteMenu(int cx, int cy, int w, int h, int viewRight, int clientTop,
                         int clientHeight);

// The input box request for a new route's name.
struct RouteNamePrompt {
    std::string caption, frame, prompt, text;
};

// Check state of a route tool-bar button.
enum class ToolState { Unticked, Ticked, Indeterminate };

// Route tool-bar commands.
enum RouteCommand : int {
    kRouteInsertMarks = 37190,
    kRouteAllRoutes = 37192,
    kRouteDeleteMarks = 37193,
    kRouteDetails = 37194,
    kRouteZoom = 37196,
    kRouteGreatCircle = 37197,
    kRouteActivate = 37198,
    kRouteCombo = 37202,
    kRouteHelp = 37203,
    kRouteNew = 37204,
    kRouteExit = 37206,
};

// Closing commands of the route dialog.
enum RouteDialogResult : int {
    kRouteDialogNone = 0,
    kRouteDialogViewAll = 3,
    kRouteDialogDelete = 1034,
    kRouteDialogResetXte = 1093,
    kRouteDialogLoad = 1173,
    kRouteDialogActivate = 1185,
};

// The turn-mark delete question's answer.
struct TurnMarkDeleteAnswer {
    int result = 2;  // 6 yes, 7 no, 2 cancel
    bool dont_ask_again = false;
};

class RouteEditor {
  public:
    RouteEditor(CRouteList& routes, CWaypointList* waypoints)
        : m_Routes(routes), m_Waypoints(waypoints) {
        m_RubberBand.m_EndBox = false;
        m_RubberBand.m_EndBoxWidth = kRouteEndBoxWidth;
    }

    // --- Clicks. `shiftOrCtrl`: Shift or Ctrl held.
    // Route mode: start, append, move, select or open the Route Menu.
    void OnRouteToolClick(int x, int y, double lat, double lon, bool shiftOrCtrl);
    // The left button in insert-marks or delete-marks mode; false when
    // neither mode is on (the click goes on to OnRouteToolClick).
    bool OnEditModeClick(int x, int y, double lat, double lon);
    // The view's "Routing Tool" command: enter or leave route mode.
    void OnRoutingTool();

    // --- The route tool bar.
    void OnCommand(int id);
    ToolState GetToolState(int id) const;
    // The route box's line `line` was chosen (-1: no selection).
    void OnRouteComboSelect(int line);
    // What the view does with the route dialog's closing command.
    void OnRouteDialogClosed(CRoute* route, int result);
    // Runs the route dialog for `route` and acts on its result.
    void OpenRouteDialog(CRoute* route);

    // --- State shown by the view.
    int m_ToolMode = 1;  // 1 normal, 16 route mode
    int m_CursorId = 206;
    bool m_AlternateCursors = false;
    bool m_DrawingNewRoute = false;
    // The line from the mark before the point placed to the mouse and on to
    // the mark after it; no end box until its first reset.
    CRubberBand m_RubberBand;
    std::string m_HelpTitle, m_HelpText;
    bool m_HelpShown = false;
    bool m_DontAskMarkDelete = false;  // the delete question's "Don't ask again"
    int m_PickTolerance = 25;          // pixels, the view's pick radius

    // --- The windows.
    std::function<bool(RouteNamePrompt&)> m_PromptName;                              // true for OK
    std::function<bool(const std::string& text, const std::string& caption)> m_Ask;  // Yes
    std::function<void(const std::string& text, const std::string& caption)> m_Tell;
    std::function<void(RouteMenuForm&)> m_RunRouteMenu;
    std::function<int(CRoute&)> m_RunRouteDialog;  // the closing command
    std::function<void()> m_RunAllRoutes;
    std::function<TurnMarkDeleteAnswer(const std::string& text)> m_AskMarkDelete;
    std::function<void()> m_EraseRubberBand;
    std::function<void()> m_Redraw;
    std::function<void(bool shown)> m_ShowRouteToolBar;
    // Starts the active route's leg afresh from the own position (the
    // timer loop takes the ship's position as the new origin).
    std::function<void()> m_RestartLeg;
    // The navigation panel's cross-track alarm is taken as not given.
    std::function<void()> m_ResetXteAlarm;

  private:
    void SetCursor(int normal, int alternate) {
        m_CursorId = m_AlternateCursors ? alternate : normal;
    }
    void ShowHelp(const std::string& title, const std::string& text);
    void HideHelp() { m_HelpShown = false; }
    void Redraw() {
        if (m_Redraw) m_Redraw();
    }
    void EraseBand() {
        if (m_EraseRubberBand) m_EraseRubberBand();
    }
    bool Ask(const std::string& text, const std::string& caption) {
        return m_Ask && m_Ask(text, caption);
    }
    void Tell(const std::string& text, const std::string& caption) {
        if (m_Tell) m_Tell(text, caption);
    }
    void StartNewRoute(double lat, double lon);
    void AddOrMove(int x, int y, double lat, double lon, bool shiftOrCtrl);
    void RouteMenu(CRoute* route, CTurnMark* mark, int x, int y);
    void InsertMarks();
    void DeleteMarks();
    void GreatCircle();
    void LeaveEditModes();

    CRouteList& m_Routes;
    CWaypointList* m_Waypoints;
};

// The name of the turn point appended after a mark named `last`: "TP-1"
// after "Start" (its first five letters), "TP-n+1" after a name with a
// number behind its first "-" past the first character, else "TP-1".
std::string NextTurnPointName(const std::string& last);
