#pragma once
// "GRIB View Settings" (CDlgGribSettings, template 143): the modal dialog
// behind the viewer's "Se&ttings...", bound to GribSettingsForm (kvo/weather)
// and through it to the viewer's display settings record. Each check box
// and picture writes the controls into the record at once; "Preview"
// redraws the chart with the record as it stands; "Close" and the close box
// both keep every change. It opens where it was last closed ("S Win"), or
// beside the viewer the first time.

#include <wx/checkbox.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/grib/dlg_grib_forms.h"
#include "kvo/weather/grib_settings_form.h"

class CDlgGribSettings : public CDlgBase {
  public:
    CDlgGribSettings(wxWindow* parent, GribSettingsForm& form);

    // The picture of bitmap `id`, 26 by 26 pixels, showing its display style.
    static wxBitmap Picture(int id);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;
    std::string PlacementSection() const override { return "Settings\\GRIBS\\WindowPos"; }
    std::string PlacementValue() const override { return "S Win"; }

  private:
    // The controls into the record, and the enable rule that follows it.
    void ReadControls();
    void ShowRecord();

    GribSettingsForm& m_Settings;
    GribSettingsDialogForm m_Named;
    wxCheckBox* m_ColouredFlags = nullptr;
};
