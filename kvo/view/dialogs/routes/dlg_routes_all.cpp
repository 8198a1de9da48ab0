#include "kvo/view/dialogs/routes/dlg_routes_all.h"

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <cmath>
#include <cstdlib>

#include "kvo/core/util/on_screen_keyboard.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/routes/route.h"
#include "kvo/view/dialogs/dlg_list_control.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"
#include "kvo/view/dialogs/routes/dlg_search_routes.h"
#include "kvo/view/dialogs/routes/search_routes_form.h"

namespace {

using kvo::view::MessageBox;
using kvo::view::MessageButtons;
using kvo::view::MessageIcon;

const wxColour kLoadedBlue(140, 140, 228);

// A property of the current route; blank while there is none.
FormTextValidator RouteNumber(AllRoutesForm& f, int CRoute::*field) {
    return FormTextValidator(
        [&f, field] { return f.m_pCurrentRoute ? StrPrintf("%i", f.m_pCurrentRoute->*field) : ""; },
        [&f, field](const std::string& text) {
            char* end = nullptr;
            const long v = std::strtol(text.c_str(), &end, 10);
            if (f.m_pCurrentRoute && end != text.c_str()) f.m_pCurrentRoute->*field = int(v);
        });
}

FormTextValidator RouteNumber(AllRoutesForm& f, float CRoute::*field, const char* format) {
    return FormTextValidator(
        [&f, field, format] {
            return f.m_pCurrentRoute ? StrPrintf(format, double(f.m_pCurrentRoute->*field)) : "";
        },
        [&f, field](const std::string& text) {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            if (f.m_pCurrentRoute && end != text.c_str() && std::isfinite(v))
                f.m_pCurrentRoute->*field = float(v);
        });
}

FormCheckValidator RouteSwitch(AllRoutesForm& f, int CRoute::*field) {
    return FormCheckValidator(
        [&f, field] { return f.m_pCurrentRoute && f.m_pCurrentRoute->*field; },
        [&f, field](const bool& on) {
            if (f.m_pCurrentRoute) f.m_pCurrentRoute->*field = on ? 1 : 0;
        });
}

wxListCtrl* List(wxWindow* parent, int id, const wxSize& size, long style) {
    return new wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | style);
}

}  // namespace

CRoutesAll::CRoutesAll(wxWindow* parent, AllRoutesForm& form)
    : CDlgBase(parent, form, "All Routes"), m_All(form) {}

void CRoutesAll::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    MakeLists(row);
    MakeProperties(row);
    column->Add(row, 1, wxEXPAND);
    MakeButtons(column);
    SetSizerAndFit(column);
}

void CRoutesAll::MakeLists(wxSizer* row) {
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_Files = List(this, kIdFiles, wxSize(190, 220), wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    m_Files->AppendColumn("Name", wxLIST_FORMAT_LEFT, 138);
    m_Files->AppendColumn("##", wxLIST_FORMAT_LEFT, 30);
    left->Add(m_Files, 1, wxALL | wxEXPAND, 4);
    AddButton(this, left, kIdFolder, "Change &Folder ...");
    m_Gps = List(this, kIdGpsRoute, wxSize(190, 110), wxLC_SINGLE_SEL);
    m_Gps->AppendColumn("Name", wxLIST_FORMAT_LEFT, 70);
    m_Gps->AppendColumn("Lat", wxLIST_FORMAT_CENTRE, 60);
    m_Gps->AppendColumn("Lng", wxLIST_FORMAT_CENTRE, 60);
    m_Gps->AppendColumn("Tx", wxLIST_FORMAT_CENTRE, 0);
    AddButton(this, left, kIdCapture, "Capture &GPS ...");
    m_Progress = new wxGauge(this, kIdProgress, 100, wxDefaultPosition, wxSize(190, 8));
    left->Add(m_Progress, 0, wxALL, 2);
    m_Counters = new wxStaticText(this, kIdSendCounters, "GPS Waypoints");
    m_Counters->Hide();
    left->Add(m_Counters);
    left->Add(m_Gps, 0, wxALL, 4);
    row->Add(left, 0, wxEXPAND);

    auto* arrows = new wxBoxSizer(wxVERTICAL);
    arrows->AddStretchSpacer();
    AddButton(this, arrows, kIdToFile, "<< ===");
    AddButton(this, arrows, kIdLoadFile, "=== >>");
    arrows->AddStretchSpacer();
    AddButton(this, arrows, kIdToGps, "<< ===");
    AddButton(this, arrows, kIdGpsToRoute, "=== >>");
    arrows->AddStretchSpacer();
    row->Add(arrows, 0, wxEXPAND);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    m_Loaded = List(this, kIdLoaded, wxSize(200, 300), wxLC_NO_HEADER);
    m_Loaded->AppendColumn("Name", wxLIST_FORMAT_LEFT, 150);
    m_Loaded->AppendColumn("TM", wxLIST_FORMAT_CENTRE, 40);
    m_Loaded->SetBackgroundColour(kLoadedBlue);
    m_Loaded->SetTextColour(*wxWHITE);
    middle->Add(m_Loaded, 1, wxALL | wxEXPAND, 4);
    AddButton(this, middle, kIdUnload, "&Unload Selected");
    row->Add(middle, 0, wxEXPAND);

    m_Files->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (m_Showing) return;
        const size_t before = m_All.FileRows().size();
        const std::string folder = m_All.Folder();
        m_All.OnFileItemChanged(int(e.GetIndex()));
        // A folder row enters the folder: the list is new.
        if (m_All.Folder() != folder || m_All.FileRows().size() != before)
            CallAfter([this] { ShowForm(); });
        else
            ShowForm();
    });
    m_Files->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        m_All.SelectFile(int(e.GetIndex()));
        if (m_All.OnLoadFile()) ShowForm();
    });
    for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED})
        m_Loaded->Bind(type, [this](wxListEvent&) {
            if (!m_Showing) OnLoadedSelection();
        });
    m_Gps->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (m_Showing) return;
        m_All.SelectGpsRow(int(e.GetIndex()));
        ShowGps();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_All.OnTimer();
        ShowGps();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnCaptureGps();
            ShowGps();
        },
        kIdCapture);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_All.OnRteBtnToGps();
            ShowGps();
        },
        kIdToGps);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_All.OnGpsToRoute();
            ShowForm();
        },
        kIdGpsToRoute);
}

