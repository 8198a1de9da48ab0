// The "Calculators" page's window (CDlgOptions_Calc), bound to
// CDlgOptions_CalcForm: eight number edits, each converting its partner as
// the user types, and the results beside them. The page's own writes use
// ChangeValue, which reports no change, and the form ignores any that do.

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/dlg_options_pages.h"
#include "kvo/view/dialogs/options/dlg_page_validators.h"

namespace {

using kvo::options_ui::NumberValidator;
using C = CDlgOptions_CalcForm;

class CDlgOptions_Calc : public COptionsPageWindow {
  public:
    // An edit's id is this plus its field.
    static constexpr int kFirstEdit = 2501;
    static constexpr int kFirstResult = 2521;

    CDlgOptions_Calc(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_CalcPage) {
        m_Form.m_WriteControls = [this] { TransferDataToWindow(); };
        auto* column = new wxBoxSizer(wxVERTICAL);

        auto* horizon = Group(column, "Distance to the Horizon");
        Pair(horizon, "Height of eye:", C::kHeightFeet, &m_Form.m_HeightFeet, "ft",
             C::kHeightMetres, &m_Form.m_HeightMetres, "m");
        Results(horizon, "Distances:",
                {&m_Form.m_HorizonNm, &m_Form.m_HorizonMiles, &m_Form.m_HorizonKm,
                 &m_Form.m_HorizonFeet, &m_Form.m_HorizonMetres});

        auto* hull = Group(column, "Theoretical Hull Speed");
        Pair(hull, "Waterline Length:", C::kWaterlineFeet, &m_Form.m_WaterlineFeet, "ft",
             C::kWaterlineMetres, &m_Form.m_WaterlineMetres, "m");
        Results(hull, "light displacement yacht, large displacement yacht, multihull:",
                {&m_Form.m_HullLight, &m_Form.m_HullLarge, &m_Form.m_HullMulti});

        auto* chill = Group(column, "Wind Chill");
        Pair(chill, "Air temp", C::kAirC, &m_Form.m_AirC, "°C", C::kAirF, &m_Form.m_AirF, "°F");
        Pair(chill, "Wind Speed", C::kWindKnots, &m_Form.m_WindKnots, "knots", C::kWindMph,
             &m_Form.m_WindMph, "mph");
        Results(chill, "Wind Chill temperature", {&m_Form.m_ChillC, &m_Form.m_ChillF});
        SetSizerAndFit(column);
    }

    // The form outlives the window.
    ~CDlgOptions_Calc() override { m_Form.m_WriteControls = nullptr; }

    void OnActivate() override { m_Form.OnSetActive(); }

  private:
    wxStaticBoxSizer* Group(wxSizer* into, const char* title) {
        auto* g = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(title));
        into->Add(g, 0, wxALL | wxEXPAND, 4);
        return g;
    }
    void Edit(wxSizer* row, C::Field field, int* value, const char* unit) {
        auto* e = new wxTextCtrl(this, kFirstEdit + field, "", wxDefaultPosition, wxSize(60, -1));
        e->SetValidator(NumberValidator<int>(value));
        // A text that is no whole number (yet) converts nothing.
        e->Bind(wxEVT_TEXT, [this, e, field](wxCommandEvent&) {
            if (e->GetValidator()->TransferFromWindow()) m_Form.OnChange(field);
        });
        row->Add(e, 0, wxALL, 2);
        row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(unit)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 2);
    }
    void Pair(wxSizer* into, const char* label, C::Field a, int* av, const char* au, C::Field b,
              int* bv, const char* bu) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label), wxDefaultPosition,
                                  wxSize(130, -1)),
                 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        Edit(row, a, av, au);
        Edit(row, b, bv, bu);
        into->Add(row);
    }
    void Results(wxSizer* into, const char* label, std::initializer_list<std::string*> values) {
        into->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label)), 0, wxALL, 2);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (std::string* v : values) {
            auto* t = new wxStaticText(this, kFirstResult + m_Results++, "", wxDefaultPosition,
                                       wxSize(90, -1));
            t->SetValidator(TextValidator(v, true));
            row->Add(t, 0, wxALL, 2);
        }
        into->Add(row);
    }

    CDlgOptions_CalcForm& m_Form;
    int m_Results = 0;
};

}  // namespace

COptionsPageWindow* MakeCalculatorsPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    return new CDlgOptions_Calc(parent, sheet);
}
