#pragma once
// What the route and waypoint windows share: colours between the forms'
// 0x00BBGGRR values and the toolkit's, number fields bound to a form's
// value, number fields with a spin button, the colour chooser, and a
// labelled button made under its template id.

#include <wx/button.h>
#include <wx/colour.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <string>

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/dialogs/dlg_validators.h"

// A text field showing a number with `format` ("%.2f", "%i"); what does not
// read as a number leaves the value as it was.
FormTextValidator FloatField(float* value, const char* format);
FormTextValidator DoubleField(double* value, const char* format);
// A latitude (limit 90) or longitude (limit 180) in degrees, shown as a
// decimal number and read in any form the coordinate parser knows; a text
// it cannot read, or one beyond the limit, keeps the value.
FormTextValidator CoordinateField(double* degrees, double limit);
FormTextValidator IntField(int* value);

// A number field under `editId` bound by `validator`, `width` pixels wide,
// with a spin button under `spinId` in [low, high] beside it: a spin writes
// its number in the field, a number typed in range moves the spin. The
// caller places both.
struct SpinField {
    wxTextCtrl* edit;
    wxSpinButton* spin;
};
SpinField MakeSpinField(wxWindow* parent, int editId, int spinId, int low, int high, int width,
                        const wxValidator& validator);

// The system colour chooser on `colour`; true (and the colour changed) on OK.
bool ChooseColour(wxWindow* parent, uint32_t* colour);

// The questions the file managers' forms ask, as message boxes on `parent`:
// Yes/No (true for Yes), a box with OK, and the port question (the toolkit
// has no Abort/Retry/Ignore box: Retry, or Cancel for Abort).
bool YesNoBox(wxWindow* parent, const std::string& text, const std::string& caption);
void OkBox(wxWindow* parent, const std::string& text, const std::string& caption);
int RetryOrAbortBox(wxWindow* parent, const std::string& text, const std::string& caption);

// A button under its template id, added to `row`.
wxButton* AddButton(wxWindow* parent, wxSizer* row, int id, const char* label);
