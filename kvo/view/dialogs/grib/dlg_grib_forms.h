#pragma once
// What the dialog base and the modal answerer know of the GRIB windows'
// forms, which live in kvo/weather: a name, and for the settings dialog the
// form an answerer fills.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/weather/grib_request_form.h"
#include "kvo/weather/grib_settings_form.h"

// A GRIB window known by its name only (the viewer and the file window are
// modeless and never asked).
class GribWindowForm : public DialogForm {
  public:
    explicit GribWindowForm(std::string name) : m_Name(std::move(name)) {}
    std::string Name() const override { return m_Name; }

  private:
    std::string m_Name;
};

// "GRIB View Settings" as the answerer sees it: the settings form and its
// record, which the answerer may change as the user's clicks would.
class GribSettingsDialogForm : public DialogForm {
  public:
    explicit GribSettingsDialogForm(GribSettingsForm& form) : m_Settings(form) {}
    std::string Name() const override { return "GRIB View Settings"; }
    GribSettingsForm& m_Settings;
};

class wxWindow;

// "Request a GRIB File" as the answerer sees it: the request form, whose
// values the answerer may change as the user would, and the dialog whose
// controls a test may click.
class GribRequestDialogForm : public DialogForm {
  public:
    GribRequestDialogForm(GribRequestForm& form, wxWindow* window)
        : m_Request(form), m_Window(window) {}
    std::string Name() const override { return "Request a GRIB File"; }
    GribRequestForm& m_Request;
    wxWindow* m_Window;
};
