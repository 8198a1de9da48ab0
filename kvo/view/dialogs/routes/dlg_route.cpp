#include "kvo/view/dialogs/routes/dlg_route.h"

#include <wx/checkbox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timectrl.h>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/route.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"
#include "platform/shell/shell_open.h"

namespace {

struct Column {
    const char* title;
    int width;
};
constexpr Column kLegColumns[9] = {{"TurnMark", 85}, {"Location", 140}, {"Arrived", 102},
                                   {"Dist.", 62},    {"Hdg", 41},       {"Avg.Spd", 55},
                                   {"Est.Spd", 50},  {"[TER]/TTG", 90}, {"ETA", 105}};

// The leg images: both ends passed, the leg being sailed, a leg ahead.
wxBitmap LegImage(const wxColour& fill) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawCircle(8, 8, 5);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Seconds since 1970 shown in the local calendar by a date and a time picker.
void ShowTime(int64_t t, wxDatePickerCtrl* date, wxTimePickerCtrl* time) {
    const wxDateTime when(static_cast<time_t>(t));
    date->SetValue(when);
    time->SetValue(when);
}

int64_t PickedTime(const wxDatePickerCtrl* date, const wxTimePickerCtrl* time) {
    wxDateTime when = date->GetValue();
    int h = 0, m = 0, s = 0;
    time->GetTime(&h, &m, &s);
    when.SetHour(static_cast<wxDateTime::wxDateTime_t>(h));
    when.SetMinute(static_cast<wxDateTime::wxDateTime_t>(m));
    when.SetSecond(static_cast<wxDateTime::wxDateTime_t>(s));
    return static_cast<int64_t>(when.GetTicks());
}

// A number field with its spin button, placed in `row`.
void AddSpinField(wxWindow* parent, wxSizer* row, int editId, int spinId, int high, int* value) {
    const SpinField field = MakeSpinField(parent, editId, spinId, 0, high, 36, IntField(value));
    row->Add(field.edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(field.spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
}

wxCheckBox* Check(wxWindow* parent, wxSizer* row, int id, const char* label, int* value) {
    auto* box = new wxCheckBox(parent, id, wxString::FromUTF8(label));
    box->SetValidator(CheckValidator(value));
    row->Add(box, 0, wxALL, 2);
    return box;
}

}  // namespace

CDlgRoute::CDlgRoute(wxWindow* parent, RouteDialogForm& form)
    : CDlgBase(parent, form, "Route "), m_Dialog(form), m_Route(form.Route()) {}

void CDlgRoute::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    MakeProperties(column);
    MakeLegTable(column);
    MakePlan(column);
    MakeButtons(column);
    SetSizerAndFit(column);
}

void CDlgRoute::MakeProperties(wxSizer* column) {
    RouteDialogForm& f = m_Dialog;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* name = new wxTextCtrl(this, kIdName, "", wxDefaultPosition, wxSize(220, -1));
    name->SetValidator(TextValidator(&f.m_Name));
    row->Add(name, 0, wxRIGHT, 8);
    row->Add(new wxStaticText(this, wxID_ANY, "Labels"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    AddSpinField(this, row, kIdLabels, kIdLabelSpin, 3, &f.m_LabelMode);
    row->Add(new wxStaticText(this, wxID_ANY, "Width"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    AddSpinField(this, row, kIdWidth, kIdWidthSpin, 4, &f.m_Width);
    m_ColourLabel = new wxStaticText(this, kIdColour, " Colour ", wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_SIMPLE);
    m_ColourLabel->SetForegroundColour(*wxBLACK);
    m_ColourLabel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        if (ChooseColour(this, &m_Route.m_Colour)) ShowForm();
    });
    row->Add(m_ColourLabel, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxALL, 6);

    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    Check(this, checks, kIdArrows, "Draw Arrows on Legs", &f.m_Arrows);
    Check(this, checks, kIdMarkNames, "Show TurnMark names", &f.m_MarkNames);
    Check(this, checks, kIdAftABeam, "Use Aft-A-Beam", &f.m_AftABeam);
    Check(this, checks, kIdShowXte, "Show XTE guidelines", &f.m_ShowXte);
    // The guideline distance takes part in the exchange but is never shown.
    auto* xte = new wxTextCtrl(this, kIdXteDistance, "");
    xte->SetValidator(FloatField(&f.m_XteDistance, "%.1f"));
    xte->Hide();
    column->Add(checks, 0, wxLEFT | wxRIGHT, 6);
}

void CDlgRoute::MakeLegTable(wxSizer* column) {
    m_Legs = new wxListCtrl(this, kIdLegList, wxDefaultPosition, wxSize(760, 200),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_EDIT_LABELS);
    auto* images = new wxImageList(16, 16, true, 10);
    images->Add(LegImage(wxColour(0, 160, 0)));
    images->Add(LegImage(wxColour(220, 0, 0)));
    images->Add(LegImage(wxColour(200, 200, 200)));
    m_Legs->AssignImageList(images, wxIMAGE_LIST_SMALL);
    for (const Column& c : kLegColumns) m_Legs->AppendColumn(c.title, wxLIST_FORMAT_LEFT, c.width);
    m_Legs->SetBackgroundColour(wxColour(60, 60, 220));
    m_Legs->SetForegroundColour(*wxWHITE);
    m_Legs->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (!m_Showing) OnRowSelected(e.GetIndex());
    });
    m_Legs->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
        if (!m_Showing) StoreRow();
    });
    m_Legs->Bind(wxEVT_LIST_END_LABEL_EDIT, [this](wxListEvent& e) {
        if (e.IsEditCancelled() || e.GetLabel().empty()) return;
        if (CTurnMark* mark = m_Route.GetTurnMarkAt(int(e.GetIndex()) + 1, 0))
            mark->m_Name = e.GetLabel().utf8_string();
    });
    column->Add(m_Legs, 1, wxLEFT | wxRIGHT | wxEXPAND, 6);

    m_Group =
        new wxStaticBox(this, kIdGroup, wxString::FromUTF8(RouteDialogForm::GroupBoxText(nullptr)));
    auto* fields = new wxStaticBoxSizer(m_Group, wxHORIZONTAL);
    const int ids[4] = {kIdRowLat, kIdRowLon, kIdRowSpeed, kIdRowXte};
    const char* labels[4] = {"Lat:", "Long:", "Est. Spd", "max XTE"};
    const char* units[4] = {"", "", "kn", "mtr"};
    for (int i = 0; i < 4; ++i) {
        fields->Add(new wxStaticText(m_Group, wxID_ANY, labels[i]), 0,
                    wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
        m_RowFields[i] =
            new wxTextCtrl(m_Group, ids[i], "", wxDefaultPosition, wxSize(i < 2 ? 130 : 60, -1));
        fields->Add(m_RowFields[i], 0, wxLEFT, 3);
        if (*units[i])
            fields->Add(new wxStaticText(m_Group, wxID_ANY, units[i]), 0,
                        wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    }
    // Leaving the leg speed stores it and shows the new times.
    m_RowFields[2]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (m_Showing || m_SelectedRow < 0) return;
        StoreRow();
        CallAfter([this] { ShowForm(); });
    });
    m_RowFields[3]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (!m_Showing && m_SelectedRow >= 0) StoreRow();
    });
    column->Add(fields, 0, wxALL, 6);
}

