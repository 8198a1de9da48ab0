/*
 * Turns chart clicks and route tool-bar commands into changes of the route list, and keeps the
 * rubber band, cursor and help text in step with them. A click goes to OnEditModeClick first and
 * reaches OnRouteToolClick only when neither mark mode is on; there a hit on a mark selects it or
 * opens the Route Menu, and a miss starts a route, appends a mark or moves one. The list's
 * selected route and that route's selected mark are the state the handlers share, so a change of
 * selection decides what the next click does. Windows are reached through hooks, which may be
 * empty.
 */
#include "kvo/routes/route_editor.h"

#include <cctype>
#include <cstdlib>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint_list.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kActivatingRoute = 37121,
    kActiveRouteNote = 37120,
    kAddNewRoute = 37097,
    kAddWaypointToRoute = 37098,
    kCannotAddMoreRTMs = 37036,
    kDeletingRoute = 37101,
    kDisable = 36051,
    kGCLegToRhumbLine = 35611,
    kNextLegToGreatCircle = 35610,
    kProvideRouteName = 37096,
    kRouteDrawing = 37099,
    kRouteNameIsFileName = 37094,
    kRouteRemovedFromChart = 37100,
    kSelectExistingRouteHowTo = 37095,
    kStart = 36201,
    kUnhandledError = 37035,
};

const char* const kNoRoute = "First select a route ...";
const char* const kNoRouteCaption = "No route selected";
const char* const kGreatCircleTitle = "GreatCircle (GC) and Rhumbline (RL) legs";
const char* const kGreatCircleHelp =
    "To convert a RL leg to a GC leg:\r\nFirst select the turn mark before the leg you wish to "
    "convert.\r\nThen repress the GC/RL button on the Route toolbar.\r\n\r\nTo convert a GC leg "
    "back to a RL leg:\r\nSelect any of the GC turn marks.\r\nThen re-press the GC/RL button on "
    "the Route toolbar.\r\nAll consecutive GC turnmarks after this selected one will be "
    "removed.\r\n\r\n \r\n";
const char* const kGreatCircleFailed =
    "*** Can't make a GC leg - last mark in route in selected ***\r\n\r\nTo convert a RL leg to "
    "a GC leg:\r\nFirst select the turn mark before the leg you wish to convert.\r\nThen re-press "
    "the GC/RL button on the Route toolbar.\r\n\r\nTo convert a GC leg back to a RL "
    "leg:\r\nSelect any of the GC turn marks. \r\nThen re-press the GC/RL button on the Route "
    "toolbar.\r\nAll consecutive GC turnmarks after this selected one will be "
    "removed.\r\n\r\n \r\n";

// The band's anchor (or second point) at a mark; none given leaves it.
void AnchorAt(CRubberBand& band, const CTurnMark* mark) {
    if (mark) band.SetAnchor(mark->m_Lat, mark->m_Lon);
}

void SecondAt(CRubberBand& band, const CTurnMark* mark) {
    if (mark) band.SetSecond(mark->m_Lat, mark->m_Lon);
}

// The marks before and after the selected one (GetSelectedTurnMark's neighbours).
void AnchorsAroundSelection(CRoute& route, CRubberBand& band) {
    // Comes before the reads of m_pPrevMark and m_pNextMark below, which belong to this lookup.
    CTurnMark* selected = route.GetSelectedTurnMark();
    // Both ends are cleared first because AnchorAt and SecondAt do nothing for a null mark;
    // otherwise the first or last mark of a route would keep a point from the previous selection.
    band.SetAnchor(0, 0);
    band.SetSecond(0, 0);
    if (!selected) return;
    // A previous mark equal to the selected one counts as none, so the band is not anchored on the
    // very mark being placed.
    if (route.m_pPrevMark && route.m_pPrevMark != selected) AnchorAt(band, route.m_pPrevMark);
    SecondAt(band, route.m_pNextMark);
}

