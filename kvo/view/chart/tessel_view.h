#pragma once
// The chart view: the main frame's one client window and the owner of most
// of the program's run-time state. Its window-free half, ChartViewModel
// (kvo/view/model/chart_view_model.h), holds the state and the logic; this
// class is its window: it turns the toolkit's events into the model's
// calls and answers the model's ViewWindow requests. One file per concern:
//   tessel_view.cpp           construction, initial update, destruction,
//                             the frame and form requests
//   tessel_view_paint.cpp     the picture the chart is drawn on, and paint
//   tessel_view_mouse.cpp     mouse buttons, focus and the cursor
//   tessel_view_keys.cpp      key-down
//   tessel_view_commands.cpp  commands and their update state
//   tessel_view_timers.cpp    the view's six timers and the serial ports'
//                             notifications
//   tessel_view_panels.cpp    the View Panels' and the panel menu's windows
//   tessel_view_dialogs.cpp   the modal dialogs by their forms, the quick-info pop-up
//   tessel_view_print.cpp     the print overlay's buttons, the printout
//   tessel_view_drop.cpp      files and text dropped on the chart

#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_table.h"
#include "platform/raster/raster.h"

namespace kvo::raster {
class DC;
}
class CMainFrame;
class DisplayViewLink;
class CTesselDoc;
class cQuickInfo;
class CDlgVP;
class CDlgVPMenu;
class TesselPrintOverlay;

class CTesselView : public wxWindow, public ChartViewModel, public ViewWindow {
  public:
    CTesselView(wxWindow* parent, CTesselDoc* doc);
    ~CTesselView() override;

    // The view's first update: the chart library and the chart on the ship
    // at once, then the start-up queue (ChartViewModel::OnInitialUpdate)
    // with the weather components and the other forms after it, run from
    // the event loop once the chart is shown (StartupDone tells the end).
    // False when the library did not start; the program then ends with
    // exit code 1.
    bool OnInitialUpdate(const std::string& data_root);

    // A command of the tool bars, the accelerators or the keys.
    void OnCommand(int id, CommandSource source);
    CommandState OnUpdateCommand(int id) const;

    CTesselDoc* GetDocument() const { return m_pDoc; }
    // The last painted picture, as the window shows it.
    const kvo::raster::Raster& Picture() const { return m_Window; }
    // No redraw the model asked for waits for its paint.
    bool PictureCurrent() const { return !m_DrawPending; }

    // ViewWindow
    void Invalidate() override;
    kvo::raster::Rect ClientRect() const override;
    kvo::raster::Rect ScreenRect() const override;
    kvo::raster::DC* PictureDC() override { return m_WindowDC.get(); }
    void ShowPictureChanges() override;
    bool ShiftHeld() const override;
    bool CtrlHeld() const override;
    bool ToolBarShown(int resource) const override;
    void ShowToolBar(int resource, bool show) override;
    void SetToolBarImage(int command, int icon) override;
    bool StatusBarShown() const override;
    void ShowStatusBar(bool show) override;
    void ToggleForm(FormId form) override;
    bool FormShown(FormId form) const override;
    void RenewDocument() override;
    int RunModal(DialogForm& form) override;
    void ShowQuickInfo(const std::string& caption, kvo::raster::Point anchor) override;
    void HideQuickInfo() override;
    bool QuickInfoShown() const override;
    // The quick-info pop-up's window, once the view showed it.
    cQuickInfo* QuickInfoWindow() const { return m_QuickInfoWindow; }
    void OpenOptions() override;
    void OpenConversions() override;
    void ShowAbout() override;
    void RunNightModeForm() override;
    void RunCoverageBordersForm() override;
    // What the display forms need of this view, for a form that outlives
    // one call (the Depth Shading window).
    std::unique_ptr<DisplayViewLink> MakeDisplayLink();
    ManOverBoardPrompt::Answer AskToStartManOverBoard(const ManOverBoardBox& box) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    void SetStartupCaption(const std::string& text) override;
    void SetPaneText(int pane_id, const std::string& text) override;
    void CreateForm(FormId form) override;
    void StartTimer(int id) override;
    void KillTimer(int id) override;
    void ShowWaitCursor(bool on) override;
    PanelWindowSize CreatePanelWindows(ViewPanels& panels) override;
    void CreatePanelMenuWindow(PanelMenuForm& menu) override;
    void ShowPanelForms() override;
    // The shown panels above the main window, once: a window manager stacks
    // the active main window on top of its own panels, whether they were
    // mapped before it or after it was activated.
    void RaisePanelWindows();
    PanelMessageSink* StatusLineMessages() override;
    PanelMenuSpot PanelMenuSpotNow() const override;
    void PlacePanels(const PanelPlacements& places) override;
    PanelRect MainWindowRect() const override;
    bool PanelShown(int kind) const override;
    void SetWindowTitle(const std::string& text) override;
    PanelRect PanelWindowRect(int kind) const override;
    void DestroyPanelWindows() override;
    void DestroyPanelMenuWindow() override;
    void StopWeatherWindows() override;
    // The View Panel window of `kind`, once the start-up made it (for tests).
    CDlgVP* PanelWindow(int kind) const;
    CDlgVPMenu* PanelMenuWindow() const { return m_PanelMenuWindow; }

