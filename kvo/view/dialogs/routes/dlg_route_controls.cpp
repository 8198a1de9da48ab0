#include "kvo/view/dialogs/routes/dlg_route_controls.h"

#include <wx/colordlg.h>

#include <cmath>
#include <cstdlib>

#include "kvo/core/util/str_printf.h"
#include "kvo/routes/route_text.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/form_numbers.h"
#include "kvo/view/dialogs/modal_answerer.h"

FormTextValidator FloatField(float* value, const char* format) {
    return FormTextValidator([value, format] { return StrPrintf(format, double(*value)); },
                             [value](const std::string& text) {
                                 if (const auto v = kvo::forms::ParseNumber(text))
                                     *value = float(*v);
                             });
}

FormTextValidator DoubleField(double* value, const char* format) {
    return FormTextValidator([value, format] { return StrPrintf(format, *value); },
                             [value](const std::string& text) {
                                 if (const auto v = kvo::forms::ParseNumber(text)) *value = *v;
                             });
}

FormTextValidator CoordinateField(double* degrees, double limit) {
    return FormTextValidator(
        [degrees] { return StrPrintf("%.6f", *degrees); },
        [degrees, limit](const std::string& text) { ParseCoordinateText(text, limit, degrees); });
}

FormTextValidator IntField(int* value) {
    return FormTextValidator([value] { return StrPrintf("%i", *value); },
                             [value](const std::string& text) {
                                 const auto v = kvo::forms::ParseNumber(text);
                                 if (v && std::fabs(*v) < 2e9) *value = int(*v);
                             });
}

SpinField MakeSpinField(wxWindow* parent, int editId, int spinId, int low, int high, int width,
                        const wxValidator& validator) {
    auto* edit = new wxTextCtrl(parent, editId, "", wxDefaultPosition, wxSize(width, -1));
    edit->SetValidator(validator);
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    spin->SetRange(low, high);
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& e) { edit->SetValue(wxString::Format("%i", e.GetPosition())); });
    edit->Bind(wxEVT_TEXT, [edit, spin, low, high](wxCommandEvent&) {
        long v = 0;
        if (edit->GetValue().ToLong(&v) && v >= low && v <= high) spin->SetValue(int(v));
    });
    return {edit, spin};
}

bool ChooseColour(wxWindow* parent, uint32_t* colour) {
    wxColourData data;
    data.SetColour(ColourOf(*colour));
    wxColourDialog chooser(parent, &data);
    if (chooser.ShowModal() != wxID_OK) return false;
    *colour = ColourRefOf(chooser.GetColourData().GetColour());
    return true;
}

wxButton* AddButton(wxWindow* parent, wxSizer* row, int id, const char* label) {
    auto* button = new wxButton(parent, id, wxString::FromUTF8(label));
    row->Add(button, 0, wxALL, 2);
    return button;
}

bool YesNoBox(wxWindow* parent, const std::string& text, const std::string& caption) {
    return kvo::view::MessageBox(parent, text, caption, kvo::view::MessageButtons::kYesNo,
                                 kvo::view::MessageIcon::kNone) == kvo::view::kResultYes;
}

void OkBox(wxWindow* parent, const std::string& text, const std::string& caption) {
    kvo::view::MessageBox(parent, text, caption, kvo::view::MessageButtons::kOk,
                          kvo::view::MessageIcon::kNone);
}

int RetryOrAbortBox(wxWindow* parent, const std::string& text, const std::string& caption) {
    return kvo::view::MessageBox(parent, text, caption, kvo::view::MessageButtons::kRetryCancel,
                                 kvo::view::MessageIcon::kExclamation) == kvo::view::kResultRetry
               ? int(kvo::view::kResultRetry)
               : int(kvo::view::kResultAbort);
}