// The marks before and after `mark` in its route (none at the ends).
void Neighbours(CRoute& route, const CTurnMark* mark, CTurnMark** before, CTurnMark** after) {
    *before = *after = nullptr;
    // Finds the mark by its address, so marks sharing a name or position are not confused. A mark
    // that is not in this route leaves both results null. The route's selection is not touched,
    // unlike in AnchorsAroundSelection.
    const auto& marks = route.TurnMarks();
    for (auto it = marks.begin(); it != marks.end(); ++it) {
        if (it->get() != mark) continue;
        if (it != marks.begin()) *before = std::prev(it)->get();
        if (std::next(it) != marks.end()) *after = std::next(it)->get();
        return;
    }
}

}  // namespace

// Clearing the four flags first leaves just one set however often a button is pressed; RouteMenu
// tests them one after another and would otherwise carry out several actions. `wanted` must point
// to one of this form's own flags.
void RouteMenuForm::Press(int* wanted) {
    m_DetailsWanted = m_DeleteWanted = m_InsertWanted = m_GreatCircleWanted = 0;
    *wanted = 1;
}

MenuPlace PlaceRouteMenu(int cx, int cy, int w, int h, int viewRight, int clientTop,
                         int clientHeight) {
    MenuPlace place{cx + 30, cy + h / 2};
    // Flips to the left of the click when the right edge would pass the view's: for cx 900, w 200
    // and viewRight 1000, 930 is more than 800, so x becomes 900 - 30 - 200 = 670.
    if (cx + 30 > viewRight - w) place.x = cx - 30 - w;
    if (place.y > clientHeight - h) place.y -= 2 * h;
    if (clientTop - 2 * h > place.y) place.y += h;
    return place;
}

std::string NextTurnPointName(const std::string& last) {
    // Compares five letters at most, without regard to case, so "Starting" counts as a start mark
    // too. The word comes from the string table, the same text StartNewRoute gives to the first
    // mark.
    if (kvo::routes::ToLower(last.substr(0, 5)) ==
        kvo::routes::ToLower(ResString(kStart)).substr(0, 5))
        return "TP-1";
    const size_t dash = last.find('-');
    // Only the first dash counts, and one at the very beginning does not: "-5" falls through to
    // "TP-1".
    if (dash != std::string::npos && dash >= 1) {
        const std::string rest = last.substr(dash + 1);
        int n = 0;
        for (char c : rest) {
            // Reading stops at the first character that is not a digit, so "WP-12x" yields 12 and
            // "TP-" yields 0. The limit on n is tested before each step, so n stays below about a
            // billion and neither the next step nor n + 1 overflows a 32-bit int. The cast is
            // needed because isdigit is undefined for negative char values.
            if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100000000) break;
            n = n * 10 + (c - '0');
        }
        // The old prefix is dropped: "GC-3" is followed by "TP-4".
        return StrPrintf("TP-%i", n + 1);
    }
    return "TP-1";
}

void RouteEditor::ShowHelp(const std::string& title, const std::string& text) {
    m_HelpTitle = title;
    m_HelpText = text;
    m_HelpShown = true;
}

// ---------------------------------------------------------------- clicks

void RouteEditor::OnRouteToolClick(int x, int y, double lat, double lon, bool shiftOrCtrl) {
    // The old selection is taken before SelectTurnMarkAt runs, because the cases below compare the
    // hit with it. The hit mark itself is read from m_pCurrentMark after the pick.
    CRoute* selected = m_Routes.GetSelectedRoute();
    CTurnMark* selectedMark = selected ? selected->GetSelectedTurnMark() : nullptr;
    CRoute* hitRoute = m_Routes.SelectTurnMarkAt(x, y, m_PickTolerance);
    if (hitRoute) {
        // Touching an existing mark ends drawing. From here on a click on the open chart moves the
        // selected mark, even if it is the last one, until drawing is switched on again.
        m_DrawingNewRoute = false;
        CTurnMark* hit = hitRoute->m_pCurrentMark;
        CTurnMark *before = nullptr, *after = nullptr;
        Neighbours(*hitRoute, hit, &before, &after);
        if (hitRoute != selected) {
            m_Routes.SetSelectedRoute(hitRoute);
            m_RubberBand.Reset();
            AnchorAt(m_RubberBand, before);
            SecondAt(m_RubberBand, after);
        } else if (hit != selectedMark) {
            // Clearing first leaves the hit as the one mark with state 4; AddOrMove selects an
            // appended mark by the same two steps.
            hitRoute->ClearSelection();
            hit->m_State = 4;
            m_RubberBand.Reset();
            m_RubberBand.m_Drawn = true;
            AnchorAt(m_RubberBand, before);
            SecondAt(m_RubberBand, after);
        } else {
            // Reached when the mark was already the selected one, so it takes a second click to
            // open the menu. Returns at once, since RouteMenu redraws by itself and may have
            // deleted both the mark and its route.
            RouteMenu(hitRoute, hit, x, y);
            return;
        }
        Redraw();
        return;
    }
    if (!selected) {
        StartNewRoute(lat, lon);
        return;
    }
    AddOrMove(x, y, lat, lon, shiftOrCtrl);
}

