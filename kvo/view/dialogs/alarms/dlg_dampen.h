#pragma once
// The modeless "Dampening and Calibrating" window over DampenForm: made
// hidden at start-up (which loads the dampening and calibration settings;
// its controls are made when it is first shown), shown by its opener, ticking the filters' time
// windows once a second and saving the settings when it is destroyed at exit.

#include <wx/radiobut.h>
#include <wx/timer.h>

#include <vector>

#include "kvo/view/dialogs/alarms/dampen_form.h"
#include "kvo/view/dialogs/dlg_base.h"

class CDlgDampen : public CDlgBase {
  public:
    // Over the program's filters (g_DlgDampen) and the steady clock; tests
    // give their own.
    explicit CDlgDampen(wxWindow* parent, DampenFilters& filters = g_DlgDampen,
                        DampenForm::Clock clock = nullptr);
    ~CDlgDampen() override;

    DampenForm& Dampen() { return m_Dampen; }
    // The labels', radios' and buttons' clicks and the spins, as the user makes them.
    void ClickLabel(int id);
    void ClickRadio(int id);
    void Spin(int spin_id, bool up);

  protected:
    void CreateControls() override;
    void EndModeless(int result) override;

  private:
    // The controls into the form, the form's event, the form back out.
    template <class Event>
    void Act(Event event);
    void ShowForm();

    DampenForm m_Dampen;
    wxTimer m_Timer;
    // Per quantity, the hidden radio checked when neither mode is.
    std::vector<wxRadioButton*> m_NoMode;
};
