#pragma once
// What the chart view's window-free half asks of its window and the frame
// around it. The window (CTesselView) implements it with the toolkit; tests
// install a recording one, so commands, keys and mouse logic run without a
// display. Every call has a harmless default: a view model with no window
// (or one not built yet) still runs.

#include <string>

#include "kvo/view/mob/man_over_board.h"
#include "kvo/view/model/modeless_forms.h"
#include "kvo/view/panels/view_panels.h"
#include "platform/raster/dc.h"

class DialogForm;

// The status-bar panes by the ids the program gives them.
enum StatusPaneId : int {
    kPaneIdFirst = 0,  // the message pane
    kPaneIdClock = 32929,
    kPaneIdScale = 32934,
    kPaneIdPorts = 32936,
};

class PanelMenuForm;

// The View Panels' windows as made: a panel window's size and its Hide
// button's height; `made` false for a window that has none.
struct PanelWindowSize {
    bool made = false;
    int width = 0, height = 0, button_height = 0;
};

class ViewWindow {
  public:
    virtual ~ViewWindow() = default;

    // Asks for a repaint without erasing; the paint redraws the charts only
    // when m_RedrawChart is set.
    virtual void Invalidate() {}
    // The client rectangle in view pixels.
    virtual kvo::raster::Rect ClientRect() const { return {}; }
    // The window's rectangle on the screen, in screen pixels.
    virtual kvo::raster::Rect ScreenRect() const { return ClientRect(); }
    // The DC on the picture the window shows, for drawing between paints
    // (the one-second pass); nullptr while there is none.
    virtual kvo::raster::DC* PictureDC() { return nullptr; }
    // Shows what was drawn on the picture since the last paint, without a
    // paint of its own.
    virtual void ShowPictureChanges() {}

    // The modifier keys as they are now.
    virtual bool ShiftHeld() const { return false; }
    virtual bool CtrlHeld() const { return false; }

    // The main frame's tool bars by resource number (128, 360, 352, 358,
    // 361, 263) and its status bar.
    virtual bool ToolBarShown(int /*resource*/) const { return false; }
    virtual void ShowToolBar(int /*resource*/, bool /*show*/) {}
    // The face of a command's tool-bar button becomes the program's picture
    // `icon` (261 the man-over-board button, 260 its base-station form).
    virtual void SetToolBarImage(int /*command*/, int /*icon*/) {}
    virtual bool StatusBarShown() const { return false; }
    virtual void ShowStatusBar(bool /*show*/) {}

    // The modeless forms of the frame's registry (modeless_forms.h): shown
    // when hidden, hidden when shown. A form whose window is not built says
    // so (NotBuilt) and stays hidden.
    virtual void ToggleForm(FormId form);
    virtual bool FormShown(FormId /*form*/) const { return false; }
    // Shows a form; one shown already stays so.
    void ShowForm(FormId form) {
        if (!FormShown(form)) ToggleForm(form);
    }

    // The document's first title and version again (the standard New).
    virtual void RenewDocument() {}

    // The seven View Panels' windows, then the panel menu's, made hidden and
    // bound to their forms; a window without them makes none.
    virtual PanelWindowSize CreatePanelWindows(ViewPanels& /*panels*/) { return {}; }
    virtual void CreatePanelMenuWindow(PanelMenuForm& /*menu*/) {}
    // The panels' windows show what their forms were filled with.
    virtual void ShowPanelForms() {}
    // Where the panel menu opens (key V): the mouse cursor, the menu form's
    // size and the view's client area, all in screen pixels.
    struct PanelMenuSpot {
        int cursor_x = 0, cursor_y = 0;
        int form_width = 0, form_height = 0;
        PanelRect client;
    };
    virtual PanelMenuSpot PanelMenuSpotNow() const { return {}; }
    // The main window's message pane as a message sink, which the Messages
    // panel takes over; null without one.
    virtual PanelMessageSink* StatusLineMessages() { return nullptr; }
    // The panels' windows moved and sized to `places` (screen pixels).
    virtual void PlacePanels(const PanelPlacements& /*places*/) {}
    // The main window's screen rectangle, beside which panels go by default.
    virtual PanelRect MainWindowRect() const;
    // The panel window of `kind` is shown.
    virtual bool PanelShown(int /*kind*/) const { return false; }
    // The panel window of `kind`'s screen rectangle, kept at shut-down.
    virtual PanelRect PanelWindowRect(int kind) const;
    // The panels' windows, then the panel menu's, destroyed at once: their
    // forms go right after.
    virtual void DestroyPanelWindows() {}
    virtual void DestroyPanelMenuWindow() {}
    // The weather windows let go of the view, their display settings saved.
    virtual void StopWeatherWindows() {}
    // The main window's title.
    virtual void SetWindowTitle(const std::string& /*text*/) {}

    // The modal dialogs the view runs. A window without them says so
    // (NotBuilt).
    // The "Ship's Form" options sheet; the chart is redrawn after it.
    virtual void OpenOptions();
    // The same sheet opened at its "Conversions" page (the Acquired Targets'
    // "Con&versions").
    virtual void OpenConversions() { OpenOptions(); }
    // The About box with its system report.
    virtual void ShowAbout();
    // "Night Mode Settings" and "Coverage Borders Settings".
    virtual void RunNightModeForm();
    virtual void RunCoverageBordersForm();

    // --- The view's start-up and timers ----------------------------------
    // The main frame's caption while the view starts ("KVO Startup ... "
    // and the step); an empty text gives the frame its document title back.
    virtual void SetStartupCaption(const std::string& /*text*/) {}
    // A pane of the status bar by its id: 0 the first (message) pane,
    // 32929 the clock, 32936 the serial ports.
    virtual void SetPaneText(int /*pane_id*/, const std::string& /*text*/) {}
    // Makes a modeless form's window, hidden (nothing for a form whose
    // window is not built).
    virtual void CreateForm(FormId /*form*/) {}
    // The window timer `id`, whose period in milliseconds is its id.
    virtual void StartTimer(int /*id*/) {}
    virtual void KillTimer(int /*id*/) {}
    // The busy cursor while a long step runs.
    virtual void ShowWaitCursor(bool /*on*/) {}

    // Runs the modal dialog of a form (the window's dialogs, by their
    // form) and gives its result code (modal_answerer.h). A dialog whose
    // window is not built says so (NotBuilt) and gives Cancel.
    virtual int RunModal(DialogForm& form);

    // The quick-info pop-up: shows the view's m_QuickInfo (its text and
    // style) with a caption beside a point of the view, and hides it.
    virtual void ShowQuickInfo(const std::string& /*caption*/, kvo::raster::Point /*anchor*/) {}
    virtual void HideQuickInfo() {}
    virtual bool QuickInfoShown() const { return false; }

    // The man-overboard start box (ManOverBoardBox); its "MOB Help" button
    // answers kMore. Without a window nothing is asked and nothing starts.
    virtual ManOverBoardPrompt::Answer AskToStartManOverBoard(const ManOverBoardBox& /*box*/) {
        return ManOverBoardPrompt::Answer::kCancel;
    }
    // A Yes/No message box on the view; true for Yes. Without a window: No.
    virtual bool AskYesNo(const std::string& /*text*/, const std::string& /*caption*/) {
        return false;
    }
};