void CDlgRoute::MakePlan(wxSizer* column) {
    RouteDialogForm& f = m_Dialog;
    auto* plan = new wxFlexGridSizer(4, 4, 4);
    Check(this, plan, kIdDepartureLock, "Start [ETD]", &f.m_DepartureLock);
    m_DepartureDate = new wxDatePickerCtrl(this, kIdDepartureDate);
    m_DepartureTime = new wxTimePickerCtrl(this, kIdDepartureTime);
    plan->Add(m_DepartureDate);
    plan->Add(m_DepartureTime);
    Check(this, plan, kIdLocalTime, "Show LT", &f.m_LocalTime);
    Check(this, plan, kIdArrivalLock, "Arrival[ETA]", &f.m_ArrivalLock);
    m_ArrivalDate = new wxDatePickerCtrl(this, kIdArrivalDate);
    m_ArrivalTime = new wxTimePickerCtrl(this, kIdArrivalTime);
    plan->Add(m_ArrivalDate);
    plan->Add(m_ArrivalTime);
    plan->AddSpacer(0);
    Check(this, plan, kIdSpeedLock, "Est.Speed", &f.m_SpeedLock);
    m_Speed = new wxTextCtrl(this, kIdSpeed, "", wxDefaultPosition, wxSize(70, -1));
    m_Speed->SetValidator(FloatField(&f.m_Speed, "%.2f"));
    plan->Add(m_Speed);
    plan->Add(new wxStaticText(this, 1091, "knots"), 0, wxALIGN_CENTER_VERTICAL);
    auto* default_speed =
        new wxTextCtrl(this, kIdDefaultSpeed, "", wxDefaultPosition, wxSize(60, -1));
    default_speed->SetValidator(FloatField(&f.m_DefaultSpeed, "%.2f"));
    auto* defaultRow = new wxBoxSizer(wxHORIZONTAL);
    defaultRow->Add(default_speed);
    defaultRow->Add(new wxStaticText(this, 1092, "kn"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    plan->Add(defaultRow);

    for (wxWindow* picker : std::initializer_list<wxWindow*>{m_DepartureDate, m_DepartureTime}) {
        picker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnPicked(true); });
        picker->Bind(wxEVT_TIME_CHANGED, [this](wxDateEvent&) { OnPicked(true); });
    }
    for (wxWindow* picker : std::initializer_list<wxWindow*>{m_ArrivalDate, m_ArrivalTime}) {
        picker->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { OnPicked(false); });
        picker->Bind(wxEVT_TIME_CHANGED, [this](wxDateEvent&) { OnPicked(false); });
    }
    for (int id : {kIdDepartureLock, kIdArrivalLock, kIdSpeedLock}) {
        FindWindow(id)->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent&) { OnLock(id); });
    }
    FindWindow(kIdLocalTime)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        m_Dialog.SaveToRoute();
        ShowForm();
    });
    m_Speed->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        if (m_Showing) return;
        m_Dialog.OnSpeedChanged(m_Speed->GetValue().utf8_string());
        TransferDataFromWindow();
        m_Dialog.SaveToRoute();
        CallAfter([this] { ShowForm(); });
    });
    default_speed->Bind(wxEVT_KILL_FOCUS, [this, default_speed](wxFocusEvent& e) {
        e.Skip();
        if (m_Showing) return;
        m_Dialog.OnDefaultSpeedChanged(default_speed->GetValue().utf8_string());
        CallAfter([this] { ShowForm(); });
    });

    const char* figureLabels[9] = {"Trip Time (TER)",  "Trip Dist. (DER)",  "Avg Speed (VER)",
                                   "Time To Go (TTG)", "Dist. To Go (DTG)", "Est. Speed (EST)",
                                   "Total Time (T)",   "Total Dist. (D)",   "Rte Avg (V)"};
    const char* groups[3] = {"En Route", "To Go ", "Route Totals "};
    auto* figures = new wxBoxSizer(wxHORIZONTAL);
    for (int g = 0; g < 3; ++g) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, groups[g]);
        auto* grid = new wxFlexGridSizer(2, 2, 8);
        for (int i = g * 3; i < g * 3 + 3; ++i) {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, figureLabels[i]));
            m_Figures[i] = new wxStaticText(box->GetStaticBox(), kFigureIds[i], "",
                                            wxDefaultPosition, wxSize(90, -1));
            grid->Add(m_Figures[i]);
        }
        box->Add(grid, 0, wxALL, 4);
        figures->Add(box, 0, wxALL, 3);
    }
    auto* planRow = new wxBoxSizer(wxHORIZONTAL);
    planRow->Add(plan, 0, wxALL, 6);
    planRow->Add(figures, 0);
    column->Add(planRow, 0);
}

