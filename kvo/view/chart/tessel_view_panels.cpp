// The View Panels' windows and the panel menu's: made hidden beside the main
// window when the start-up creates the panels, placed where the forms say,
// the main window's title, and the panels' windows gone before their forms.

#include <wx/frame.h>
#include <wx/utils.h>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/dlg_vp_menu.h"

PanelWindowSize CTesselView::CreatePanelWindows(ViewPanels& panels) {
    for (int kind = 0; kind < kPanelCount; ++kind)
        m_PanelWindows[kind] = new CDlgVP(PanelOwner(), panels[kind]);
    const wxSize size = m_PanelWindows[0]->GetSize();
    return {true, size.x, size.y, m_PanelWindows[0]->ButtonHeight()};
}

void CTesselView::CreatePanelMenuWindow(PanelMenuForm& menu) {
    m_PanelMenuWindow = new CDlgVPMenu(PanelOwner(), menu);
}

wxWindow* CTesselView::PanelOwner() {
    return Frame() ? static_cast<wxWindow*>(Frame()) : this;
}

ViewWindow::PanelMenuSpot CTesselView::PanelMenuSpotNow() const {
    PanelMenuSpot spot;
    const wxPoint mouse = wxGetMousePosition();
    spot.cursor_x = mouse.x;
    spot.cursor_y = mouse.y;
    if (m_PanelMenuWindow) {
        const wxSize size = m_PanelMenuWindow->GetSize();
        spot.form_width = size.x;
        spot.form_height = size.y;
    }
    const wxRect r = GetScreenRect();
    spot.client = {r.x, r.y, r.x + r.width, r.y + r.height};
    return spot;
}

PanelMessageSink* CTesselView::StatusLineMessages() {
    return Frame() ? &Frame()->StatusMessages() : nullptr;
}

void CTesselView::ShowPanelForms() {
    for (CDlgVP* window : m_PanelWindows)
        if (window) window->ShowForm();
    // Made after the main window was first activated (the start-up makes
    // them once the chart is shown): raised now.
    if (m_MainActivated) RaisePanelWindows();
}

void CTesselView::RaisePanelWindows() {
    m_MainActivated = true;
    if (m_PanelsRaised || !m_PanelWindows[0]) return;
    m_PanelsRaised = true;
    // Shown again once the main window is managed, they are its own panels
    // to the window manager, kept above it, without taking the keyboard
    // (a raise would activate them).
    for (CDlgVP* window : m_PanelWindows) {
        if (!window || !window->IsShown()) continue;
        const wxRect place = window->GetRect();
        window->Hide();
        window->SetSize(place);
        window->ShowWithoutActivating();
    }
}

void CTesselView::PlacePanels(const PanelPlacements& places) {
    for (int kind = 0; kind < kPanelCount; ++kind) {
        const PanelPlacement& p = places[kind];
        if (m_PanelWindows[kind] && p.width > 0 && p.height > 0)
            m_PanelWindows[kind]->SetSize(p.x, p.y, p.width, p.height);
    }
}

PanelRect CTesselView::MainWindowRect() const {
    const wxWindow* top = Frame() ? static_cast<const wxWindow*>(Frame()) : this;
    const wxRect r = top->GetScreenRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

bool CTesselView::PanelShown(int kind) const {
    return kind >= 0 && kind < kPanelCount && m_PanelWindows[kind] &&
           m_PanelWindows[kind]->IsShown();
}

CDlgVP* CTesselView::PanelWindow(int kind) const {
    return kind >= 0 && kind < kPanelCount ? m_PanelWindows[kind] : nullptr;
}

void CTesselView::SetWindowTitle(const std::string& text) {
    if (CMainFrame* frame = Frame()) frame->SetTitle(wxString::FromUTF8(text));
}

PanelRect CTesselView::PanelWindowRect(int kind) const {
    const CDlgVP* window = PanelWindow(kind);
    if (!window) return {};
    const wxRect r = window->GetScreenRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// The windows point at their forms, which the model frees right after: they
// go at once (a deferred Destroy would outlive the forms).
void CTesselView::DestroyPanelWindows() {
    for (CDlgVP*& window : m_PanelWindows) {
        delete window;
        window = nullptr;
    }
}

void CTesselView::DestroyPanelMenuWindow() {
    delete m_PanelMenuWindow;
    m_PanelMenuWindow = nullptr;
}
