#include "kvo/view/dialogs/grib/dlg_grib_viewer.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/grib/dlg_grib_request.h"
#include "kvo/view/dialogs/grib/dlg_grib_settings.h"
#include "kvo/weather/grib_selection.h"
#include "platform/profile/profile_store.h"

namespace {

using V = GribViewerForm;

// A list box in its group frame.
wxListBox* FramedList(wxWindow* parent, wxSizer* row, const char* caption, int id, long style) {
    auto* frame = new wxStaticBoxSizer(wxVERTICAL, parent, caption);
    auto* list = new wxListBox(frame->GetStaticBox(), id, wxDefaultPosition, wxSize(150, 160), 0,
                               nullptr, style | wxLB_NEEDED_SB);
    frame->Add(list, 1, wxALL | wxEXPAND, 4);
    row->Add(frame, 1, wxALL | wxEXPAND, 4);
    return list;
}

// The entries into a list box, in the sorted order the form counts in,
// with their selection.
void ShowList(wxListBox* box, std::vector<GribListEntry>& entries) {
    SortGribList(entries);
    box->Freeze();
    box->Clear();
    for (const GribListEntry& e : entries) box->Append(wxString::FromUTF8(e.m_Text));
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].m_Selected) box->SetSelection(static_cast<int>(i));
    box->Thaw();
}

void ReadList(const wxListBox* box, std::vector<GribListEntry>& entries) {
    for (size_t i = 0; i < entries.size() && i < box->GetCount(); ++i)
        entries[i].m_Selected = box->IsSelected(static_cast<int>(i));
}

}  // namespace

CDlgGribViewer::CDlgGribViewer(wxWindow* parent, GribViewerForm& viewer)
    : CDlgBase(parent, m_Named, "GRIB Viewer"), m_Viewer(viewer) {
    EnsureControls();
    m_FilesWindow = new CDlgGribFiles(parent, m_Viewer.m_Files);
    m_FilesWindow->m_MessagesChanged = [this] {
        // The decoder listed the kinds, issues and forecasts it decoded.
        m_Viewer.RefreshDateAndForecastLists();
        ShowForm();
        m_Viewer.m_RedrawFlag = 1;
        if (m_Viewer.m_InvalidateView) m_Viewer.m_InvalidateView();
    };
    m_Viewer.m_RunSettings = [this](GribDisplaySettings& record) { RunSettings(record); };
    m_Viewer.m_RunRequest = [this](GribRequestForm& request) {
        CDlgGribRequest dialog(this, request);
        dialog.RunModal();
    };
    // A file dropped on the chart brought its messages: the viewer shows them.
    m_Viewer.m_ShowWindow = [this] {
        m_FilesWindow->ShowTree();
        Follow();
        if (!IsShown()) ShowWithoutActivating();
    };
    // The slide-show and the keys change the selected forecast only.
    m_Viewer.m_ShowLists = [this] { ShowList(m_Forecasts, m_Viewer.m_Lists.m_Forecasts); };
}

CDlgGribViewer::~CDlgGribViewer() {
    m_Viewer.m_RunSettings = nullptr;
    m_Viewer.m_RunRequest = nullptr;
    m_Viewer.m_ShowLists = nullptr;
    m_Viewer.m_ShowWindow = nullptr;
    const wxRect r = GetRect();
    m_Viewer.SavePlacement(kvo::profile::AppProfile(), {r.x, r.y, r.x + r.width, r.y + r.height});
}