void RouteEditor::StartNewRoute(double lat, double lon) {
    // Counts the route about to be made, so 1 means the list is still empty and the hint about
    // picking an existing route is left out.
    const int n = m_Routes.GetCount() + 1;
    RouteNamePrompt prompt;
    prompt.text = m_Routes.ProposeRouteName();
    prompt.caption = ResString(kAddNewRoute);
    prompt.frame = ResString(kProvideRouteName);
    prompt.prompt = "\n" + ResString(kRouteNameIsFileName) + "...\n\n";
    if (n != 1) prompt.prompt += ResString(kSelectExistingRouteHowTo);
    // With no hook, or on Cancel, nothing has been changed yet. The prompt is passed by reference,
    // so prompt.text holds the user's wording afterwards.
    if (!m_PromptName || !m_PromptName(prompt)) return;
    if (CRoute* route = m_Routes.AddNewRoute(lat, lon, prompt.text)) {
        m_Routes.SetSelectedRoute(route);
        m_DrawingNewRoute = true;
        // The new route has no marks yet, so its first is added here. Its Start name is what makes
        // NextTurnPointName begin the numbering at "TP-1".
        CTurnMark* start = route->AddTurnMark(lat, lon, "");
        start->m_Name = ResString(kStart);
        m_RubberBand.SetAnchor(lat, lon);
        // No mark follows the one just placed, so the band has only its anchor.
        m_RubberBand.SetSecond(0, 0);
        m_RubberBand.m_Active = true;
    }
    Redraw();
}

// Needs a selected route, which OnRouteToolClick has checked. The click either appends a mark to a
// route being drawn or moves the selected mark.
void RouteEditor::AddOrMove(int x, int y, double lat, double lon, bool shiftOrCtrl) {
    CRoute* route = m_Routes.GetSelectedRoute();
    CWaypoint* wp = m_Waypoints ? m_Waypoints->FindWaypointAt(x, y, m_PickTolerance) : nullptr;
    // Shift or Ctrl takes the waypoint without a question. After a No the waypoint is forgotten,
    // and the click counts with its own position.
    if (wp && !shiftOrCtrl) {
        const std::string text = wp->name + " : " + ResString(kAddWaypointToRoute) + "\n";
        if (!Ask(text, ResString(kRouteDrawing))) wp = nullptr;
    }
    CTurnMark* mark = route->GetSelectedTurnMark();
    if (!mark) {
        Tell(
            "Shouldn't occur.\nLastWptSelected=NULL means that the route \nwas not properly "
            "selected",
            "Unexpected Error");
        return;
    }
    // Both conditions are needed to append: the last mark is selected and drawing is on. With an
    // earlier mark selected, or after a mark was picked by a click, the selected mark moves
    // instead.
    if (mark == route->GetLastTurnMark() && m_DrawingNewRoute) {
        std::string name = NextTurnPointName(mark->m_Name);
        double la = lat, lo = lon;
        // A waypoint replaces the name and both coordinates together, so the mark lies exactly on
        // it and not at the pixel clicked.
        if (wp) name = wp->name, la = wp->lat, lo = wp->lon;
        route->ClearSelection();
        CTurnMark* added = route->AddTurnMark(la, lo, name);
        // Selecting the new mark keeps the chain going: the next click finds the last mark
        // selected and appends again.
        added->m_State = 4;
        m_RubberBand.SetAnchor(la, lo);
        m_RubberBand.SetSecond(0, 0);
    } else {
        mark->m_Lat = lat;
        mark->m_Lon = lon;
        AnchorsAroundSelection(*route, m_RubberBand);
    }
    Redraw();
}