void CDlgRoute::MakeButtons(wxSizer* column) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, row, kIdViewAll, "Vie&w All ...");
    AddButton(this, row, kIdLoad, "&Load ...");
    m_Activate = new wxToggleButton(this, kIdActivate, "&Activate");
    row->Add(m_Activate, 0, wxALL, 2);
    AddButton(this, row, kIdUnpassLast, "&Un-Pass Last");
    AddButton(this, row, kIdPassNext, "&Pass Next");
    AddButton(this, row, kIdResetXte, "Reset &XTE");
    auto* reverse = new wxToggleButton(this, kIdReverse, "&Reverse");
    row->Add(reverse, 0, wxALL, 2);
    AddButton(this, row, kIdDelete, "&Delete");
    AddButton(this, row, kIdRefresh, "Refresh");
    AddButton(this, row, kIdTextList, "To Text List");
    row->AddStretchSpacer();
    AddButton(this, row, 1, "&Close");
    AddButton(this, row, 2, "&Cancel");
    // Present in the window and never used.
    for (int id : {int(kIdKeyboard), int(kIdApply)}) {
        auto* unused = new wxButton(this, id, id == kIdKeyboard ? "&Keyboard" : "Apply");
        unused->Disable();
        unused->Hide();
    }
    column->Add(row, 0, wxALL | wxEXPAND, 4);

    for (int id : {int(kIdViewAll), int(kIdLoad), int(kIdResetXte), int(kIdDelete)})
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndWith(id); }, id);
    m_Activate->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { EndWith(kIdActivate); });
    reverse->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { Act(&CRoute::Reverse); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Act(&CRoute::UnpassLastTurnMark); }, kIdUnpassLast);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (!m_Dialog.PassNext()) BeepError();
            if (GetParent()) GetParent()->Refresh(false);
            ShowForm();
        },
        kIdPassNext);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_Dialog.Recalculate(0);
            ShowForm();
        },
        kIdRefresh);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            std::string error;
            const std::string path = m_Dialog.WriteTextList(&error);
            if (path.empty()) {
                kvo::view::MessageBox(this, error, "To Text List", kvo::view::MessageButtons::kOk,
                                      kvo::view::MessageIcon::kExclamation);
                return;
            }
            kvo::shell::Opener().Open(path, "");
        },
        kIdTextList);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultOk); }, 1);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultCancel); }, 2);
    SetEscapeId(2);
}

