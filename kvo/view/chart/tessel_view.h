#pragma once
// The chart view: the main frame's one client window and the owner of most
// of the program's run-time state. It paints the chart library's raster
// (platform/raster) into its window; the window-free half (display settings,
// library start-up and close) is ChartViewModel.

#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <string>

#include "kvo/view/model/chart_view_model.h"
#include "platform/raster/raster.h"

namespace kvo::raster {
class DC;
}
class CTesselDoc;

// Click tolerance in pixels: the display's full-screen width / 35.
extern int g_PickRadius;
// Resource id of the cursor the view sets (206, 212 with large cursors).
extern int g_CursorId;

class CTesselView : public wxWindow, public ChartViewModel {
  public:
    CTesselView(wxWindow* parent, CTesselDoc* doc);
    ~CTesselView() override;

    // The view's first update: its start-up sequence, then the chart library
    // (see ChartViewModel::StartChartDisplay). False when the library did
    // not start; the program then ends with exit code 1.
    bool OnInitialUpdate(const std::string& data_root);

    // A tool-bar or key command; false when the view has no handler for it.
    bool OnCommand(int id);

    CTesselDoc* GetDocument() const { return m_pDoc; }
    // The last painted picture, as the window shows it.
    const kvo::raster::Raster& Picture() const { return m_Window; }

    // Paint and interaction state, at its values after construction. The
    // mouse, key, route-tool and overlay handlers that change most of these
    // are not built yet; the paint reads m_RedrawChart, m_InDraw and
    // m_LastClientRect.
    bool m_Declutter = false;
    bool m_RedrawChart = true;
    bool m_WaypointDrag = false;  // a waypoint move or copy is under way
    bool m_AutoPan = false;
    bool m_InTimer = false;
    bool m_InDraw = false;
    bool m_LargeCursors = false;
    wxRect m_DragRect;      // middle-button drag rectangle as it is now
    wxRect m_LastDragRect;  // and as it was last drawn
    bool m_Dragging = false;
    bool m_DragRectShown = false;
    int m_Mode =
        1;  // 1 normal, 2 navigation line, 4 range and bearing, 8 waypoint, 16 routing, 64 info
    uint8_t m_PartialPaint = 0;  // the current paint covers part of the window
    wxRect m_LastClientRect;
    bool m_XteWarningShown = false;
    bool m_DeleteMarksMode = false;  // route tool sub-modes
    bool m_InsertMarksMode = false;
    bool m_RouteHelpOn = false;
    bool m_MOBActive = false;  // a man-over-board scenario runs
    wxPoint m_RBLPoints[6];    // range and bearing points, m_RBLCount of them in use
    int m_RBLCount = 0;
    double m_NavLineLat = 68.0;  // end of the navigation line, degrees
    double m_NavLineLon = 123.0;
    bool m_FixBoxHover = false;        // the mouse is over the fix box
    bool m_PerspectiveBarSet = false;  // the perspective bar was shown by the perspective toggle
    double m_LastShipPos[2] = {0, 0};  // ship latitude and longitude at the last paint
    // Which of the four navigation-panel sections are shown; set at start-up.
    int m_NavSectionShown[4] = {0, 0, 0, 0};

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