// Fills the form from the route and mark, runs the pop-up, writes the fields back and then carries
// out the flagged action. `mark` must be the route's selected mark, because the insert,
// great-circle and delete calls take no mark and work on the selection.
void RouteEditor::RouteMenu(CRoute* route, CTurnMark* mark, int x, int y) {
    CTurnMark *before = nullptr, *after = nullptr;
    Neighbours(*route, mark, &before, &after);
    RouteMenuForm form;
    form.m_Caption = "Route: \"" + route->m_Name + "\"  Mark: \"" + mark->m_Name + "\"";
    form.m_ClickX = x;
    form.m_ClickY = y;
    form.m_GreatCircleText =
        mark->m_GreatCircle ? ResString(kGCLegToRhumbLine) : ResString(kNextLegToGreatCircle);
    // The last mark has no leg after it to convert. GreatCircleEnabled compares with "disable" in
    // lower case, hence the ToLower.
    if (!after) form.m_GreatCircleText = kvo::routes::ToLower(ResString(kDisable));
    form.m_MarkName = mark->m_Name;
    form.m_UseAftABeam = route->m_AftABeam;
    form.m_LegLabels = route->m_LabelMode != 0;
    form.m_MarkLabels = route->m_ShowMarkNames;
    if (m_RunRouteMenu) m_RunRouteMenu(form);

    // Written back before any action, since a delete can destroy the mark and the route. After a
    // button press the fields still hold what was put in above, so this changes no name.
    mark->m_Name = form.m_MarkName;
    // The form knows only on and off, so a label mode of 2 comes back as 1.
    route->m_LabelMode = form.m_LegLabels ? 1 : 0;
    route->m_ShowMarkNames = form.m_MarkLabels;
    route->m_AftABeam = form.m_UseAftABeam;

    if (form.m_InsertWanted && route->InsertTurnMark()) AnchorAt(m_RubberBand, mark);
    if (form.m_GreatCircleWanted) {
        route->MakeGreatCircleLeg(1);
        // Has to follow the write-back above, which would otherwise switch the labels on again.
        route->m_LabelMode = 0;
        AnchorsAroundSelection(*route, m_RubberBand);
    }
    if (form.m_DeleteWanted) {
        // A false result means the mark was not removed on its own, as with a route's only mark,
        // and the whole route goes. It is deselected before it is deleted, so the list does not
        // keep it selected, and the pointer is nulled for the test below.
        if (!route->DeleteSelectedTurnMark()) {
            m_Routes.SetSelectedRoute(nullptr);
            m_Routes.DeleteRoute(route, 0);
            route = nullptr;
        } else {
            AnchorsAroundSelection(*route, m_RubberBand);
        }
    }
    if (form.m_DetailsWanted && route) OpenRouteDialog(route);
    Redraw();
}

