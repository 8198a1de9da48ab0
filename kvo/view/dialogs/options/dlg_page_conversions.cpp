// The "Conversions" page's window (CDlgConversions), bound to
// CDlgConversionsForm: an angle typed in parts and its three forms, a
// distance in six units, and a bearing between true and magnetic at the
// ship's position or the chart centre. The edit being typed in is never
// written back while its own change is handled.

#include <wx/button.h>
#include <wx/radiobut.h>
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
using kvo::options_ui::RadioValidator;
using V = CDlgConversionsForm;

class CDlgConversions : public COptionsPageWindow {
  public:
    enum ControlId : int {
        kDegrees = 2601,
        kMinutes,
        kSeconds,
        kDecimalResult,
        kDecimalMinutesResult,
        kDmsResult,
        kFirstDistance = 2611,  // plus the unit
        kTrue = 2621,
        kMag,
        kUseShip,
        kUseChartCentre,
        kKeyboard,
    };

    CDlgConversions(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_ConversionsPage) {
        m_Form.m_WriteControls = [this] { WriteAllBut(m_Typing); };
        auto* column = new wxBoxSizer(wxVERTICAL);

        auto* angle = Group(column, "Enter any combination of parts of an angle");
        auto* parts = new wxBoxSizer(wxHORIZONTAL);
        for (auto [id, label] :
             {std::pair{kDegrees, "&Degrees °"}, std::pair{kMinutes, "&Minutes '"},
              std::pair{kSeconds, "Seconds \""}}) {
            parts->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label)), 0,
                       wxALL | wxALIGN_CENTER_VERTICAL, 2);
            auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(70, -1));
            e->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { AngleChanged(); });
            parts->Add(e, 0, wxALL, 2);
        }
        angle->Add(parts);
        for (auto [id, label] :
             {std::pair{kDecimalResult, "Degrees-Decimal (dd.ddd°)"},
              std::pair{kDecimalMinutesResult, "Degrees,Decimal-Minutes (dd°mm.m')"},
              std::pair{kDmsResult, "Degrees, Minutes, Seconds (dd°mm'ss\")"}}) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label), wxDefaultPosition,
                                      wxSize(240, -1)),
                     0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
            row->Add(
                new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(160, -1), wxTE_READONLY), 0,
                wxALL, 2);
            angle->Add(row);
        }

        auto* distance = Group(column, "Distance");
        auto* grid = new wxFlexGridSizer(3, 4, 4, 6);
        for (int u = 0; u < V::kDistanceUnits; ++u) {
            const auto unit = static_cast<V::DistanceUnit>(u);
            grid->Add(new wxStaticText(this, wxID_ANY, V::DistanceLabel(unit)), 0,
                      wxALIGN_CENTER_VERTICAL);
            auto* e =
                new wxTextCtrl(this, kFirstDistance + u, "", wxDefaultPosition, wxSize(100, -1));
            e->SetValidator(TextValidator(&m_Form.m_Distance[u]));
            e->Bind(wxEVT_TEXT, [this, e, unit](wxCommandEvent&) {
                Typed(e, [&] { m_Form.OnDistanceChanged(unit); });
            });
            grid->Add(e);
        }
        distance->Add(grid, 0, wxALL, 2);

        auto* bearing = Group(column, "Magnetic Variation");
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (auto [id, label, value] :
             {std::tuple{kTrue, "True", &m_Form.m_True}, std::tuple{kMag, "Mag", &m_Form.m_Mag}}) {
            row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL,
                     2);
            auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(70, -1));
            e->SetValidator(NumberValidator<float>(value));
            const bool is_true = id == kTrue;
            e->Bind(wxEVT_TEXT, [this, e, is_true](wxCommandEvent&) {
                Typed(e, [&] { is_true ? m_Form.OnTrueChanged() : m_Form.OnMagChanged(); });
            });
            row->Add(e, 0, wxALL, 2);
        }
        bearing->Add(row);
        const char* where[2] = {"Use Ship's Position", "Use Chart Centre"};
        for (int i = 0; i < 2; ++i) {
            auto* r = new wxRadioButton(this, kUseShip + i, where[i], wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            r->SetValidator(RadioValidator(&m_Form.m_UseChartCentre, i));
            r->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
                m_Form.OnPositionChoice(i);
                WriteAllBut(nullptr);
            });
            bearing->Add(r, 0, wxALL, 2);
        }
        auto* keyboard = new wxButton(this, kKeyboard, "&Keyboard");
        keyboard->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Form.OnKeyboard(); });
        column->Add(keyboard, 0, wxALL, 4);
        SetSizerAndFit(column);
    }

    // The form outlives the window.
    ~CDlgConversions() override { m_Form.m_WriteControls = nullptr; }

  private:
    wxStaticBoxSizer* Group(wxSizer* into, const char* title) {
        auto* g = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(title));
        into->Add(g, 0, wxALL | wxEXPAND, 4);
        return g;
    }

    // A change the user made in `edit`: read it and convert, leaving the
    // edit as typed. Changes the page writes itself (m_Busy) convert nothing.
    template <typename Convert>
    void Typed(wxTextCtrl* edit, Convert convert) {
        if (m_Form.m_Busy || !edit->GetValidator()->TransferFromWindow()) return;
        m_Typing = edit;
        convert();
        m_Typing = nullptr;
    }

    void WriteAllBut(wxWindow* typed) {
        for (wxWindow* child : GetChildren())
            if (child != typed && child->GetValidator()) child->GetValidator()->TransferToWindow();
    }

    void AngleChanged() {
        auto text = [this](int id) {
            return dynamic_cast<wxTextCtrl*>(FindWindow(id))->GetValue().utf8_string();
        };
        const V::AngleResult r =
            m_Form.ConvertAngle(text(kDegrees), text(kMinutes), text(kSeconds));
        FindWindow(kMinutes)->Enable(r.minutes_enabled);
        FindWindow(kSeconds)->Enable(r.seconds_enabled);
        const std::pair<int, const std::string*> results[] = {
            {kDecimalResult, &r.decimal},
            {kDecimalMinutesResult, &r.decimal_minutes},
            {kDmsResult, &r.dms}};
        for (const auto& [id, value] : results)
            dynamic_cast<wxTextCtrl*>(FindWindow(id))->ChangeValue(wxString::FromUTF8(*value));
    }

    CDlgConversionsForm& m_Form;
    wxWindow* m_Typing = nullptr;
};

}  // namespace

COptionsPageWindow* MakeConversionsPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    return new CDlgConversions(parent, sheet);
}
