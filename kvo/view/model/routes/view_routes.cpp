// The chart view's route list and route editor on the view's windows, the
// route commands and the route files of the start-up, the periodic save
// and the close.

#include "kvo/view/model/routes/view_routes.h"

#include "chartlib/ovlib.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/routes/route.h"
#include "kvo/view/dialogs/file_choice_form.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/routes/all_routes_form.h"
#include "kvo/view/dialogs/routes/route_dialog_form.h"
#include "kvo/view/dialogs/routes/route_prompt_forms.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "kvo/view/scale/zoom_to_area.h"
#include "kvo/weather/pasttrack/past_track.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

constexpr int kRouteBar = 263;
// Where the editor's help and notices show: the view's top left corner.
constexpr kvo::raster::Point kHelpAnchor{10, 10};

// The area is in degrees with the longitudes first. The width handed on is the view's
// m_FullScreenWidth, while the height is that of the client area.
void ZoomViewToArea(ChartViewModel& view, double lon1, double lon2, double lat1, double lat2) {
    const kvo::raster::Rect client = view.Window().ClientRect();
    ZoomToArea(lon1, lon2, lat1, lat2, view.m_FullScreenWidth, client.bottom - client.top);
    view.FullRedraw();
}

// The route dialog's closing command: Close and Cancel do nothing further.
int RouteDialogCommand(int result) {
    switch (result) {
        case kRouteDialogViewAll:
        case kRouteDialogDelete:
        case kRouteDialogResetXte:
        case kRouteDialogLoad:
        case kRouteDialogActivate:
            return result;
        default:
            return kRouteDialogNone;
    }
}

// The lists reach the windows only through these function members. They capture the view by
// reference, so the view must stay at its address as long as the lists may call them.
void ConnectRouteList(ChartViewModel& view) {
    CRouteList& routes = view.m_Routes;
    routes.m_pCombo = &view.m_RouteComboModel;
    routes.m_Ask = [&view](const std::string& text, const std::string& caption) {
        return view.Window().AskYesNo(text, caption);
    };
    routes.m_ChooseFile = [&view](const RouteFileChoice& c) {
        FileChoiceForm form(ChooserFor(c.title, c.filter, c.file_name, c.folder));
        // An empty path tells the route list that the choice was cancelled.
        if (view.Window().RunModal(form) != kResultOk) return std::string();
        return form.m_Path;
    };
    routes.m_ZoomToArea = [&view](double lon1, double lon2, double lat1, double lat2) {
        ZoomViewToArea(view, lon1, lon2, lat1, lat2);
    };
    CWaypointList& waypoints = view.m_Waypoints;
    // This copies the function, so it has to come after the route list's own has been set; earlier
    // it would copy an empty one.
    waypoints.m_ZoomToArea = routes.m_ZoomToArea;
    waypoints.m_ZoomOutStep = [&view] {
        ZoomStep(-1, false);
        view.FullRedraw();
    };
}

// Gives the route editor its dialogs and its effects on the view in the same way. Each function
// turns a form's result into the plain answer the editor expects.
void ConnectEditorWindows(ChartViewModel& view) {
    RouteEditor& editor = view.m_RouteEditor;
    // prompt.text goes in as the suggested name and comes out as the answer. On cancel it keeps
    // its old value and the result is false.
    editor.m_PromptName = [&view](RouteNamePrompt& prompt) {
        InputBoxForm box;
        box.SetCaption(prompt.caption);
        box.SetFrameText(prompt.frame);
        box.SetPrompt(prompt.prompt);
        box.SetText(prompt.text);
        if (view.Window().RunModal(box) != kResultOk) return false;
        prompt.text = box.GetText();
        return true;
    };
    editor.m_Ask = [&view](const std::string& text, const std::string& caption) {
        return view.Window().AskYesNo(text, caption);
    };
    editor.m_Tell = [](const std::string& text, const std::string& caption) {
        AskUser(text, caption, UserPrompt::kOk);
    };
    // The menu form gets the client area's right edge, top and height before it runs, since it
    // can't ask the view for them itself.
    editor.m_RunRouteMenu = [&view](RouteMenuForm& menu) {
        RouteMenuDialogForm form(menu);
        const kvo::raster::Rect client = view.Window().ClientRect();
        form.m_ViewRight = client.right;
        form.m_ClientTop = client.top;
        form.m_ClientHeight = client.bottom - client.top;
        view.Window().RunModal(form);
    };
    editor.m_RunRouteDialog = [&view](CRoute& route) {
        RouteDialogForm form(route);
        // Results other than the five route commands become kRouteDialogNone. The chart is redrawn
        // before the editor receives the command.
        const int result = RouteDialogCommand(view.Window().RunModal(form));
        view.FullRedraw();
        return result;
    };
    editor.m_RunAllRoutes = [&view] {
        AllRoutesForm form(view.m_Routes);
        // Runs while the list of routes is still open. The editor may change its mode or help text
        // in the route dialog, so the view is brought into line straight afterwards.
        form.m_OpenDetails = [&view](CRoute* route) {
            view.m_RouteEditor.OpenRouteDialog(route);
            FollowRouteEditor(view);
        };
        // The route the PastTrack window's "Save to Rte" makes.
        form.m_PastTrackToRoute = [&view](CRouteList& routes) {
            FormMessage said{"No pasttrack to convert\nRoute not created.",
                             "Create Route from PastTrack"};
            // The message above stands only when the view has no past track; otherwise the answer
            // of SaveToRoute replaces it.
            if (view.m_PastTrack) said = g_DlgPastTrack.SaveToRoute(*view.m_PastTrack, routes);
            return std::make_pair(said.text, said.caption);
        };
        // The library keeps the home position in Mercator units, while the form wants degrees.
        form.m_HomePosition = [](double* lat, double* lon) {
            int north = 0, east = 0;
            ovGetHome(&north, &east);
            ovMerc2Degree(north, east, lat, lon);
        };
        view.Window().RunModal(form);
        view.FullRedraw();
    };
    editor.m_AskMarkDelete = [&view](const std::string& text) {
        TurnMarkDeleteForm form(text);
        TurnMarkDeleteAnswer answer;
        answer.result = view.Window().RunModal(form);
        // The tick box is read whatever button closed the form; the editor gets both and decides.
        answer.dont_ask_again = form.m_DontAskAgain != 0;
        return answer;
    };
    editor.m_EraseRubberBand = [&view] { EraseRubberBand(view); };
    editor.m_Redraw = [&view] { view.FullRedraw(); };
    editor.m_ShowRouteToolBar = [&view](bool shown) {
        view.Window().ShowToolBar(kRouteBar, shown);
    };
    editor.m_RestartLeg = &RestartNavigationLeg;
    // The panel's cross-track warning counts as not shown: a ship still off
    // the new leg is warned again.
    editor.m_ResetXteAlarm = [&view] { view.m_XteWarningShown = false; };
}

}  // namespace

