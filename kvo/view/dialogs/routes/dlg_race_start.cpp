#include "kvo/view/dialogs/routes/dlg_race_start.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/dlg_window_colours.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"

namespace {

constexpr int kTickMs = 1000;
const wxColour kEarly(255, 90, 90);
const wxColour kLate(255, 255, 0);

wxTextCtrl* ReadOnly(wxWindow* parent, int id, int width) {
    return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1), wxTE_READONLY);
}

}  // namespace

CDlgRaceStart::CDlgRaceStart(wxWindow* parent, CDlgRaceStartForm& form)
    : CDlgBase(parent, form, kCaption, wxCAPTION | wxCLOSE_BOX), m_Race(form), m_Timer(this) {
    // A modeless form: its controls now, hidden until asked for.
    EnsureControls();
    m_Race.Init();
    FillMarks();
    ShowForm();
    ColourNewWindow(this);
}

CDlgRaceStart::~CDlgRaceStart() {
    m_Timer.Stop();
}

void CDlgRaceStart::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    MakeCountdown(column);
    m_Lower = new wxBoxSizer(wxVERTICAL);
    MakeLine(m_Lower);
    MakeStrategies(m_Lower);
    column->Add(m_Lower, 0, wxEXPAND);
    column->Show(m_Lower, false);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, bottom, kIdSettings, "Settings...");
    bottom->AddStretchSpacer();
    AddButton(this, bottom, kIdClose, "Close");
    column->Add(bottom, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(column);

    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_Race.OnTimer();
        if (!m_Race.Running()) m_Timer.Stop();
        ShowForm();
    });
    Bind(
        wxEVT_BUTTON,
        [this, column](wxCommandEvent&) {
            m_Expanded = !m_Expanded;
            column->Show(m_Lower, m_Expanded);
            Fit();
            Raise();
        },
        kIdSettings);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, kIdClose);
    Bind(wxEVT_CLOSE_WINDOW, &CDlgRaceStart::OnClose, this);
}

void CDlgRaceStart::MakeCountdown(wxSizer* column) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id, seconds;
        const char* label;
    } starts[] = {{kId10Min, 600, "10 min"}, {kId5Min, 300, "5 min"}, {kId4Min, 240, "4 min"},
                  {kId3Min, 180, "3 min"},   {kId2Min, 120, "2 min"}, {kId1Min, 60, "1 min"}};
    for (const auto& s : starts) {
        AddButton(this, buttons, s.id, s.label);
        Bind(
            wxEVT_BUTTON,
            [this, seconds = s.seconds](wxCommandEvent&) {
                m_Race.StartCountdown(seconds);
                m_Pause->SetValue(false);
                m_Timer.Start(kTickMs);
                ShowForm();
            },
            s.id);
    }
    column->Add(buttons, 0, wxALL, 2);
    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, controls, kIdReset, "Reset");
    AddButton(this, controls, kIdZeroSec, "Zero Sec");
    m_Pause = new wxToggleButton(this, kIdPause, "Pause");
    controls->Add(m_Pause, 0, wxALL, 2);
    column->Add(controls, 0, wxALL, 2);

    wxFont big(wxFontInfo(40).Bold().FaceName("Tahoma"));
    m_Countdown = new wxStaticText(this, kIdCountdown, "00:00");
    m_Countdown->SetFont(big);
    m_Countdown->SetForegroundColour(*wxWHITE);
    m_Countdown->SetBackgroundColour(*wxBLACK);
    column->Add(m_Countdown, 0, wxALL | wxEXPAND, 2);
    m_Active = new wxStaticText(this, kIdActive, "00:00");
    m_Active->SetFont(big);
    column->Add(m_Active, 0, wxALL | wxEXPAND, 2);
    m_FastSlow = new wxStaticText(this, kIdFastSlow, "Fast/Slow");
    m_FastSlow->SetFont(wxFontInfo(10).Bold());
    column->Add(m_FastSlow, 0, wxALL | wxEXPAND, 2);

    m_Chosen = new wxStaticBoxSizer(wxVERTICAL, this, "");
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    const struct {
        const char* label;
        int id;
    } values[] = {{"Distance", kIdDistance},
                  {"Current Speed", kIdCurrentSpeed},
                  {"Optimum Speed", kIdOptimum},
                  {"Bearing", kIdBearing}};
    for (int i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, values[i].label), 0, wxALIGN_CENTER_VERTICAL);
        m_Values[i] = ReadOnly(this, values[i].id, 110);
        grid->Add(m_Values[i]);
    }
    m_Chosen->Add(grid, 0, wxALL, 2);
    column->Add(m_Chosen, 0, wxALL | wxEXPAND, 2);

    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_Timer.Stop();
            m_Race.OnReset();
            ShowForm();
        },
        kIdReset);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_Race.OnZeroSec();
            ShowForm();
        },
        kIdZeroSec);
    m_Pause->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
        m_Race.OnPause(m_Pause->GetValue());
        if (m_Race.Running())
            m_Timer.Start(kTickMs);
        else
            m_Timer.Stop();
        ShowForm();
    });
}

