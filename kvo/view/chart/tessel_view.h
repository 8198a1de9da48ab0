#pragma once
// The chart view: the main frame's one client window and the owner of most
// of the program's run-time state. It paints the chart library's raster
// (platform/raster) into its window; the window-free half (display settings,
// library start-up and close) is CTesselViewCore.

#include <wx/window.h>

#include <memory>
#include <string>

#include "kvo/view/chart/view_core.h"
#include "platform/raster/raster.h"

namespace kvo::raster {
class DC;
}
class CTesselDoc;

// Click tolerance in pixels: the display's full-screen width / 35.
extern int g_PickRadius;
// Resource id of the cursor the view sets (206, 212 with large cursors).
extern int g_CursorId;

class CTesselView : public wxWindow, public CTesselViewCore {
  public:
    CTesselView(wxWindow* parent, CTesselDoc* doc);
    ~CTesselView() override;

    // The view's first update: its start-up sequence, then the chart library
    // (see CTesselViewCore::StartChartDisplay). False when the library did
    // not start; the program then ends with exit code 1.
    bool OnInitialUpdate(const std::string& data_root);

    // A tool-bar or key command; false when the view has no handler for it.
    bool OnCommand(int id);

    CTesselDoc* GetDocument() const { return m_pDoc; }
    // The last painted picture, as the window shows it.
    const kvo::raster::Raster& Picture() const { return m_Window; }

    // Paint and interaction state.
    bool m_Declutter = false;
    bool m_RedrawChart = true;
    bool m_InTimer = false;
    bool m_InDraw = false;
    bool m_LargeCursors = false;
    int m_Mode =
        1;  // 1 normal, 2 navigation line, 4 range and bearing, 8 waypoint, 16 routing, 64 info
    wxRect m_LastClientRect;
    double m_NavLineLat = 68.0;
    double m_NavLineLon = 123.0;
    double m_LastShipPos[2] = {0, 0};

  private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    // The chart library's drawing bracket into m_Window.
    void DrawChart(int width, int height);

    CTesselDoc* m_pDoc;
    bool m_Started = false;
    // What the library draws on, and the device context it was handed.
    kvo::raster::Raster m_Window;
    std::unique_ptr<kvo::raster::DC> m_WindowDC;
};
