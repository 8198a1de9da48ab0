#pragma once
// What the route and waypoint windows share: colours between the forms'
// 0x00BBGGRR values and the toolkit's, number fields bound to a form's
// value, the colour chooser, and a labelled button made under its
// template id.

#include <wx/button.h>
#include <wx/colour.h>
#include <wx/sizer.h>

#include <cstdint>
#include <string>

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/dialogs/dlg_validators.h"

// A text field showing a number with `format` ("%.2f", "%i"); what does not
// read as a number leaves the value as it was.
FormTextValidator FloatField(float* value, const char* format);
FormTextValidator DoubleField(double* value, const char* format);
FormTextValidator IntField(int* value);

// The system colour chooser on `colour`; true (and the colour changed) on OK.
bool ChooseColour(wxWindow* parent, uint32_t* colour);

// A button under its template id, added to `row`.
wxButton* AddButton(wxWindow* parent, wxSizer* row, int id, const char* label);
