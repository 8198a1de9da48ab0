#pragma once
// The print overlay: four picture buttons over the chart (landscape,
// portrait, quit, print), the chosen page orientation, the outline of the
// printable area drawn over the chart and what goes into the application's
// printer settings. There is one, g_PrintUI, for the whole run. The buttons
// themselves are the window's (PrintOverlayWindow); this half keeps their
// state, so the overlay runs and is tested without a display.
// UI thread only.

#include "platform/raster/dc.h"

class ChartViewModel;

// The overlay buttons' command numbers; print is the framework's
// print-preview command.
enum PrintOverlayCommand : int {
    kCmdPrintLandscape = 20000,
    kCmdPrintPortrait = 20001,
    kCmdPrintQuit = 20002,
    kCmdFilePrintPreview = 57609,
};
// In the order the buttons are made: landscape, portrait, quit, print.
constexpr int kPrintOverlayButtonIds[] = {kCmdPrintLandscape, kCmdPrintPortrait, kCmdPrintQuit,
                                          kCmdFilePrintPreview};

// What the overlay asks of the chart view's window: the buttons made
// (hidden), shown, the print button enabled, and the print preview started.
class PrintOverlayWindow {
  public:
    virtual ~PrintOverlayWindow() = default;
    virtual void CreateButtons() = 0;
    virtual void ShowButtons(bool show) = 0;
    virtual void EnablePrintButton(bool enable) = 0;
    // The print preview (the overlay's print button) and the print dialog
    // (the standard bar's print).
    virtual void StartPrintPreview() = 0;
    virtual void StartPrint() = 0;
};

// The application's printer settings as the overlay sets them; the window
// copies them into its print data before each print.
struct PrinterSetup {
    static constexpr int kPortrait = 1;
    static constexpr int kLandscape = 2;
    static constexpr int kLowQuality = -2;
    bool available = true;  // false: no default printer, nothing is changed
    int orientation = kPortrait;
    int quality = 0;  // 0: the printer's own
};
PrinterSetup& AppPrinterSetup();

// The two outlines of the printable area for a client rectangle.
struct PrintOutlines {
    kvo::raster::Rect portrait;
    kvo::raster::Rect landscape;
};
PrintOutlines ComputePrintOutlines(const kvo::raster::Rect& client);

class CPrintUI {
  public:
    enum Orientation { kNone = 0, kPortrait = 1, kLandscape = 2 };

    CPrintUI() = default;
    virtual ~CPrintUI() = default;
    CPrintUI(const CPrintUI&) = delete;
    CPrintUI& operator=(const CPrintUI&) = delete;

    // The window that holds the buttons; nullptr when it goes. A new window
    // starts with the overlay hidden.
    void SetWindow(PrintOverlayWindow* window);
    PrintOverlayWindow* Window() const { return m_Window; }

    // The buttons made hidden (the view's start-up).
    void CreateButtons();
    // Shows the buttons when hidden, hides them when shown; either way the
    // orientation goes back to none and print is disabled. True when shown.
    bool Toggle();
    // An orientation chosen: print is enabled.
    void Choose(Orientation orientation);
    bool IsPortrait() const { return m_Orientation == kPortrait; }
    bool IsLandscape() const { return m_Orientation == kLandscape; }
    int GetOrientation() const { return m_Orientation; }
    bool ButtonsShown() const { return m_Shown; }
    bool PrintEnabled() const { return m_PrintEnabled; }

    // The view's client rectangle of the last paint; the outlines follow it.
    void SetClientSize(const kvo::raster::Rect& client) { m_Client = client; }
    const kvo::raster::Rect& ClientRect() const { return m_Client; }
    // Both outlines on `dc` (client pixels), the chosen one highlighted.
    void DrawPrintAreas(kvo::raster::DC& dc) const;
    // (0, 0, width, height) of the chosen outline (portrait unless landscape).
    kvo::raster::Rect GetPrintAreaSize() const;
    int GetPrintAreaHeight() const;
    // The orientation and low quality into the application's printer settings.
    void SetPrinterOrientation() const;

  private:
    PrintOverlayWindow* m_Window = nullptr;
    kvo::raster::Rect m_Client;
    int m_Orientation = kNone;
    bool m_Shown = false;
    bool m_PrintEnabled = false;
};

extern CPrintUI g_PrintUI;

// The overlay's buttons are shown; the command that shows them, the buttons
// made at start-up and the outlines drawn by the paint are commands_print.cpp's.
extern bool g_PrintUIShown;
void CreatePrintButtons(ChartViewModel& view);
void DrawPrintOverlay(ChartViewModel& view, kvo::raster::DC& dc);