void CRoutesAll::MakeProperties(wxSizer* row) {
    AllRoutesForm& f = m_All;
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Route Properties");
    auto* name = new wxTextCtrl(this, kIdName, "", wxDefaultPosition, wxSize(200, -1));
    name->SetValidator(FormTextValidator([&f] { return f.m_NameEdit; },
                                         [&f](const std::string& text) {
                                             f.m_NameEdit = text;
                                             if (f.m_pCurrentRoute)
                                                 f.m_pCurrentRoute->m_Name = text;
                                         }));
    name->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (m_Showing || !m_All.m_pCurrentRoute) return;
        TransferDataFromWindow();
        m_All.FillLoadedList();
        CallAfter([this] { ShowForm(); });
    });
    box->Add(name, 0, wxALL, 3);

    auto* grid = new wxFlexGridSizer(3, 4, 4);
    auto spin = [this, grid](const char* label, int editId, int spinId, int high,
                             int CRoute::*field) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        const SpinField made =
            MakeSpinField(this, editId, spinId, 0, high, 40, RouteNumber(m_All, field));
        grid->Add(made.edit);
        grid->Add(made.spin);
    };
    spin("Labels", kIdLabels, kIdLabelSpin, 3, &CRoute::m_LabelMode);
    spin("Width", kIdWidth, kIdWidthSpin, 4, &CRoute::m_Width);
    grid->Add(new wxStaticText(this, wxID_ANY, "Leg speed (kn)"), 0, wxALIGN_CENTER_VERTICAL);
    auto* speed = new wxTextCtrl(this, kIdDefaultSpeed, "", wxDefaultPosition, wxSize(60, -1));
    speed->SetValidator(RouteNumber(f, &CRoute::m_DefaultLegSpeed, "%.2f"));
    grid->Add(speed);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Arrival Circle Radius"), 0,
              wxALIGN_CENTER_VERTICAL);
    auto* xte = new wxTextCtrl(this, kIdXteDistance, "", wxDefaultPosition, wxSize(60, -1));
    xte->SetValidator(RouteNumber(f, &CRoute::m_XteGuideDistance, "%.1f"));
    grid->Add(xte);
    grid->AddSpacer(0);
    box->Add(grid, 0, wxALL, 3);

    m_Sample = new wxStaticText(this, kIdSample, "Sample Label\n104Nm 084\u00b0T\nTTG 2h34min",
                                wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    m_Sample->SetForegroundColour(*wxWHITE);
    m_Sample->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        if (!m_Sample->IsEnabled() || !ChooseColour(this, &m_All.m_Colour)) return;
        TransferDataFromWindow();
        if (m_All.m_pCurrentRoute) m_All.m_pCurrentRoute->m_Colour = m_All.m_Colour;
        ShowForm();
    });
    box->Add(m_Sample, 0, wxALL, 3);

    const struct {
        int id;
        const char* label;
        int CRoute::*field;
    } checks[] = {{kIdArrows, "Draw Arrows", &CRoute::m_DrawArrows},
                  {kIdShowXte, "Show &XTE", &CRoute::m_ShowXteGuides},
                  {kIdAftABeam, "Use \"Aft-a-Beam\"", &CRoute::m_AftABeam}};
    for (const auto& c : checks) {
        auto* check = new wxCheckBox(this, c.id, c.label);
        check->SetValidator(RouteSwitch(f, c.field));
        box->Add(check, 0, wxALL, 2);
    }
    auto* activate = new wxToggleButton(this, kIdActivate, "Activate");
    activate->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnActivate(); });
    box->Add(activate, 0, wxALL, 2);
    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, actions, kIdReverse, "Reverse");
    AddButton(this, actions, kIdDetails, "Details...");
    box->Add(actions);
    row->Add(box, 0, wxALL, 4);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_All.OnReverse();
            ShowForm();
        },
        kIdReverse);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            if (m_All.m_OpenDetails && m_All.m_pCurrentRoute)
                m_All.m_OpenDetails(m_All.m_pCurrentRoute);
            m_All.FillLoadedList();
            // The route dialog may have removed the route.
            m_All.SelectLoaded({});
            m_All.m_pCurrentRoute = nullptr;
            m_All.m_NameEdit = "no route selected";
            ShowForm();
        },
        kIdDetails);
}

