#pragma once
// The "All Routes" dialog (template 419), modal, on its form AllRoutesForm:
// the route files of a folder (1276), the loaded routes (1278, blue), the
// arrow buttons between them, unloading, the properties of the one
// selected loaded route, the GPS route (1277) with its capture and send
// buttons and its 500 ms timer, the past track as a route and the search
// routes, and the selected route saved to the user card found.

#include <wx/timer.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/all_routes_form.h"

class wxGauge;
class wxListCtrl;
class wxStaticText;

class CRoutesAll : public CDlgBase {
  public:
    enum ControlId : int {
        kIdDetails = 1088,
        kIdXteDistance = 1179,
        kIdLabels = 1167,
        kIdWidth = 1169,
        kIdArrows = 1177,
        kIdShowXte = 1178,
        kIdName = 1180,
        kIdWidthSpin = 1181,
        kIdLabelSpin = 1182,
        kIdAftABeam = 1191,
        kIdDefaultSpeed = 1248,
        kIdFiles = 1276,
        kIdGpsRoute = 1277,
        kIdLoaded = 1278,
        kIdUnload = 1279,
        kIdToFile = 1280,
        kIdLoadFile = 1281,
        kIdGpsToRoute = 1283,
        kIdToGps = 1284,
        kIdReverse = 1285,
        kIdPastTrack = 1292,
        kIdAutoRoutes = 1293,
        kIdUserCard = 1294,
        kIdActivate = 1295,
        kIdFolder = 1296,
        kIdCapture = 1297,
        kIdSample = 1298,
        kIdProgress = 1299,
        kIdSendCounters = 1324,
        kIdKeyboard = 1783,  // the template's 32783 lies above the toolkit's window ids
    };

    CRoutesAll(wxWindow* parent, AllRoutesForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    void MakeLists(wxSizer* row);
    void MakeProperties(wxSizer* row);
    void MakeButtons(wxSizer* column);
    // The lists, the properties and the buttons as the form has them.
    void ShowForm();
    void OnLoadedSelection();
    void OnActivate();
    void OnUnload();
    void ShowGps();

    AllRoutesForm& m_All;
    wxListCtrl* m_Files = nullptr;
    wxListCtrl* m_Loaded = nullptr;
    wxStaticText* m_Sample = nullptr;
    wxListCtrl* m_Gps = nullptr;
    wxGauge* m_Progress = nullptr;
    wxStaticText* m_Counters = nullptr;
    wxTimer m_Timer{this};
    bool m_Showing = false;
};