bool RouteEditor::OnEditModeClick(int x, int y, double lat, double lon) {
    CRoute* route = m_Routes.GetSelectedRoute();
    if (m_Routes.m_InsertMarksMode) {
        // True even though nothing was done: the mode has used up the click, and false would let
        // it start a new route.
        if (!route) return true;
        if (CTurnMark* mark = route->InsertTurnMark()) {
            mark->m_Lat = lat;
            mark->m_Lon = lon;
            // Called for its effect, not its result: it brings m_pNextMark up to date for the band
            // after the insert.
            route->GetSelectedTurnMark();
            m_RubberBand.SetAnchor(lat, lon);
            // Stands in for a missing next mark: SecondAt leaves the click point in place when the
            // new mark is the last.
            m_RubberBand.SetSecond(lat, lon);
            SecondAt(m_RubberBand, route->m_pNextMark);
        } else {
            Tell(ResString(kCannotAddMoreRTMs), ResString(kUnhandledError));
        }
        Redraw();
        return true;
    }
    if (!m_Routes.m_DeleteMarksMode) return false;
    if (!route) return true;
    // Picks among the marks of the selected route only, and selects the hit, which is the mark
    // DeleteSelectedTurnMark then removes.
    CTurnMark* mark = route->SelectTurnMarkAt(x, y, m_PickTolerance);
    if (!mark) return true;
    // Yes is the preset, so the delete goes ahead when the question is suppressed. An empty hook
    // instead yields the default answer, Cancel, which also ends the mode.
    int answer = 6;
    if (!m_DontAskMarkDelete) {
        const std::string text = StrPrintf("Delete Turn Mark '%s' \n\nfrom Route '%s' ?",
                                           mark->m_Name.c_str(), route->m_Name.c_str());
        TurnMarkDeleteAnswer a = m_AskMarkDelete ? m_AskMarkDelete(text) : TurnMarkDeleteAnswer{};
        if (a.dont_ask_again) m_DontAskMarkDelete = true;
        answer = a.result;
    }
    if (answer == 2) {
        LeaveEditModes();
        Redraw();
        return true;
    }
    if (answer != 6) return true;
    if (!route->DeleteSelectedTurnMark()) {
        // Copied because the help text is built after the route has been deleted.
        const std::string name = route->m_Name;
        m_Routes.SetSelectedRoute(nullptr);
        m_Routes.DeleteRoute(route, 0);
        ShowHelp("Routes", name + "\r\n\r\nEntire Route has been deleted.\r\n\r\n");
        // With no route selected there is nothing left to delete from, so the mode ends too.
        m_Routes.m_DeleteMarksMode = 0;
    }
    Redraw();
    return true;
}

void RouteEditor::OnRoutingTool() {
    // One command serves both ways: any mode but 16 enters route mode, and 16 goes back to the
    // normal mode.
    if (m_ToolMode != 16) {
        m_ToolMode = 16;
        SetCursor(208, 213);
        m_Routes.FillRouteCombo();
        if (m_ShowRouteToolBar) m_ShowRouteToolBar(true);
        ShowHelp("Help with Routes",
                 "* Simply click anywhere on the chart to start drawing a new route, or\r\n* "
                 "Click a mark on an existing route to select it for editing, or\r\n* Use the "
                 "Route Toolbar buttons for access to specific functions.\r\n\r\n(Hide this "
                 "window with the yellow Question Mark button)\r\n");
        m_RubberBand.SetAnchor(0, 0);
        m_RubberBand.SetSecond(0, 0);
        m_RubberBand.m_Active = true;
        return;
    }
    m_ToolMode = 1;
    SetCursor(206, 212);
    HideHelp();
    if (m_ShowRouteToolBar) m_ShowRouteToolBar(false);
    // Nothing stays selected, so on the next entry a click on the open chart starts a new route
    // instead of moving an old mark.
    m_Routes.SetSelectedRoute(nullptr);
    EraseBand();
    m_RubberBand.m_Active = false;
    Redraw();
}

// ---------------------------------------------------------------- tool bar

void RouteEditor::LeaveEditModes() {
    m_Routes.m_InsertMarksMode = 0;
    m_Routes.m_DeleteMarksMode = 0;
}

void RouteEditor::InsertMarks() {
    // Set ahead of the checks, so that leaving the mode or being refused ends with the route
    // cursor; only a successful start replaces it below.
    SetCursor(208, 208);
    if (m_Routes.m_InsertMarksMode) {
        m_Routes.m_InsertMarksMode = 0;
        // Lets clicks append again once the mode is off, provided the last mark is selected.
        m_DrawingNewRoute = true;
        HideHelp();
        // Erases before the Reset, while the band still has the points it was drawn with.
        EraseBand();
        m_RubberBand.m_Drawn = false;
        m_RubberBand.Reset();
        m_RubberBand.m_Active = false;
        return;
    }
    // The two mark modes exclude each other; DeleteMarks clears the insert flag likewise.
    m_Routes.m_DeleteMarksMode = 0;
    CRoute* route = m_Routes.GetSelectedRoute();
    if (!route) return Tell(kNoRoute, kNoRouteCaption);
    CTurnMark* mark = route->GetSelectedTurnMark();
    if (!mark)
        return Tell("Select a turnmark, inserts will occur after this mark ...",
                    "No TurnMark selected");
    // Set only after both checks, so a refused command leaves neither mode on.
    m_Routes.m_InsertMarksMode = 1;
    m_CursorId = 248;
    ShowHelp("Insert TurnMarks",
             "Click chart to insert a new turnmark.\r\n\r\nThe new turnmarks will be inserted "
             "after the two\r\nselected marks of the currently selected route. \r\n\r\n");
    m_RubberBand.Reset();
    m_RubberBand.m_Drawn = true;
    AnchorAt(m_RubberBand, mark);
    m_RubberBand.SetSecond(0, 0);
}

