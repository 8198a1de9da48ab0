#include "kvo/view/dialogs/routes/dlg_search_routes.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"

CDlgSearchRoutes::CDlgSearchRoutes(wxWindow* parent, CDlgSearchRoutesForm& form)
    : CDlgBase(parent, form, "Create Search Routes"), m_Search(form) {}

void CDlgSearchRoutes::CreateControls() {
    CDlgSearchRoutesForm& f = m_Search;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, 4, 4);
    auto field = [&](const char* label, int id, const wxValidator& validator) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(90, -1));
        edit->SetValidator(validator);
        grid->Add(edit);
        return edit;
    };
    wxTextCtrl* area = field("Search Area (Nm\u00b2)", kIdArea, DoubleField(&f.m_Area, "%g"));
    wxTextCtrl* separation =
        field("Leg seperation (metres)", kIdSeparation, DoubleField(&f.m_Separation, "%g"));
    field("Centre Lat (\u00b100.000\u00b0)", kIdCentreLat, CoordinateField(&f.m_CentreLat, 90));
    field("Centre Long (\u00b100.000\u00b0)", kIdCentreLon, CoordinateField(&f.m_CentreLon, 180));
    field("Last Known Lat (\u00b100.000\u00b0)", kIdLastLat, CoordinateField(&f.m_LastLat, 90));
    field("Last Known Long (\u00b100.000\u00b0)", kIdLastLon, CoordinateField(&f.m_LastLon, 180));
    field("Current set (\u00b0T)", kIdSet, DoubleField(&f.m_CurrentSet, "%g"));
    field("Current drift (kn)", kIdDrift, DoubleField(&f.m_CurrentDrift, "%g"));
    field("days", kIdDays, IntField(&f.m_Days));
    field("hours", kIdHours, IntField(&f.m_Hours));
    field("minutes", kIdMinutes, IntField(&f.m_Minutes));
    column->Add(grid, 0, wxALL, 6);

    auto* patterns = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* label;
    } radios[] = {{kIdGridNS, "Grid N/S"},
                  {kIdGridEW, "Grid E/W"},
                  {kIdCircularCW, "Circular CW"},
                  {kIdCircularCCW, "Circular CCW"}};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new wxRadioButton(this, radios[i].id, radios[i].label, wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            TransferDataFromWindow();
            m_Search.m_Pattern = i;
            ShowFigures();
        });
        patterns->Add(radio, 0, wxALL, 3);
    }
    column->Add(patterns);
    m_Tracks = new wxStaticText(this, kIdTracks, "Number of Tracks");
    m_TurnMarks = new wxStaticText(this, kIdTurnMarks, "Number of TurnMarks");
    column->Add(m_Tracks, 0, wxALL, 3);
    column->Add(m_TurnMarks, 0, wxALL, 3);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, buttons, kIdCalculate, "Calculate Centre");
    AddButton(this, buttons, kIdCreate, "Create \nSearch Route");
    AddButton(this, buttons, wxID_OK, "Close");
    column->Add(buttons, 0, wxALL, 4);
    SetSizerAndFit(column);
    SetEscapeId(wxID_OK);

    for (wxTextCtrl* edit : {area, separation})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            TransferDataFromWindow();
            ShowFigures();
        });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            m_Search.CalculateCentre();
            TransferDataToWindow();
        },
        kIdCalculate);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TransferDataFromWindow();
            const std::string why = m_Search.Check();
            if (!why.empty()) {
                kvo::view::MessageBox(this, why, "Create Search Routes");
                return;
            }
            EndWith(kIdCreate);
        },
        kIdCreate);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kvo::view::kResultOk); }, wxID_OK);
}

void CDlgSearchRoutes::BeforeRun() {
    static_cast<wxRadioButton*>(FindWindow(kIdGridNS + m_Search.m_Pattern))->SetValue(true);
    ShowFigures();
}

void CDlgSearchRoutes::ShowFigures() {
    m_Tracks->SetLabel(wxString::FromUTF8(m_Search.TracksText()));
    m_TurnMarks->SetLabel(wxString::FromUTF8(m_Search.TurnMarksText()));
}
