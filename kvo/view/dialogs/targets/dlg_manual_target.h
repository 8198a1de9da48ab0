#pragma once
// The "Manual Target" window (template 254), modal, bound to its form
// CDlgManualTarget: name 1258, MMSI 1260, latitude 1667 and longitude 1668
// with their labels 1671 and 1672, course 1677, speed 1678, length 1263,
// beam 1262, the type 1445 and detail 1452 lists, the search lists by name
// 1675 and MMSI 1674, the list of manual targets 1681 and "Set KVH Mode"
// 1682. Besides OK and Cancel it ends with -1 ("Click >>" 1669), -2
// ("Locate >>" 1670) or -3 ("Pan to Target" 1680).

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/targets/manual_target_form.h"

class wxChoice;
class wxListCtrl;
class wxTextCtrl;

class CDlgManualTargetWindow : public CDlgBase {
  public:
    enum ControlId : int {
        kIdName = 1258,
        kIdMmsi = 1260,
        kIdBeam = 1262,
        kIdLength = 1263,
        kIdType = 1445,
        kIdDetail = 1452,
        kIdLatitude = 1667,
        kIdLongitude = 1668,
        kIdClick = 1669,
        kIdLocate = 1670,
        kIdLatitudeLabel = 1671,
        kIdLongitudeLabel = 1672,
        kIdMmsiSearch = 1674,
        kIdNameSearch = 1675,
        kIdCourse = 1677,
        kIdSpeed = 1678,
        kIdPanToTarget = 1680,
        kIdList = 1681,
        kIdBaseStationMode = 1682,
    };

    CDlgManualTargetWindow(wxWindow* parent, CDlgManualTarget& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    // The lists and fields as the form holds them.
    void ShowForm();
    // A change of one control: its value read, the form told, all shown again.
    void Changed(wxWindow* control, void (*tell)(CDlgManualTarget&, int), int value);

    CDlgManualTarget& m_Manual;
    wxChoice* m_Type = nullptr;
    wxChoice* m_Detail = nullptr;
    wxChoice* m_NameSearch = nullptr;
    wxChoice* m_MmsiSearch = nullptr;
    wxListCtrl* m_List = nullptr;
    bool m_Showing = false;
};
