#pragma once
// "Request a GRIB File" (CDlgGribRequest, template 129): the modal dialog
// of the GRIB request, bound to GribRequestForm (kvo/weather). Every change
// of the area, the provider, the types, the resolution or the forecasts
// rebuilds the command; "Send" mails it through sendmail or puts it on the
// clipboard. "Close" and the close box keep what the controls show.

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/grib/dlg_grib_forms.h"

class CDlgGribRequest : public CDlgBase {
  public:
    enum : int {
        kIdCommand = 1004,
        kIdLat1 = 1015,
        kIdLng1 = 1016,
        kIdDays = 1017,
        kIdLat2 = 1022,
        kIdMailTo = 1023,
        kIdLng2 = 1036,
        kIdReplyTo = 1039,
        kIdSubject = 1040,
        kIdSend = 1042,
        kIdTypes = 1120,
        kIdHint = 1126,
        kIdSchedule = 1132,
        kIdNote = 1562,
        kIdProvider = 1564,
        kIdUseMapi = 1127,
        kIdUseSimpleMapi = 1135,
        kIdUseOther = 1128,
    };
    CDlgGribRequest(wxWindow* parent, GribRequestForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    // The controls into the form, and the form's state into the controls.
    void ReadControls();
    void ShowForm();
    void Rebuild();
    // A send-way radio (0 MAPI, 1 Simple MAPI, 2 the clipboard).
    void OnSendWay(int way);

    GribRequestForm& m_Request;
    GribRequestDialogForm m_Named;
    wxChoice* m_Provider = nullptr;
    wxListBox* m_Types = nullptr;
    wxButton* m_Send = nullptr;
    wxButton* m_Schedule = nullptr;
    wxStaticText* m_Hint = nullptr;
    wxStaticText* m_Note = nullptr;
    std::vector<wxWindow*> m_Resolutions, m_MailFields, m_DaysFields;
    bool m_Showing = false;
};