void CDlgRaceStart::MakeLine(wxSizer* column) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Start Line");
    auto* marks = new wxFlexGridSizer(2, 4, 4);
    for (int i = 0; i < 2; ++i) {
        marks->Add(new wxStaticText(this, wxID_ANY, i == 0 ? "Mark 1" : "Mark 2"), 0,
                   wxALIGN_CENTER_VERTICAL);
        m_Marks[i] =
            new wxChoice(this, i == 0 ? kIdMark1 : kIdMark2, wxDefaultPosition, wxSize(160, -1));
        marks->Add(m_Marks[i]);
        m_Marks[i]->Bind(wxEVT_CHOICE, [this, i](wxCommandEvent& e) {
            m_Race.SelectMark(i + 1, e.GetSelection());
            ShowForm();
        });
    }
    box->Add(marks, 0, wxALL, 2);
    m_DrawLine = new wxCheckBox(this, kIdDrawLine, "Draw Start Line");
    box->Add(m_DrawLine, 0, wxALL, 2);
    m_Length = new wxStaticText(this, kIdLength, "Length:");
    box->Add(m_Length, 0, wxALL, 2);
    column->Add(box, 0, wxALL | wxEXPAND, 2);
    m_DrawLine->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_Race.OnDrawStartLine(m_DrawLine->GetValue());
        ShowForm();
    });
}

void CDlgRaceStart::MakeStrategies(wxSizer* column) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Select Start Strategy");
    const struct {
        int strategy, id;
        const char* label;
    } strategies[] = {{CDlgRaceStartForm::kUseCog, kIdUseCog, "Use COG"},
                      {CDlgRaceStartForm::kPortTack, kIdPortTack, "Use Wind (Port Tack)"},
                      {CDlgRaceStartForm::kStarboardTack, kIdStarboardTack, "Use Wind (Stbd Tack)"},
                      {CDlgRaceStartForm::kClosestPoint, kIdClosest, "Use Closest Point"}};
    auto* grid = new wxFlexGridSizer(5, 4, 4);
    bool first = true;
    for (const auto& s : strategies) {
        auto* radio = new wxRadioButton(this, s.id, s.label, wxDefaultPosition, wxDefaultSize,
                                        first ? wxRB_GROUP : 0);
        first = false;
        grid->Add(radio, 0, wxALIGN_CENTER_VERTICAL);
        for (int c = 0; c < 3; ++c) {
            m_Rows[s.strategy][c] = ReadOnly(this, wxID_ANY, c == 0 ? 130 : 80);
            grid->Add(m_Rows[s.strategy][c]);
        }
        m_AtSpeed[s.strategy] = new wxStaticText(this, wxID_ANY, "At {Current Spd}");
        grid->Add(m_AtSpeed[s.strategy], 0, wxALIGN_CENTER_VERTICAL);
        radio->Bind(wxEVT_RADIOBUTTON, [this, strategy = s.strategy](wxCommandEvent&) {
            m_Race.SelectStrategy(strategy);
            ShowForm();
        });
    }
    box->Add(grid, 0, wxALL, 2);
    column->Add(box, 0, wxALL | wxEXPAND, 2);
}

void CDlgRaceStart::FillMarks() {
    for (wxChoice* list : m_Marks) {
        list->Clear();
        for (const CWaypoint* wp : m_Race.MarkChoices()) list->Append(wxString::FromUTF8(wp->name));
    }
    for (int i = 0; i < 2; ++i) m_Marks[i]->SetSelection(m_Race.MarkIndex(i + 1));
}

bool CDlgRaceStart::Show(bool show) {
    if (show) {
        m_Race.OnShow();
        FillMarks();
        ShowForm();
    }
    return CDlgBase::Show(show);
}

void CDlgRaceStart::ShowForm() {
    m_Countdown->SetLabel(wxString::FromUTF8(m_Race.CountdownText()));
    m_Countdown->SetBackgroundColour(m_Race.Paused() ? wxColour(180, 180, 180) : *wxBLACK);
    m_Active->SetLabel(wxString::FromUTF8(m_Race.ActiveText()));
    const wxColour back = m_Race.Early() ? kEarly : m_Race.Late() ? kLate : *wxWHITE;
    for (wxStaticText* t : {m_Active, m_FastSlow}) {
        t->SetBackgroundColour(back);
        t->SetForegroundColour(*wxBLACK);
    }
    m_FastSlow->SetLabel(wxString::FromUTF8(m_Race.FastSlowText()));
    m_Chosen->GetStaticBox()->SetLabel(wxString::FromUTF8(m_Race.StrategyTitle()));
    const std::string values[] = {m_Race.DistanceText(), m_Race.CurrentSpeedText(),
                                  m_Race.OptimumText(), m_Race.BearingText()};
    for (int i = 0; i < 4; ++i) m_Values[i]->ChangeValue(wxString::FromUTF8(values[i]));
    for (int s = CDlgRaceStartForm::kUseCog; s <= CDlgRaceStartForm::kClosestPoint; ++s) {
        const CDlgRaceStartForm::Row row = m_Race.StrategyRow(s);
        const std::string texts[] = {row.course, row.optimum, row.time};
        for (int c = 0; c < 3; ++c) {
            m_Rows[s][c]->ChangeValue(wxString::FromUTF8(texts[c]));
            m_Rows[s][c]->Enable(s == m_Race.GetStrategy());
        }
        m_AtSpeed[s]->SetLabel(wxString::FromUTF8(m_Race.AtSpeedText()));
    }
    m_Length->SetLabel(wxString::FromUTF8(m_Race.LengthText()));
    m_Pause->SetLabel(m_Race.Paused() ? "Play" : "Pause");
    Refresh();
}

void CDlgRaceStart::OnClose(wxCloseEvent& event) {
    // The user's close hides the form; only the program's end destroys it.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
}