// Has to run before the route list or the editor needs a window, since their function members are
// set here.
void ConnectRouteEditing(ChartViewModel& view) {
    ConnectRouteList(view);
    ConnectEditorWindows(view);
}

// Copies the editor's state into the view: mode, cursor, the two mark modes and the help notice.
// The handlers here call it after handing the editor a command or a choice, or the view would go
// on in the old mode.
void FollowRouteEditor(ChartViewModel& view) {
    RouteEditor& editor = view.m_RouteEditor;
    const int mode = editor.m_ToolMode == kModeRoutingTool ? kModeRoutingTool : kModeNormal;
    // The mode and cursor are touched only if routing is on now or was on until now. With the view
    // in kModeInfo and the editor idle both stay as they are; with the view still in
    // kModeRoutingTool and the editor idle the view returns to kModeNormal.
    if (view.m_Mode == kModeRoutingTool || mode == kModeRoutingTool) {
        view.m_Mode = mode;
        g_CursorId = editor.m_CursorId;
    }
    view.m_DeleteMarksMode = view.m_Routes.m_DeleteMarksMode != 0;
    view.m_InsertMarksMode = view.m_Routes.m_InsertMarksMode != 0;
    view.m_RouteHelpOn = editor.m_HelpShown;
    if (editor.m_HelpShown) {
        // Marks the quick info as a notice, which is how the branch below knows it for one.
        view.m_QuickInfo.m_bNotice = true;
        view.m_QuickInfo.m_Text = editor.m_HelpText;
        view.Window().ShowQuickInfo(editor.m_HelpTitle, kHelpAnchor);
    } else if (view.Window().QuickInfoShown() && view.m_QuickInfo.m_bNotice) {
        // Only a notice is taken down; quick info that shows something else stays.
        view.Window().HideQuickInfo();
    }
}

void OnRoutingToolCommand(ChartViewModel& view, const CommandCall&) {
    // In the info mode the command lists the routes instead.
    if (view.m_Mode == kModeInfo) {
        // Sends the command through the route bar's own handler, as if its button had been
        // pressed. The mode returns to normal only after that.
        OnRouteToolBarCommand(view, {kCmdRouteAllRoutes});
        view.FullRedraw();
        view.SetMode(kModeNormal);
        return;
    }
    // The route editor has its own band: the view's elastic line of the
    // mode before stops, or two would follow the mouse.
    if (view.m_Mode != kModeRoutingTool) view.DropRubberBand();
    // Starting the tool is no click, so the pick radius and cursor size are set here as well,
    // before the editor chooses its cursor.
    view.m_RouteEditor.m_PickTolerance = g_PickRadius;
    view.m_RouteEditor.m_AlternateCursors = view.m_LargeCursors;
    view.m_RouteEditor.OnRoutingTool();
    FollowRouteEditor(view);
}

// The editor tells the route bar's commands apart by their id.
void OnRouteToolBarCommand(ChartViewModel& view, const CommandCall& call) {
    view.m_RouteEditor.OnCommand(call.id);
    FollowRouteEditor(view);
}

// Three states are put on two flags: only Ticked sets the second, and only Indeterminate clears
// the first.
CommandState UpdateRouteToolBarCommand(const ChartViewModel& view, int id) {
    switch (view.m_RouteEditor.GetToolState(id)) {
        case ToolState::Ticked:
            return {true, true};
        case ToolState::Indeterminate:
            return {false, false};
        case ToolState::Unticked:
            break;
    }
    return {true, false};
}

void OnRouteBoxChosen(ChartViewModel& view, int line) {
    view.m_RouteEditor.OnRouteComboSelect(line);
    FollowRouteEditor(view);
}

void SaveOrLoadWaypoints(ChartViewModel& view, bool save) {
    view.m_Waypoints.SaveOrLoadWaypoints(save);
}

void SaveOrLoadRoutes(ChartViewModel& view, bool save) {
    view.m_Routes.SaveOrLoadRoutes(save);
    // Only loading can change what the chart shows, so a save, such as the periodic one, costs no
    // redraw.
    if (!save) view.FullRedraw();
}

void SaveAndRemoveAllRoutes(ChartViewModel& view) {
    view.m_Routes.RemoveAll(1, 1);
}

// The chart is redrawn whatever came of the load, as its result isn't looked at.
void LoadAutoplayRoute(ChartViewModel& view, const std::string& path) {
    view.m_Routes.LoadRouteFile(path);
    view.FullRedraw();
}
