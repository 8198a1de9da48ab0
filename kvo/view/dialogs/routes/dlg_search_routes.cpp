#include "kvo/view/dialogs/routes/dlg_search_routes.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"

namespace {

constexpr int kPicturePixels = 48;

// The tracks of a grid from the north-east corner: north-south legs
// stepping west, or east-west legs stepping south.
std::vector<wxPoint> GridTracks(bool eastWest) {
    const int lo = 6, hi = kPicturePixels - 7, step = 9;
    std::vector<wxPoint> points;
    for (int k = 0; hi - k * step >= lo; ++k) {
        // The y of an east-west leg, the x of a north-south one.
        const int across = eastWest ? lo + k * step : hi - k * step;
        const bool back = k % 2 == 1;
        if (eastWest) {
            points.emplace_back(back ? lo : hi, across);
            points.emplace_back(back ? hi : lo, across);
        } else {
            points.emplace_back(across, back ? hi : lo);
            points.emplace_back(across, back ? lo : hi);
        }
    }
    return points;
}

// An expanding square from the centre, its legs one step longer every
// second turn, turning right (clockwise) or left.
std::vector<wxPoint> ExpandingSquare(bool clockwise) {
    std::vector<wxPoint> points{{kPicturePixels / 2, kPicturePixels / 2}};
    // North, then east (clockwise) or west; screen y grows southwards.
    const int dx[4] = {0, clockwise ? 1 : -1, 0, clockwise ? -1 : 1};
    const int dy[4] = {-1, 0, 1, 0};
    const int step = 5;
    for (int leg = 0; leg < 10; ++leg) {
        const int length = step * (leg / 2 + 1);
        const wxPoint last = points.back();
        points.emplace_back(last.x + dx[leg % 4] * length, last.y + dy[leg % 4] * length);
    }
    return points;
}

}  // namespace

wxBitmap CDlgSearchRoutes::PatternPicture(int pattern) {
    wxBitmap bitmap(kPicturePixels, kPicturePixels, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(*wxBLUE, 2));
    const std::vector<wxPoint> points =
        pattern < 2 ? GridTracks(pattern == 1) : ExpandingSquare(pattern == 2);
    dc.DrawLines(int(points.size()), points.data());
    // The start, where the route begins.
    dc.SetPen(*wxRED_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawCircle(points.front(), 3);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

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

    auto* pictures = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 4; ++i) {
        auto* picture = new wxStaticBitmap(this, kPictureIds[i], PatternPicture(i));
        picture->Bind(wxEVT_LEFT_DOWN, [this, i](wxMouseEvent&) { ChoosePattern(i); });
        pictures->Add(picture, 1, wxALL | wxALIGN_CENTRE, 3);
    }
    column->Add(pictures, 0, wxEXPAND);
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
        patterns->Add(radio, 1, wxALL, 3);
    }
    column->Add(patterns, 0, wxEXPAND);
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

// A picture click: the pattern, and the fields as read written back.
void CDlgSearchRoutes::ChoosePattern(int pattern) {
    TransferDataFromWindow();
    m_Search.m_Pattern = pattern;
    TransferDataToWindow();
    static_cast<wxRadioButton*>(FindWindow(kIdGridNS + pattern))->SetValue(true);
    ShowFigures();
}

void CDlgSearchRoutes::ShowFigures() {
    m_Tracks->SetLabel(wxString::FromUTF8(m_Search.TracksText()));
    m_TurnMarks->SetLabel(wxString::FromUTF8(m_Search.TurnMarksText()));
}