void RouteEditor::DeleteMarks() {
    m_CursorId = 208;
    m_Routes.m_InsertMarksMode = 0;
    if (m_Routes.m_DeleteMarksMode) {
        m_Routes.m_DeleteMarksMode = 0;
        HideHelp();
        EraseBand();
        m_RubberBand.m_Drawn = false;
        m_RubberBand.m_Active = false;
        return;
    }
    // Unlike inserting, deleting needs no selected mark, since each click picks its own.
    if (!m_Routes.GetSelectedRoute()) return Tell(kNoRoute, kNoRouteCaption);
    m_Routes.m_DeleteMarksMode = 1;
    ShowHelp("Delete TurnMarks",
             "Click turnmarks on a selected route \r\nto permanently delete them\r\n \r\n");
    m_CursorId = 249;
}

// Ends the mark modes even when no route is selected. Without a route it does nothing more;
// without a mark it explains the steps, and if the leg cannot be made it shows the reason along
// with them.
void RouteEditor::GreatCircle() {
    m_CursorId = 208;
    LeaveEditModes();
    CRoute* route = m_Routes.GetSelectedRoute();
    if (!route) return;
    if (!route->GetSelectedTurnMark()) return ShowHelp(kGreatCircleTitle, kGreatCircleHelp);
    if (route->MakeGreatCircleLeg(1))
        Redraw();
    else
        ShowHelp(kGreatCircleTitle, kGreatCircleFailed);
}

void RouteEditor::OnCommand(int id) {
    // May be null, so each case that uses it checks first.
    CRoute* route = m_Routes.GetSelectedRoute();
    switch (id) {
        case kRouteInsertMarks:
            InsertMarks();
            break;
        case kRouteDeleteMarks:
            DeleteMarks();
            break;
        case kRouteAllRoutes:
            if (m_RunAllRoutes) m_RunAllRoutes();
            break;
        case kRouteDetails:
            if (route) OpenRouteDialog(route);
            break;
        case kRouteZoom:
            if (route)
                m_Routes.ZoomToRoute(route);
            else
                m_Routes.ZoomToAllRoutes();
            break;
        case kRouteGreatCircle:
            GreatCircle();
            break;
        case kRouteActivate:
            if (route) {
                // The route puts its questions through Ask, so without a question hook the answer
                // is No.
                route->Activate(
                    [this](const std::string& t, const std::string& c) { return Ask(t, c); });
            } else {
                ShowHelp("Activating a Route",
                         "You must first select a route.\r\nActivating your selected route will "
                         "create an N2D scenario,\r\nand track your progress along the "
                         "route.\r\n\r\nIf an Autopilot is connected to KVO, enable auto "
                         "control,r\nvia the 'Output' page on the 'Raw NMEA Form'.r\n");
            }
            break;
        case kRouteHelp:
            // Flips only the visibility; title and text stay, and the last help comes back on the
            // next press.
            m_HelpShown = !m_HelpShown;
            break;
        case kRouteNew:
            // Deselecting is what makes the next click on the open chart start a route. The redraw
            // is skipped when SetSelectedRoute reports zero.
            if (m_Routes.SetSelectedRoute(nullptr)) Redraw();
            LeaveEditModes();
            ShowHelp("Start Drawing a New Route",
                     "Click to draw the first mark for your route.\r\nA pop-up will appear so you "
                     "can give your route a name,\r\n(you can rename it later if "
                     "required).\r\n\r\nContinue to click on the chart to add subsequent \r\nturn "
                     "marks to your route.\r\n\r\n \r\n");
            break;
        case kRouteExit:
            m_Routes.SetSelectedRoute(nullptr);
            LeaveEditModes();
            HideHelp();
            if (m_ShowRouteToolBar) m_ShowRouteToolBar(false);
            m_ToolMode = 1;
            SetCursor(206, 212);
            m_RubberBand.m_Active = false;
            Redraw();
            break;
        default:
            break;
    }
}

