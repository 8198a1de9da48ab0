#include "kvo/view/dialogs/wan/dlg_wan_targets.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/dlg_list_control.h"
#include "kvo/view/dialogs/dlg_validators.h"

namespace {

struct ButtonRow {
    int id;
    const char* label;
    void (CDlgWanTargets::*action)();
};

const ButtonRow kButtons[] = {
    {CDlgWanTargetsWindow::kIdAdd, "Add", &CDlgWanTargets::OnAdd},
    {CDlgWanTargetsWindow::kIdApply, "Apply", &CDlgWanTargets::OnApply},
    {CDlgWanTargetsWindow::kIdDelete, "Delete", &CDlgWanTargets::OnDelete},
    {CDlgWanTargetsWindow::kIdPrimary, "Set As Primary Ship", &CDlgWanTargets::OnSetAsPrimaryShip},
    {CDlgWanTargetsWindow::kIdToggle, "Toggle Connect", &CDlgWanTargets::OnToggleConnect},
    {CDlgWanTargetsWindow::kIdConnectAll, "Connect All", &CDlgWanTargets::OnConnectAll},
    {CDlgWanTargetsWindow::kIdDisconnectAll, "Disconnect All", &CDlgWanTargets::OnDisconnectAll},
    {CDlgWanTargetsWindow::kIdOpenRefresh, "Open/Refresh Connections",
     &CDlgWanTargets::OnOpenRefreshConnections},
};

}  // namespace

CDlgWanTargetsWindow::CDlgWanTargetsWindow(wxWindow* parent, CDlgWanTargets& form)
    : CDlgBase(parent, form, "WAN Target List"), m_Targets(form), m_Refresh(this) {}

void CDlgWanTargetsWindow::CreateControls() {
    CDlgWanTargets& f = m_Targets;
    m_List = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(620, 200), wxLC_REPORT);
    for (int c = 0; c < 11; ++c)
        m_List->AppendColumn(
            wxString::FromUTF8(f.HeaderText(c)),
            CDlgWanTargets::kColumns[c].centred ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT,
            CDlgWanTargets::kColumns[c].width);
    auto* fields = new wxFlexGridSizer(4, 4, 4);
    auto edit = [&](int id, const char* label, std::string* value, long style = 0) {
        fields->Add(new wxStaticText(this,
                                     id == kIdUser       ? int(kIdUserLabel)
                                     : id == kIdPassword ? int(kIdPasswordLabel)
                                                         : int(wxID_ANY),
                                     label),
                    0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(160, -1), style);
        text->SetValidator(TextValidator(value));
        fields->Add(text);
        return text;
    };
    auto* name = edit(kIdName, "Display Name", &f.m_DisplayName);
    auto* url = edit(kIdUrl, "URL or IP", &f.m_Url);
    edit(kIdPort, "Port", &f.m_Port);
    edit(kIdTimeOut, "TimeOut (seconds)", &f.m_TimeOut);
    edit(kIdUser, "GpsGate User Name", &f.m_User);
    edit(kIdPassword, "Password", &f.m_Password, wxTE_PASSWORD);
    auto* status = new wxStaticText(this, kIdStatus, "");
    status->SetValidator(TextValidator(&f.m_Status, true));

    auto* buttons = new wxGridSizer(4, 3, 3);
    for (const ButtonRow& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.label);
        const auto action = b.action;
        button->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) { OnButton(action); });
        buttons->Add(button, 0, wxEXPAND);
    }
    auto* end = new wxBoxSizer(wxHORIZONTAL);
    end->Add(status, 1, wxALIGN_CENTER_VERTICAL);
    end->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL, 3);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_List, 1, wxALL | wxEXPAND, 6);
    column->Add(fields, 0, wxALL, 6);
    column->Add(buttons, 0, wxALL | wxEXPAND, 6);
    column->Add(end, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(column);

    // A refused character ("~", a line break) is taken out again as typed.
    name->Bind(wxEVT_TEXT, [this, name](wxCommandEvent&) {
        if (m_Showing) return;
        m_Targets.OnNameChanged(name->GetValue().utf8_string());
        TakeBackRefused(name, m_Targets.m_DisplayName);
    });
    url->Bind(wxEVT_TEXT, [this, url](wxCommandEvent&) {
        if (m_Showing) return;
        m_Targets.OnUrlChanged(url->GetValue().utf8_string());
        TakeBackRefused(url, m_Targets.m_Url);
    });
    auto selection = [this](wxListEvent& e) {
        if (m_Showing) return;
        TransferDataFromWindow();
        const bool focused = e.GetEventType() == wxEVT_LIST_ITEM_SELECTED;
        m_Targets.OnSelectionChanged(ListSelection(), focused ? int(e.GetIndex()) : -1);
        ShowForm();
    };
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, selection);
    m_List->Bind(wxEVT_LIST_ITEM_DESELECTED, selection);
    m_List->Bind(wxEVT_LIST_ITEM_ACTIVATED,
                 [this](wxListEvent&) { OnButton(&CDlgWanTargets::OnToggleConnect); });
    m_List->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                 [this](wxListEvent&) { OnButton(&CDlgWanTargets::OnSetAsPrimaryShip); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        TransferDataFromWindow();
        m_Targets.RefreshButtons();
        ShowForm();
    });
}

