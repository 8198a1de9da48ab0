#pragma once
// The "Goto Absolute Position" window (template 106), bound to its
// GotoPositionForm: the hemisphere letters 1106 and 1120, the latitude
// 1107-1109 and longitude 1121-1123 fields, the level list 1117, the
// display scale 1136, OK, Cancel and "&Keyboard" (32783 in the template,
// above the toolkit's window ids, so 1783 here as in the input box).

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/goto/goto_position_form.h"

class CDlgGotoPosition : public CDlgBase {
  public:
    enum ControlId : int {
        kIdNS = 1106,
        kIdLatDeg = 1107,
        kIdLatMin = 1108,
        kIdLatSec = 1109,
        kIdEW = 1120,
        kIdLonDeg = 1121,
        kIdLonMin = 1122,
        kIdLonSec = 1123,
        kIdLevel = 1117,
        kIdScale = 1136,
        kIdKeyboard = 1783,
    };

    CDlgGotoPosition(wxWindow* parent, GotoPositionForm& form);

  protected:
    void CreateControls() override;

  private:
    GotoPositionForm& m_Goto;
};