// Indeterminate stands for a command with nothing to work on: no selected route, or no route at
// all for the zoom.
ToolState RouteEditor::GetToolState(int id) const {
    const bool selected = m_Routes.GetSelectedRoute() != nullptr;
    auto tick = [](bool on) { return on ? ToolState::Ticked : ToolState::Unticked; };
    switch (id) {
        case kRouteInsertMarks:
            return selected ? tick(m_Routes.m_InsertMarksMode) : ToolState::Indeterminate;
        case kRouteDeleteMarks:
            return selected ? tick(m_Routes.m_DeleteMarksMode) : ToolState::Indeterminate;
        case kRouteDetails:
        case kRouteGreatCircle:
            return selected ? ToolState::Unticked : ToolState::Indeterminate;
        case kRouteZoom:
            return m_Routes.GetCount() > 0 ? ToolState::Unticked : ToolState::Indeterminate;
        case kRouteActivate:
            // Tested before the selection, so the tick shows even while no route is selected.
            if (m_Routes.GetActiveRoute()) return ToolState::Ticked;
            return selected ? ToolState::Unticked : ToolState::Indeterminate;
        case kRouteHelp:
            return tick(m_HelpShown);
        default:
            return ToolState::Unticked;
    }
}

void RouteEditor::OnRouteComboSelect(int line) {
    LeaveEditModes();
    if (line < 0 || !m_Routes.m_pCombo) return;
    if (line > 0) {
        if (CRoute* route = m_Routes.m_pCombo->GetItemData(line)) m_Routes.SetSelectedRoute(route);
    } else {
        m_Routes.SetSelectedRoute(nullptr);
        EraseBand();
        m_RubberBand.m_Active = false;
    }
    Redraw();
}

// ---------------------------------------------------------------- route dialog

void RouteEditor::OpenRouteDialog(CRoute* route) {
    if (!route || !m_RunRouteDialog) return;
    OnRouteDialogClosed(route, m_RunRouteDialog(*route));
}

// `route` must not be null, because several commands read it directly; OpenRouteDialog checks this
// before it runs the dialog.
void RouteEditor::OnRouteDialogClosed(CRoute* route, int result) {
    switch (result) {
        case kRouteDialogDelete:
            // A No returns before anything is touched, so route mode and the selection stay as
            // they were.
            if (!Ask("'" + route->m_Name + "' " + ResString(kRouteRemovedFromChart),
                     ResString(kDeletingRoute)))
                return;
            m_Routes.DeleteRoute(route, 0);
            m_Routes.SetSelectedRoute(nullptr);
            m_ToolMode = 1;
            SetCursor(206, 212);
            EraseBand();
            m_RubberBand.m_Active = false;
            m_RubberBand.m_Drawn = false;
            break;
        case kRouteDialogViewAll:
            if (m_RunAllRoutes) m_RunAllRoutes();
            break;
        case kRouteDialogResetXte:
            if (m_ResetXteAlarm) m_ResetXteAlarm();
            // The alarm is reset for any route, but the leg is restarted only if this route is the
            // one being followed.
            if (route->m_Active && m_RestartLeg) m_RestartLeg();
            break;
        case kRouteDialogLoad:
            m_Routes.SaveOrLoadRoutes(false);
            Redraw();
            break;
        case kRouteDialogActivate:
            if (m_ResetXteAlarm) m_ResetXteAlarm();
            // The same command switches an active route off, and does so without a question.
            if (route->m_Active) {
                route->m_Active = 0;
                break;
            }
            if (!Ask(ResString(kActiveRouteNote), ResString(kActivatingRoute))) break;
            // The route active until now is dealt with before the new one is made active, so that
            // the two are not active together.
            if (CRoute* active = m_Routes.GetActiveRoute()) m_Routes.SetActiveRoute(active, 1);
            m_Routes.SetActiveRoute(route, 0);
            // Activating turns the course line on; switching a route off above does not turn it
            // off again.
            g_NavTools.CourseLine = 1;
            break;
        default:
            break;
    }
}