    // The timer of `id` runs (for tests).
    bool TimerRunning(int id) const;
    // The print overlay's buttons (tessel_view_print.cpp).
    TesselPrintOverlay& PrintOverlay() { return *m_PrintOverlay; }

  private:
    CMainFrame* Frame() const;
    // The data panels' and the panel menu's owner: the main frame.
    wxWindow* PanelOwner();
    // The options sheet, opened at `page` (-1: where it opens by itself).
    void OpenOptionsAt(int page);

    // tessel_view_paint.cpp
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // The picture at the client size; a new size starts a new picture.
    void SizePicture(int width, int height);
    // Copies the picture's `box` to the window.
    void CopyToWindow(wxDC& dc, const wxRect& box);

    // tessel_view_mouse.cpp
    void BindMouse();
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

    // tessel_view_keys.cpp
    void OnKeyDownEvent(wxKeyEvent& event);

    // tessel_view_routes.cpp: the frame's route box becomes the route
    // list's, its choices the route editor's.
    void ConnectRouteBox();
    std::unique_ptr<RouteComboBox> m_RouteBox;

    // tessel_view_timers.cpp
    void StopTimers();
    void OnTimerEvent(wxTimerEvent& event);

    // The start-up queue's next step, a step per pass of the event loop.
    void OnIdle(wxIdleEvent& event);

    bool m_Started = false;
    // The view was painted once: the window is on the screen.
    bool m_Painted = false;
    // How long the start-up waits for that paint, then goes on without it.
    static constexpr int kPaintWaitMs = 250;
    wxTimer m_PaintWait;
    bool m_PaintWaited = false;
    // What the library and the layers draw on, and its device context.
    kvo::raster::Raster m_Window;
    std::unique_ptr<kvo::raster::DC> m_WindowDC;
    // The model asked for a paint (Invalidate); other paints only copy the picture.
    bool m_DrawPending = true;
    std::map<int, std::unique_ptr<wxTimer>> m_Timers;
    bool m_WaitCursor = false;
    // The wheel's turn so far that has not yet made a whole notch.
    int m_WheelTurn = 0;
    // Owned by the main window (a top-level window of its own).
    cQuickInfo* m_QuickInfoWindow = nullptr;
    bool m_PanelsRaised = false;   // once, at the main window's first activation
    bool m_MainActivated = false;  // or once made, when that came first
    // Owned by the main window too; destroyed before the model's forms.
    std::array<CDlgVP*, kPanelCount> m_PanelWindows{};
    CDlgVPMenu* m_PanelMenuWindow = nullptr;
    std::unique_ptr<TesselPrintOverlay> m_PrintOverlay;
};
