// The "Ship Display" page's window (CDlgOptions_Tools), bound to
// CDlgOptions_ToolsForm: its check boxes and radio groups bind g_NavTools
// directly and every click reads them and repaints the preview, which the
// form draws on our raster.

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/dlg_options_pages.h"
#include "kvo/view/dialogs/options/dlg_page_validators.h"
#include "platform/raster/dc.h"

namespace {

using kvo::options_ui::ChoiceValidator;
using kvo::options_ui::NumberValidator;
using kvo::options_ui::RadioValidator;
using T = CDlgOptions_ToolsForm;

// Builds the controls from the form's binding table and keeps a preview picture in step with them.
// A validator on each bound control points at the value it edits, so the page is read by one walk
// over its validators. A click goes through Clicked, which reads the controls and only asks for a
// repaint; the paint handler then has the form draw into m_Picture and copies that to the screen.
// The form and the sheet are held by reference and have to outlive the window.
constexpr int kPreviewWidth = 180;
constexpr int kPreviewHeight = 180;

class CDlgOptions_Tools : public COptionsPageWindow {
  public:
    CDlgOptions_Tools(wxWindow* parent, CDlgOptionsForm& sheet)
        : COptionsPageWindow(parent), m_Form(sheet.m_ToolsPage), m_Sheet(sheet) {
        Build();
    }

    const kvo::raster::Raster& PreviewPicture() const override { return m_Picture; }

  private:
    // Walks the bindings in table order, which is therefore the order on the page: one label makes
    // a check box, two or more make a framed radio group. The scale, note and wind rows hang on
    // particular ids and land right below those entries; an id taken out of the table would take
    // its row with it.
    void Build() {
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        auto* left = new wxBoxSizer(wxVERTICAL);
        auto* right = new wxBoxSizer(wxVERTICAL);
        columns->Add(left, 1, wxEXPAND);
        columns->Add(right, 0, wxEXPAND);

        for (const T::Binding& b : T::Bindings()) {
            wxSizer* into = left;
            if (b.labels.size() > 1) {
                into = new wxStaticBoxSizer(wxVERTICAL, this, "");
                left->Add(into, 0, wxALL | wxEXPAND, 3);
            }
            for (size_t i = 0; i < b.labels.size(); ++i) {
                // The buttons of a group take consecutive ids from b.id: the third has b.id + 2
                // and stores 2 in the field. No other control may use an id in that run.
                const int id = b.id + static_cast<int>(i);
                wxControl* c = nullptr;
                if (b.labels.size() == 1) {
                    auto* box = new wxCheckBox(this, id, wxString::FromUTF8(b.labels[i]));
                    box->SetValidator(CheckValidator(b.field()));
                    box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Clicked(); });
                    c = box;
                } else {
                    // The style on the first button starts a new group. Without it the buttons
                    // would join the group before, and a choice here would clear the one there.
                    auto* r = new wxRadioButton(this, id, wxString::FromUTF8(b.labels[i]),
                                                wxDefaultPosition, wxDefaultSize,
                                                i == 0 ? wxRB_GROUP : 0);
                    r->SetValidator(RadioValidator(b.field(), static_cast<int>(i)));
                    r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Clicked(); });
                    c = r;
                }
                into->Add(c, 0, wxALL, 2);
            }
            if (b.id == T::kShipShapeUsesCog) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                auto* scale = new wxChoice(this, T::kScaleList);
                for (const std::string& s : T::ScaleTexts()) scale->Append(wxString::FromUTF8(s));
                scale->SetValidator(ChoiceValidator(&m_Form.m_ScaleIndex));
                row->Add(scale, 0, wxALL, 2);
                row->Add(new wxStaticText(this, wxID_ANY, T::kShipShapeNote), 0,
                         wxALL | wxALIGN_CENTER_VERTICAL, 2);
                left->Add(row);
            }
            if (b.id == T::kSpdHdgPointer)
                left->Add(new wxStaticText(this, wxID_ANY, T::kSpdHdgNote), 0, wxALL, 2);
            if (b.id == T::kWindLaylines) {
                auto* row = new wxBoxSizer(wxHORIZONTAL);
                row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(T::kWindAlphaLabel)),
                         0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
                auto* alpha =
                    new wxTextCtrl(this, T::kWindAlpha, "", wxDefaultPosition, wxSize(60, -1));
                // Typing has no handler in this class, so WindAlpha keeps its value until the next
                // click or until the page is read.
                alpha->SetValidator(NumberValidator<double>(&g_NavTools.WindAlpha));
                row->Add(alpha, 0, wxALL, 2);
                left->Add(row);
            }
        }

        m_Preview = new wxPanel(this, T::kPreview, wxDefaultPosition,
                                wxSize(kPreviewWidth, kPreviewHeight), wxBORDER_SUNKEN);
        // The paint handler covers the whole client area, so the system need not erase it first,
        // which would flicker.
        m_Preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_Preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintPreview(); });
        right->Add(m_Preview, 0, wxALL, 6);
        SetSizerAndFit(columns);
    }

    // A click takes the page's values at once: they bind the settings.
    void Clicked() {
        TransferDataFromWindow();
        m_Preview->Refresh();
    }

    void PaintPreview() {
        // Has to be created before the early return too: on Windows it is what marks the area as
        // painted, and without it paint messages would keep coming.
        wxPaintDC out(m_Preview);
        // The sunken border can take part of the 180 by 180, so the picture follows the client
        // area and not the constants.
        const wxSize size = m_Preview->GetClientSize();
        if (size.x <= 0 || size.y <= 0) return;
        m_Picture.Resize(size.x, size.y);
        kvo::raster::DC dc(m_Picture);
        m_Form.PaintPreview(dc, {0, 0, size.x, size.y}, &m_Sheet.View());
        out.DrawBitmap(RasterBitmap(m_Picture, wxRect(0, 0, size.x, size.y)), 0, 0);
    }

    CDlgOptions_ToolsForm& m_Form;
    CDlgOptionsForm& m_Sheet;
    wxPanel* m_Preview = nullptr;
    kvo::raster::Raster m_Picture;
};

}  // namespace

COptionsPageWindow* MakeShipDisplayPage(wxWindow* parent, CDlgOptionsForm& sheet) {
    // The parent window owns the page and destroys it; the caller must not delete it.
    return new CDlgOptions_Tools(parent, sheet);
}