void CRoutesAll::MakeButtons(wxSizer* column) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, row, kIdUserCard, "Save to UserCard ...");
    AddButton(this, row, kIdPastTrack, "Save &PastTrack to Route ...");
    AddButton(this, row, kIdAutoRoutes, "Create &AutoRoutes ...");
    AddButton(this, row, kIdKeyboard, "&Keyboard");
    row->AddStretchSpacer();
    AddButton(this, row, 1, "&OK");
    AddButton(this, row, 2, "&Cancel");
    column->Add(row, 0, wxALL | wxEXPAND, 4);
    SetEscapeId(2);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultOk); }, 1);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultCancel); }, 2);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { OpenOnScreenKeyboard(); }, kIdKeyboard);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const std::string chosen = AskUserForFolder("Select a Route's Folder");
            if (chosen.empty()) return;
            m_All.SetFolder(chosen);
            ShowForm();
        },
        kIdFolder);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_All.OnLoadFile()) ShowForm();
        },
        kIdLoadFile);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_All.OnRteBtnToFile([this](const std::string& text, const std::string& caption) {
                return MessageBox(this, text, caption, MessageButtons::kYesNo,
                                  MessageIcon::kNone) == kvo::view::kResultYes;
            });
            ShowForm();
        },
        kIdToFile);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnUnload(); }, kIdUnload);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_All.OnSaveToUserCard();
            ShowForm();
        },
        kIdUserCard);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_All.OnPastTrackToRoute();
            ShowForm();
        },
        kIdPastTrack);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_All.OnCreateAutoRoutes();
            ShowForm();
        },
        kIdAutoRoutes);
}

void CRoutesAll::BeforeRun() {
    using Text = const std::string&;
    m_All.m_AskYesNo = [this](Text text, Text caption) { return YesNoBox(this, text, caption); };
    m_All.m_Tell = [this](Text text, Text caption) { OkBox(this, text, caption); };
    m_All.m_AbortRetryIgnore = [this](Text text, Text caption) {
        return RetryOrAbortBox(this, text, caption);
    };
    if (!m_All.m_RunSearchRoutes)
        m_All.m_RunSearchRoutes = [this](CDlgSearchRoutesForm& search) {
            CDlgSearchRoutes dialog(this, search);
            return dialog.RunModal() == CDlgSearchRoutes::kIdCreate;
        };
    m_All.Init();
    ShowForm();
    m_Timer.Start(500);
}

void CRoutesAll::AfterRun(int result) {
    m_Timer.Stop();
    m_All.m_AskYesNo = nullptr;
    m_All.m_Tell = nullptr;
    m_All.m_AbortRetryIgnore = nullptr;
    if (result == kvo::view::kResultOk && m_All.m_pCurrentRoute)
        m_All.m_pCurrentRoute->m_Colour = m_All.m_Colour;
}