void CDlgRoute::BeforeRun() {
    m_Dialog.InitPlanning();
    m_Dialog.LoadFromRoute();
    m_Activate->SetValue(m_Route.m_Active != 0);
    ShowForm();
}

void CDlgRoute::AfterRun(int) {
    // Every way of closing keeps what was typed.
    StoreRow();
    TransferDataFromWindow();
    m_Dialog.SaveToRoute();
    m_Dialog.StorePlan();
}

void CDlgRoute::Act(void (CRoute::*action)()) {
    (m_Route.*action)();
    ShowForm();
}

void CDlgRoute::ShowForm() {
    StoreRow();
    m_Showing = true;
    SetTitle(wxString::FromUTF8(m_Dialog.Title()));
    const std::vector<LegRow> rows = m_Dialog.LegRows();
    m_Legs->DeleteAllItems();
    for (size_t r = 0; r < rows.size(); ++r) {
        const long at =
            m_Legs->InsertItem(long(r), wxString::FromUTF8(rows[r].cells[0]), rows[r].image);
        for (int c = 1; c < 9; ++c) m_Legs->SetItem(at, c, wxString::FromUTF8(rows[r].cells[c]));
    }
    m_SelectedRow = -1;
    EnableRowFields(false);
    m_Group->SetLabel(wxString::FromUTF8(RouteDialogForm::GroupBoxText(nullptr)));
    m_ColourLabel->SetBackgroundColour(ColourOf(m_Route.m_Colour));
    m_ColourLabel->Refresh();
    ShowPlan();
    TransferDataToWindow();
    m_Showing = false;
}

