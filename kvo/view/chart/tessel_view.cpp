#include "kvo/view/chart/tessel_view.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/rawbmp.h>

#include <algorithm>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/frame/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/dc.h"

int g_PickRadius = 25;
int g_CursorId = 206;

namespace {
// The views alive, oldest first. The program's coordinate conversions refer
// to the newest (there is one, but for a copy started with Shift held in the
// same process, as the tests do).
std::vector<CTesselView*> g_Views;
}  // namespace

namespace {

// The sea shown before the chart library first draws.
const wxColour kBeforeFirstDraw(170, 200, 230);

}  // namespace

CTesselView::CTesselView(wxWindow* parent, CTesselDoc* doc)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      m_pDoc(doc) {
    // The whole client area is painted from the raster: no background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    m_FullScreenWidth = screen.width > 0 ? screen.width : 1920;
    g_PickRadius = m_FullScreenWidth / 35;
    g_CursorId = m_LargeCursors ? 212 : 206;
    m_LastShipPos[0] = g_NMEA.m_Lat;
    m_LastShipPos[1] = g_NMEA.m_Lng;
    BeepIfEnabled(7000, 40);
    // The weather request area, then every stored setting, once.
    LoadSettings();
    SetChartLibraryUnits();

    m_ReportFailure = [this](const std::string& text, const std::string& caption) {
        kvo::view::ShowMessage(this, text, caption, true);
    };
    // The conversions of the whole program measure y from this view's bottom.
    g_Views.push_back(this);
    SetActiveChartViewBottom([] { return g_Views.back()->GetClientSize().GetHeight(); });

    Bind(wxEVT_PAINT, &CTesselView::OnPaint, this);
    Bind(wxEVT_SIZE, &CTesselView::OnSize, this);
}

CTesselView::~CTesselView() {
    g_Views.erase(std::remove(g_Views.begin(), g_Views.end(), this), g_Views.end());
    if (g_Views.empty()) SetActiveChartViewBottom(nullptr);
    // The save asks the library for the level and scale: before it closes.
    SaveSettings();
    // The library holds the window's device context until ovgiLeaveDC and its
    // buffers until ovClose: close it before either goes.
    CloseChartLibrary();
    m_WindowDC.reset();
}

bool CTesselView::OnInitialUpdate(const std::string& data_root) {
    NotBuilt(
        "the view's start-up sequence (panels, waypoints, modeless forms, serial ports, logs)");
    // The document's two switches for the chart scale controller.
    if (m_pDoc) {
        m_DocScaleSwitch1 = m_pDoc->m_ScaleSwitch1;
        m_DocScaleSwitch2 = m_pDoc->m_ScaleSwitch2;
    }
    if (!StartChartDisplay(GetHandle(), data_root)) return false;
    m_Started = true;
    m_RedrawChart = true;
    Refresh(false);
    return true;
}

bool CTesselView::OnCommand(int id) {
    NotBuilt("command " + std::to_string(id));
    return true;
}

void CTesselView::OnSize(wxSizeEvent& event) {
    m_RedrawChart = true;
    Refresh(false);
    event.Skip();
}

void CTesselView::DrawChart(int width, int height) {
    if (m_Window.Width() != width || m_Window.Height() != height) {
        m_Window.Resize(width, height,
                        kvo::raster::Rgb(kBeforeFirstDraw.Red(), kBeforeFirstDraw.Green(),
                                         kBeforeFirstDraw.Blue()));
        m_WindowDC = std::make_unique<kvo::raster::DC>(m_Window);
    }
    ovgiSetDC(m_WindowDC.get());
    wxRect client(0, 0, width, height);
    if (client != m_LastClientRect) {
        // The chart region is set on the flat chart.
        int was_on = ovSetPerspectiveView(0);
        ovSetChartRegion(0, 0, width, height);
        if (was_on) ovSetPerspectiveView(1);
        ovgiVirtualScreenCreate();
        m_LastClientRect = client;
        m_RedrawChart = true;
    }
    if (m_VirtualScreen) ovgiVirtualScreenPrepare();
    if (m_Palette == 3)
        ovgiSetUserPaletteExt(3, m_NightLevel);
    else
        ovgiSetUserPalette(static_cast<short>(m_Palette));
    if (m_RedrawChart) {
        ApplyCoverageBorders();
        ApplyChartRotation();
        ovUpdateScreen();
        m_RedrawChart = false;
    }
    ovgiRestorePalette();
    ovgiVirtualScreenFlush();
    ovgiLeaveDC();
}

void CTesselView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (m_InDraw) return;
    m_InDraw = true;
    if (m_Started && chart_library_open()) DrawChart(size.x, size.y);
    m_InDraw = false;

    if (m_Window.Width() != size.x || m_Window.Height() != size.y) {
        dc.SetBackground(wxBrush(kBeforeFirstDraw));
        dc.Clear();
        return;
    }
    // Only the part the window asks for is copied, straight into a bitmap of
    // the toolkit's own pixel layout.
    wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(size));
    if (box.IsEmpty()) return;
    wxBitmap bitmap(box.width, box.height, 24);
    wxNativePixelData data(bitmap);
    if (!data) return;
    wxNativePixelData::Iterator row_start(data);
    for (int y = 0; y < box.height; ++y) {
        wxNativePixelData::Iterator out = row_start;
        const uint32_t* row = m_Window.Row(box.y + y) + box.x;
        for (int x = 0; x < box.width; ++x, ++out) {
            uint32_t p = row[x];  // 0x00RRGGBB
            out.Red() = static_cast<unsigned char>(p >> 16);
            out.Green() = static_cast<unsigned char>(p >> 8);
            out.Blue() = static_cast<unsigned char>(p);
        }
        row_start.OffsetY(data, 1);
    }
    dc.DrawBitmap(bitmap, box.x, box.y);
}