void CRoutesAll::OnLoadedSelection() {
    TransferDataFromWindow();
    std::set<int> rows;
    for (long i = m_Loaded->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_Loaded->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.insert(int(i));
    m_All.SelectLoaded(rows);
    if (rows.size() != 1) {
        m_All.m_pCurrentRoute = nullptr;
        m_All.m_NameEdit = "no route selected";
    }
    ShowForm();
}

void CRoutesAll::OnActivate() {
    CRoute* route = m_All.m_pCurrentRoute;
    if (!route) return;
    if (route->m_Active) {
        route->m_Active = 0;
    } else {
        route->Activate([this](const std::string& text, const std::string& caption) {
            return MessageBox(this, text, caption, MessageButtons::kYesNo, MessageIcon::kNone) ==
                   kvo::view::kResultYes;
        });
    }
    m_All.m_ActiveCheck = route->m_Active;
    ShowForm();
}

void CRoutesAll::OnUnload() {
    TransferDataFromWindow();
    std::string caption;
    const std::string question = m_All.UnloadQuestion(&caption);
    if (m_Loaded->GetSelectedItemCount() == 0) return;
    if (MessageBox(this, question, caption, MessageButtons::kYesNo, MessageIcon::kNone) !=
        kvo::view::kResultYes)
        return;
    const std::string problems = m_All.OnUnloadSelected();
    m_All.m_pCurrentRoute = nullptr;
    m_All.m_NameEdit = "no route selected";
    if (!problems.empty())
        MessageBox(this, problems, "Unload Selected", MessageButtons::kOk,
                   MessageIcon::kExclamation);
    ShowForm();
}

void CRoutesAll::ShowForm() {
    m_Showing = true;
    std::vector<std::vector<std::string>> files, loaded;
    for (const std::string& name : m_All.FileRows()) files.push_back({name, ""});
    FillListControl(*m_Files, files, -1);
    for (const AllRoutesForm::LoadedRow& r : m_All.LoadedRows())
        loaded.push_back({r.name, r.marks});
    // The selection survives the refill.
    std::set<int> selected;
    for (long i = m_Loaded->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_Loaded->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.insert(int(i));
    if (m_All.m_pCurrentRoute) {
        selected.clear();
        for (size_t i = 0; i < m_All.LoadedRows().size(); ++i)
            if (m_All.LoadedRows()[i].route == m_All.m_pCurrentRoute) selected.insert(int(i));
        m_All.SelectLoaded(selected);
    } else if (m_All.LoadedRows().size() != size_t(m_Loaded->GetItemCount())) {
        selected.clear();
        m_All.SelectLoaded({});
    }
    FillListControl(*m_Loaded, loaded, -1);
    for (int i : selected)
        if (i < m_Loaded->GetItemCount())
            m_Loaded->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const int ids[] = {kIdUnload,       kIdUserCard,  kIdToFile,    kIdLoadFile,    kIdToGps,
                       kIdGpsToRoute,   kIdCapture,   kIdPastTrack, kIdAutoRoutes,  kIdName,
                       kIdLabels,       kIdLabelSpin, kIdSample,    kIdWidth,       kIdWidthSpin,
                       kIdDefaultSpeed, kIdArrows,    kIdShowXte,   kIdXteDistance, kIdAftABeam,
                       kIdActivate,     kIdReverse,   kIdDetails};
    for (int id : ids) {
        const ButtonState state = m_All.Button(id);
        wxWindow* control = FindWindow(id);
        if (!control) continue;
        control->Enable(state.enabled);
        if (!state.caption.empty()) control->SetLabel(wxString::FromUTF8(state.caption));
    }
    ShowGps();
    if (m_All.m_pCurrentRoute) m_All.m_Colour = m_All.m_pCurrentRoute->m_Colour;
    if (m_All.m_pCurrentRoute) m_All.m_ActiveCheck = m_All.m_pCurrentRoute->m_Active;
    static_cast<wxToggleButton*>(FindWindow(kIdActivate))->SetValue(m_All.m_ActiveCheck != 0);
    m_Sample->SetBackgroundColour(ColourOf(m_All.m_Colour));
    m_Sample->Refresh();
    TransferDataToWindow();
    m_Showing = false;
}

void CRoutesAll::ShowGps() {
    const bool was = m_Showing;
    m_Showing = true;
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : m_All.GpsRows()) rows.push_back({r.name, r.lat, r.lon, r.tx});
    const int selected = int(m_Gps->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    FillListControl(*m_Gps, rows, selected < int(rows.size()) ? selected : -1);
    m_Counters->Show(m_All.SendCaptionShown());
    m_Counters->SetLabel(wxString::FromUTF8(m_All.SendCaption()));
    m_Progress->SetValue(m_All.Progress());
    for (int id : {kIdCapture, kIdToGps, kIdGpsToRoute}) {
        const ButtonState state = m_All.Button(id);
        wxWindow* control = FindWindow(id);
        control->Enable(state.enabled);
        if (!state.caption.empty()) control->SetLabel(wxString::FromUTF8(state.caption));
    }
    m_Showing = was;
}
