#pragma once
// The "All Waypoints" dialog (template 423), modal, on its form
// AllWaypointsForm: the waypoint files (1278, blue), the loaded waypoints of
// one file (1280), the GPS list (1277) with its capture and send buttons and
// its 500 ms timer, Save to File, the exports, and in the GPS list's place
// when "ORVANE User Card" is chosen the user-card side: the slot buttons, the
// card's files (1276) and the copies to and from the card, which run the
// user-card dialog CDlgUserCard.

#include <wx/timer.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/all_waypoints_form.h"

class wxCheckBox;
class wxGauge;
class wxListCtrl;
class wxStaticText;

class CDlgWaypointsAll : public CDlgBase {
  public:
    enum ControlId : int {
        kIdConversions = 1307,
        kIdCardLeft = 1308,
        kIdCardRight = 1309,
        kIdProgress = 1310,
        kIdRestart = 1311,
        kIdToGps = 1312,
        kIdGpsToFile = 1313,
        kIdFileToCard = 1315,
        kIdCardToFile = 1314,
        kIdCaption = 1316,
        kIdDelete = 1318,
        kIdSaveToFile = 1319,
        kIdLoadUnload = 1323,
        kIdGpsCaption = 1324,
        kIdSaveInDefault = 1326,
        kIdGpsSource = 1331,
        kIdCardSource = 1332,
        kIdCardHeading = 1333,
        kIdSlotCaption = 1335,
        kIdCapture = 1334,
        kIdCardFiles = 1276,
        kIdGpsList = 1277,
        kIdFiles = 1278,
        kIdWaypoints = 1280,
        // The template's 32783 to 32785 lie above the toolkit's window ids.
        kIdKeyboard = 1783,
        kIdExportText = 1784,
        kIdExportGpx = 1785,
    };

    CDlgWaypointsAll(wxWindow* parent, AllWaypointsForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    void MakeGpsSide(wxSizer* row);
    void MakeFileSide(wxSizer* row);
    void MakeCardSide(wxSizer* box);
    void MakeButtons(wxSizer* column);
    void ShowForm();
    void ShowGps();
    // Radio 1331 or 1332: the GPS controls or the card's in their place.
    void ShowSource();
    void ShowCard();
    void ShowCardButtons();
    void OnFileSelected(long row);
    void OnWaypointSelection();
    void OnSaveToFile();
    void Act(int id, void (AllWaypointsForm::*action)());

    AllWaypointsForm& m_All;
    wxListCtrl* m_Files = nullptr;
    wxListCtrl* m_Waypoints = nullptr;
    wxListCtrl* m_Gps = nullptr;
    wxListCtrl* m_CardFiles = nullptr;
    wxStaticText* m_SlotCaption = nullptr;
    wxStaticText* m_Caption = nullptr;
    wxStaticText* m_GpsCaption = nullptr;
    wxCheckBox* m_SaveInDefault = nullptr;
    wxGauge* m_Progress = nullptr;
    wxTimer m_Timer;
    bool m_Showing = false;
};