void CDlgWanTargetsWindow::TakeBackRefused(wxTextCtrl* text, const std::string& kept) {
    if (text->GetValue().utf8_string() != kept) {
        const long at = text->GetInsertionPoint();
        text->ChangeValue(wxString::FromUTF8(kept));
        text->SetInsertionPoint(at > 0 ? std::min<long>(at - 1, text->GetLastPosition()) : 0);
    }
    ShowForm();
}

void CDlgWanTargetsWindow::BeforeRun() {
    m_Targets.OnInitDialog();
    ShowForm();
    m_Refresh.Start(1000);
}

void CDlgWanTargetsWindow::AfterRun(int) {
    m_Refresh.Stop();
    TransferDataFromWindow();
    m_Targets.OnClose();
}

std::vector<int> CDlgWanTargetsWindow::ListSelection() const {
    std::vector<int> rows;
    for (long i = m_List->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_List->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(i));
    return rows;
}

void CDlgWanTargetsWindow::OnButton(void (CDlgWanTargets::*action)()) {
    TransferDataFromWindow();
    (m_Targets.*action)();
    ShowForm();
}

void CDlgWanTargetsWindow::ShowForm() {
    m_Showing = true;
    std::vector<std::vector<std::string>> rows;
    for (const CDlgWanTargets::Row& r : m_Targets.m_Rows)
        rows.push_back(
            {r.name, r.url, r.port, r.os, r.on, r.lat, r.lng, r.sog, r.cog, r.tid, r.timeout});
    FillListControl(*m_List, rows, -1);
    for (long i = 0; i < m_List->GetItemCount(); ++i) {
        bool chosen = false;
        for (int s : m_Targets.m_Selected) chosen = chosen || s == i;
        m_List->SetItemState(i, chosen ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
    TransferDataToWindow();
    const CDlgWanTargets& f = m_Targets;
    const std::pair<int, bool> enables[] = {
        {kIdAdd, f.m_AddEnabled},          {kIdApply, f.m_ApplyEnabled},
        {kIdDelete, f.m_DeleteEnabled},    {kIdPrimary, f.m_PrimaryEnabled},
        {kIdToggle, f.m_ToggleEnabled},    {kIdOpenRefresh, f.m_OpenEnabled},
        {kIdName, f.m_NameUrlPortEnabled}, {kIdUrl, f.m_NameUrlPortEnabled},
        {kIdPort, f.m_NameUrlPortEnabled},
    };
    for (auto [id, on] : enables) FindWindow(id)->Enable(on);
    for (int id : {int(kIdUser), int(kIdPassword), int(kIdUserLabel), int(kIdPasswordLabel)})
        FindWindow(id)->Show(f.m_ServiceShown);
    Layout();
    m_Showing = false;
}

void RunWanTargetsDialog(wxWindow* parent) {
    CDlgWanTargets form(g_NMEA);
    CDlgWanTargetsWindow window(parent, form);
    window.RunModal();
}
