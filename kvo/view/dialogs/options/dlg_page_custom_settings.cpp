// The "Custom Settings" page's window (CDlgOptions_Display), bound to
// CDlgOptions_DisplayForm by its tables: the unit and buoyage radio groups,
// the chart toggles and the monitor's width. Its values reach the program
// through the sheet's take-back only.

#include <wx/checkbox.h>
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

using kvo::options_ui::RadioValidator;
using D = CDlgOptions_DisplayForm;

class CDlgOptions_Display : public COptionsPageWindow {
  public:
    // The radios' ids from here, group after group; the toggles after them.
    static constexpr int kFirstRadio = 2301;
    static constexpr int kFirstToggle = 2351;
    static constexpr int kMonitorWidth = 2380;

    CDlgOptions_Display(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_DisplayPage) {
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        int id = kFirstRadio;
        for (const D::RadioGroup& g : D::RadioGroups()) {
            auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(g.title));
            for (size_t i = 0; i < g.choices.size(); ++i) {
                auto* r =
                    new wxRadioButton(this, id++, wxString::FromUTF8(g.choices[i]),
                                      wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
                r->SetValidator(RadioValidator(&(m_Form.*g.member), static_cast<int>(i)));
                group->Add(r, 0, wxALL, 2);
            }
            left->Add(group, 0, wxALL | wxEXPAND, 3);
        }
        columns->Add(left, 1, wxEXPAND);

        auto* right = new wxBoxSizer(wxVERTICAL);
        auto* toggles = new wxStaticBoxSizer(wxVERTICAL, this, "Chart Toggles");
        id = kFirstToggle;
        for (const D::Toggle& t : D::Toggles()) {
            auto* box = new wxCheckBox(this, id++, wxString::FromUTF8(t.label));
            box->SetValidator(CheckValidator(&(m_Form.*t.member)));
            box->Show(t.shown);
            box->Enable(t.shown);
            toggles->Add(box, 0, wxALL, 2);
        }
        right->Add(toggles, 0, wxALL | wxEXPAND, 3);
        auto* width = new wxStaticBoxSizer(wxVERTICAL, this, D::kWidthTitle);
        width->Add(new wxStaticText(this, wxID_ANY, D::kWidthNote), 0, wxALL, 2);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* edit = new wxTextCtrl(this, kMonitorWidth, "", wxDefaultPosition, wxSize(80, -1));
        edit->SetValidator(TextValidator(&m_Form.m_MonitorWidth));
        row->Add(edit, 0, wxALL, 2);
        row->Add(new wxStaticText(this, wxID_ANY, "cm"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        width->Add(row);
        right->Add(width, 0, wxALL | wxEXPAND, 3);
        columns->Add(right, 1, wxEXPAND);
        SetSizerAndFit(columns);
    }

  private:
    CDlgOptions_DisplayForm& m_Form;
};

}  // namespace

COptionsPageWindow* MakeCustomSettingsPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    return new CDlgOptions_Display(parent, sheet);
}
