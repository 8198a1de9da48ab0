#pragma once
// "GRIB Viewer" (CDlgGribViewer, template 141): the modeless control window
// of the weather overlay, bound to g_DlgGribViewer (kvo/weather's
// GribViewerForm). Its lists pick data types, one issue date and one
// forecast; its check boxes switch the overlay and the slide-show; its
// buttons open the GRIB File Management window (which it owns) and the GRIB
// View Settings dialog. Every event goes to the form, and the form's lists,
// switches, focus and file-window visibility come back into the controls.
// "&Hide" and the close box only hide it.

#include <wx/checkbox.h>
#include <wx/listbox.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/grib/dlg_grib_files.h"
#include "kvo/view/dialogs/grib/dlg_grib_forms.h"
#include "kvo/weather/grib_viewer_form.h"

class CDlgGribViewer : public CDlgBase {
  public:
    explicit CDlgGribViewer(wxWindow* parent, GribViewerForm& viewer = g_DlgGribViewer);
    ~CDlgGribViewer() override;

    // After the chart view's start-up: moved to the saved placement when
    // there is one, shown when the overlay is on.
    void Place(bool placed, const GribWindowRect& rect);
    // The form's lists, switches and titles into the controls.
    void ShowForm();

    CDlgGribFiles* FilesWindow() const { return m_FilesWindow; }
    wxListBox* DataTypes() const { return m_DataTypes; }
    wxListBox* IssueDates() const { return m_IssueDates; }
    wxListBox* Forecasts() const { return m_Forecasts; }

  protected:
    void CreateControls() override;
    void EndModeless(int result) override;

  private:
    // The list selections into the form's entries (shown in sorted order).
    void ReadLists();
    // A handler of the form ran: controls, focus, the file window and the
    // chart follow it.
    void Follow();
    void OnWheel(wxMouseEvent& event);
    void RunSettings(GribDisplaySettings& record);

    GribViewerForm& m_Viewer;
    GribWindowForm m_Named{"GRIB Viewer"};
    wxListBox* m_DataTypes = nullptr;
    wxListBox* m_IssueDates = nullptr;
    wxListBox* m_Forecasts = nullptr;
    CDlgGribFiles* m_FilesWindow = nullptr;
};