void CDlgRoute::ShowPlan() {
    const RouteTotals t = m_Dialog.Totals();
    const std::string* texts[9] = {&t.ter, &t.der,        &t.ser,        &t.ttg,      &t.dtg,
                                   &t.est, &t.total_time, &t.total_dist, &t.route_avg};
    for (int i = 0; i < 9; ++i) m_Figures[i]->SetLabel(wxString::FromUTF8(*texts[i]));
    ShowTime(m_Dialog.m_Departure, m_DepartureDate, m_DepartureTime);
    ShowTime(m_Dialog.m_Arrival, m_ArrivalDate, m_ArrivalTime);
    m_DepartureDate->Enable(m_Dialog.DepartureEnabled());
    m_DepartureTime->Enable(m_Dialog.DepartureEnabled());
    m_ArrivalDate->Enable(m_Dialog.ArrivalEnabled());
    m_ArrivalTime->Enable(m_Dialog.ArrivalEnabled());
    m_Speed->Enable(m_Dialog.SpeedEnabled());
}

void CDlgRoute::OnPicked(bool departure) {
    if (m_Showing) return;
    if (departure)
        m_Dialog.m_Departure = PickedTime(m_DepartureDate, m_DepartureTime);
    else
        m_Dialog.m_Arrival = PickedTime(m_ArrivalDate, m_ArrivalTime);
    m_Dialog.Recalculate(departure ? 1 : 2);
    ShowForm();
}

void CDlgRoute::OnLock(int id) {
    if (m_Showing) return;
    auto* box = static_cast<wxCheckBox*>(FindWindow(id));
    if (id == kIdSpeedLock) {
        // The form keeps the lock's state itself: the box only asks to toggle it.
        box->SetValue(m_Dialog.m_SpeedLock != 0);
        const std::string warning = m_Dialog.ToggleSpeedLock();
        if (!warning.empty())
            kvo::view::MessageBox(this, warning, "Route", kvo::view::MessageButtons::kOk,
                                  kvo::view::MessageIcon::kExclamation);
    } else {
        (id == kIdArrivalLock ? m_Dialog.m_ArrivalLock : m_Dialog.m_DepartureLock) =
            box->GetValue() ? 1 : 0;
    }
    m_Showing = true;
    TransferDataToWindow();
    m_Showing = false;
    ShowPlan();
}

void CDlgRoute::OnRowSelected(long row) {
    StoreRow();
    const CTurnMark* mark = m_Route.GetTurnMarkAt(int(row) + 1, 0);
    if (!mark) return;
    m_SelectedRow = row;
    m_Showing = true;
    const int style = g_NavTools.Coordinates;
    m_RowFields[0]->ChangeValue(
        wxString::FromUTF8(CUtils::FormatCoordinate(mark->m_Lat, "lat", style, 3)));
    m_RowFields[1]->ChangeValue(
        wxString::FromUTF8(CUtils::FormatCoordinate(mark->m_Lon, "long", style, 3)));
    m_RowFields[2]->ChangeValue(wxString::FromUTF8(StrPrintf("%.2f", mark->m_LegSpeed)));
    m_RowFields[3]->ChangeValue(wxString::FromUTF8(StrPrintf("%.1f", double(mark->m_DuzXteStbd))));
    m_Group->SetLabel(wxString::FromUTF8(RouteDialogForm::GroupBoxText(mark)));
    EnableRowFields(true);
    m_Legs->EnsureVisible(row);
    m_Showing = false;
}

void CDlgRoute::StoreRow() {
    if (m_SelectedRow < 0) return;
    const long row = m_SelectedRow;
    m_Dialog.StoreRowFields(int(row), m_RowFields[0]->GetValue().utf8_string(),
                            m_RowFields[1]->GetValue().utf8_string(),
                            m_RowFields[2]->GetValue().utf8_string(),
                            m_RowFields[3]->GetValue().utf8_string());
    if (const CTurnMark* mark = m_Route.GetTurnMarkAt(int(row) + 1, 0))
        m_Legs->SetItem(row, 1,
                        wxString::FromUTF8(CUtils::FormatPosition(mark->m_Lat, mark->m_Lon,
                                                                  g_NavTools.Coordinates, 3)));
}

void CDlgRoute::EnableRowFields(bool enable) {
    for (wxTextCtrl* field : m_RowFields) {
        field->Enable(enable);
        if (!enable) field->ChangeValue("");
    }
}