void CDlgGribViewer::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    m_DataTypes = FramedList(this, lists, "Data Types", V::kDataTypes, wxLB_MULTIPLE);
    m_IssueDates = FramedList(this, lists, "Issue Dates", V::kIssueDates, wxLB_SINGLE);
    m_Forecasts = FramedList(this, lists, "Forecasts", V::kForecasts, wxLB_SINGLE);
    column->Add(lists, 1, wxEXPAND);

    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    auto* show = new wxCheckBox(this, V::kShowHide, "&Show / Hide  GRIBS");
    show->SetValidator(CheckValidator(&m_Viewer.m_Settings.m_ShowGribs));
    auto* animate = new wxCheckBox(this, V::kAnimate, "&animate");
    animate->SetValidator(CheckValidator(&m_Viewer.m_Settings.m_Animate));
    checks->Add(show, 0, wxALL, 4);
    checks->Add(animate, 0, wxALL, 4);
    column->Add(checks, 0, wxLEFT | wxRIGHT, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* load = new wxButton(this, V::kLoadFiles, "Load GRIB Files...");
    auto* request = new wxButton(this, V::kRequestData, "Request New Data...");
    auto* settings = new wxButton(this, V::kSettings, "Se&ttings...");
    auto* hide = new wxButton(this, wxID_OK, "&Hide");
    for (wxButton* b : {load, request, settings, hide}) buttons->Add(b, 0, wxALL, 4);
    column->Add(buttons, 0, wxALL, 4);
    SetSizerAndFit(column);

    for (const V::ToolTip& tip : V::ToolTips())
        if (wxWindow* w = FindWindow(tip.m_Control)) w->SetToolTip(tip.m_Text);

    m_DataTypes->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        ReadLists();
        m_Viewer.OnSelchangeDataTypes();
        Follow();
    });
    m_IssueDates->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        ReadLists();
        m_Viewer.OnSelchangeIssueDates();
        Follow();
    });
    m_Forecasts->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        ReadLists();
        m_Viewer.OnSelchangeForecasts();
        Follow();
    });
    show->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        m_Viewer.OnShowHide();
        Follow();
    });
    animate->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TransferDataFromWindow(); });
    load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The file window's own Close hid it without the form knowing.
        m_Viewer.m_FilesVisible = m_FilesWindow->IsShown();
        {
            wxBusyCursor busy;  // the first showing lists the mailbox and the folder
            m_Viewer.OnLoadGribFiles(kvo::profile::AppProfile());
        }
        m_FilesWindow->ShowTree();
        m_FilesWindow->ShowPanes();
        Follow();
    });
    request->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Viewer.OnRequestNewData(kvo::profile::AppProfile());
        m_FilesWindow->ShowPanes();
    });
    settings->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        m_Viewer.OnSettings();
        Follow();
    });
    // The wheel over the window or any of its lists steps the forecasts.
    Bind(wxEVT_MOUSEWHEEL, &CDlgGribViewer::OnWheel, this);
    for (wxListBox* list : {m_DataTypes, m_IssueDates, m_Forecasts})
        list->Bind(wxEVT_MOUSEWHEEL, &CDlgGribViewer::OnWheel, this);
}

void CDlgGribViewer::Place(bool placed, const GribWindowRect& rect) {
    const wxRect saved(rect.m_Left, rect.m_Top, rect.m_Right - rect.m_Left,
                       rect.m_Bottom - rect.m_Top);
    if (placed && IsOnADisplay(saved)) Move(rect.m_Left, rect.m_Top);
    ShowForm();
    // At start-up the chart keeps the keyboard: the viewer comes up beside it.
    if (m_Viewer.m_Visible)
        ShowWithoutActivating();
    else
        Hide();
}

void CDlgGribViewer::ShowForm() {
    ShowList(m_DataTypes, m_Viewer.m_Lists.m_DataTypes);
    ShowList(m_IssueDates, m_Viewer.m_Lists.m_IssueDates);
    ShowList(m_Forecasts, m_Viewer.m_Lists.m_Forecasts);
    TransferDataToWindow();
    SetTitle(wxString::FromUTF8(m_Viewer.m_Title));
    m_FilesWindow->SetTitle(wxString::FromUTF8(m_Viewer.m_FilesTitle));
}

void CDlgGribViewer::ReadLists() {
    ReadList(m_DataTypes, m_Viewer.m_Lists.m_DataTypes);
    ReadList(m_IssueDates, m_Viewer.m_Lists.m_IssueDates);
    ReadList(m_Forecasts, m_Viewer.m_Lists.m_Forecasts);
}

void CDlgGribViewer::Follow() {
    ShowForm();
    switch (m_Viewer.m_Focus) {
        case V::Focus::kDataTypes:
            m_DataTypes->SetFocus();
            break;
        case V::Focus::kIssueDates:
            m_IssueDates->SetFocus();
            break;
        case V::Focus::kForecasts:
            m_Forecasts->SetFocus();
            break;
        case V::Focus::kDialog:
            SetFocus();
            break;
        case V::Focus::kNone:
            break;
    }
    m_Viewer.m_Focus = V::Focus::kNone;
    if (m_FilesWindow->IsShown() != m_Viewer.m_FilesVisible)
        m_FilesWindow->Show(m_Viewer.m_FilesVisible);
}

void CDlgGribViewer::OnWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0) {
        event.Skip();
        return;
    }
    ReadLists();
    m_Viewer.OnMouseWheel(event.GetWheelRotation() > 0);
    Follow();
}

// "&Hide", Esc and the close box (which the dialog turns into "&Hide", the
// window having no Cancel): the window hides, nothing else changes.
void CDlgGribViewer::EndModeless(int) {
    TransferDataFromWindow();
    m_Viewer.OnHide();
    Hide();
}

void CDlgGribViewer::RunSettings(GribDisplaySettings& record) {
    const wxRect r = GetRect();
    GribSettingsForm form(record, {r.x, r.y, r.x + r.width, r.y + r.height}, [this] {
        m_Viewer.m_RedrawFlag = 1;
        if (m_Viewer.m_InvalidateView) m_Viewer.m_InvalidateView();
    });
    CDlgGribSettings dialog(this, form);
    dialog.RunModal();
}
