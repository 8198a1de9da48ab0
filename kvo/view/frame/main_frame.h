#pragma once
// The main frame: the program's top-level window around the chart view. It
// has no menu bar; commands come from six dockable tool bars, the keyboard
// and the view's own controls. It owns the tool bars (docked and floated by
// wxAUI, their layout kept in "settings\\windows\\toolbars"), the route
// selector of the routing bar, the seven-pane status bar, the window's
// placement ("Settings\\Windows"), the one-second timer of the clock, the
// ship's bells and the two alarm clocks, the registry of the modeless
// forms, and the watch on the machine's sleep, around which it closes and
// re-opens the chart view's serial ports. The tool bars and the accelerator table are built from
// the command, tool-bar and key tables (kvo/view/model); every command goes to the chart view, and
// the toolkit's update-UI requests are answered from the command table (frame_commands.cpp).

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kvo/view/frame/modeless_form_registry.h"
#include "kvo/view/frame/status_bar_messages.h"
#include "kvo/view/model/frame_placement.h"

namespace kvo::power {
class SleepWatch;
}
class wxAuiToolBar;
class wxChoice;
class CTesselDoc;
class CTesselView;

class CMainFrame : public wxFrame {
  public:
    // Status pane indices, in the order of the status bar.
    enum Pane {
        kPaneMessage = 0,  // stretches
        kPaneClock,        // 32929
        kPaneScale,        // 32934
        kPaneW,            // 59146
        kPanePorts,        // 32936
        kPaneUnits,        // 32937
        kPaneVirtual,      // 59147
        kPaneCount
    };
    static constexpr int kTimerId = 1000;
    static constexpr const char* kDockProfile = "settings\\windows\\toolbars";
    static constexpr const char* kDockValue = "Layout";

    // Restores the placement, creates the window without a menu and builds
    // the chart view, tool bars and status bar (see created()).
    explicit CMainFrame(CTesselDoc* doc);
    ~CMainFrame() override;

    // False when a tool bar or the status bar could not be made.
    bool created() const { return m_Created; }
    // The application maximises the frame after the warning when this is set.
    bool ShouldMaximise() const { return m_Placement.maximise; }

    void SetPaneText(int pane, const std::string& text);
    // The pane of a status id (0 the message pane, 32929, 32934, 32936, 32937).
    void SetPaneTextById(int id, const std::string& text);
    std::string GetPaneText(int pane) const;
    CTesselView* GetActiveView() const { return m_pView; }
    // The status bar's message pane as the core's message sink.
    PanelMessageSink& StatusMessages() { return m_StatusMessages; }
    CTesselDoc* GetDocument() const { return m_pDoc; }

    // The bar of a resource number (128, 360, 352, 358, 361, 263), or nullptr.
    wxAuiToolBar* ToolBar(int resource) const;
    bool ToolBarShown(int resource) const;
    void ShowToolBar(int resource, bool show);
    // The button of `command`, on whichever bar holds it, shows `icon`
    // (ToolIconFace) and is repainted.
    void SetToolBarImage(int command, int icon);
    void ShowStatusBar(bool show);
    ModelessFormRegistry& Forms() { return m_Forms; }
    wxChoice* RouteCombo() const { return m_RouteCombo; }
    wxAuiManager& DockManager() { return m_DockState; }

    // One pass of the one-second timer as if the computer's clock showed `now_utc`.
    void OnTimerAt(int64_t now_utc);

    // What announces the machine's sleep and resume: logind's signal unless
    // a test installs its own maker (before the frame is made).
    using SleepWatchMaker = std::function<std::unique_ptr<kvo::power::SleepWatch>()>;
    static void SetSleepWatchMaker(SleepWatchMaker maker);
    // The watch is running (the desktop offers the signal).
    bool WatchingSleep() const { return m_WatchingSleep; }

  private:
    bool OnCreate();
    void CreateToolBars();
    void CreateStatusPanes();
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void BindCommands();
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void StoreDockState();
    void StorePlacement();
    void FireAlarmClock(int which, int64_t prev_shown, int64_t shown);
    void StartSleepWatch();

    CTesselDoc* m_pDoc;
    CTesselView* m_pView = nullptr;
    wxAuiToolBar* m_wndStandardBar = nullptr;
    wxAuiToolBar* m_wndToolsBar = nullptr;
    wxAuiToolBar* m_wndTogglesBar = nullptr;
    wxAuiToolBar* m_wndLevelsBar = nullptr;
    wxAuiToolBar* m_wndPerspectiveBar = nullptr;
    wxAuiToolBar* m_wndRouteBar = nullptr;
    wxChoice* m_RouteCombo = nullptr;
    wxStatusBar* m_wndStatusBar = nullptr;
    wxAuiManager m_DockState;
    wxTimer m_Timer;
    FramePlacement m_Placement;
    StatusBarMessages m_StatusMessages{*this};
    ModelessFormRegistry m_Forms;
    bool m_Created = false;
    bool m_ClosingStored = false;
    std::unique_ptr<kvo::power::SleepWatch> m_SleepWatch;
    bool m_WatchingSleep = false;
    // The previous timer pass: computer clock (UTC) and the time shown.
    int64_t m_PrevUtc = 0;
    int64_t m_PrevShown = 0;
};
