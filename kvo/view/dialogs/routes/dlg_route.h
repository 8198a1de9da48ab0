#pragma once
// The route dialog "Route " (template 255), modal, on its form
// RouteDialogForm: the route's name and display properties, the leg table
// 1160 with the selected mark's fields, the passage plan (pickers, locks
// and speeds) with its figures, and the buttons that act on the route at
// once or end the dialog with their command (View All 3, Load 1173, Delete
// 1034, Activate 1185, Reset XTE 1093). However it closes, the fields and
// the plan go into the route.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/route_dialog_form.h"

class CRoute;
class wxDatePickerCtrl;
class wxListCtrl;
class wxListEvent;
class wxStaticBox;
class wxTextCtrl;
class wxTimePickerCtrl;
class wxToggleButton;
class wxStaticText;

class CDlgRoute : public CDlgBase {
  public:
    enum ControlId : int {
        kIdViewAll = 3,
        kIdDelete = 1034,
        kIdRowLat = 1084,
        kIdRowLon = 1085,
        kIdGroup = 1087,
        kIdUnpassLast = 1090,
        kIdResetXte = 1093,
        kIdPassNext = 1094,
        kIdLegList = 1160,
        kIdDepartureDate = 1163,
        kIdArrivalDate = 1164,
        kIdDepartureTime = 1165,
        kIdLabels = 1167,
        kIdWidth = 1169,
        kIdLoad = 1173,
        kIdArrows = 1177,
        kIdShowXte = 1178,
        kIdXteDistance = 1179,
        kIdName = 1180,
        kIdWidthSpin = 1181,
        kIdLabelSpin = 1182,
        kIdColour = 1183,
        kIdReverse = 1184,
        kIdActivate = 1185,
        kIdMarkNames = 1189,
        kIdSpeedLock = 1202,
        kIdArrivalLock = 1207,
        kIdDepartureLock = 1208,
        kIdRefresh = 1251,
        kIdApply = 1252,
        kIdArrivalTime = 1253,
        kIdTextList = 1254,
        kIdRowSpeed = 1326,
        kIdRowXte = 1327,
        kIdSpeed = 1330,
        kIdDefaultSpeed = 1331,
        kIdAftABeam = 1773,
        kIdLocalTime = 1793,
        kIdKeyboard = 1783,  // the template's 32783 lies above the toolkit's window ids
    };
    // The figures' statics: TER, DER, SER, TTG, DTG, EST, T, D, V.
    static constexpr int kFigureIds[9] = {1186, 1187, 1188, 1190, 1197, 1198, 1199, 1200, 1201};

    CDlgRoute(wxWindow* parent, RouteDialogForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    void MakeProperties(wxSizer* column);
    void MakeLegTable(wxSizer* column);
    void MakePlan(wxSizer* column);
    void MakeButtons(wxSizer* column);
    // The leg table, figures, pickers and enables as the form has them;
    // the mark fields are cleared and disabled.
    void ShowForm();
    void ShowPlan();
    // The departure or arrival pickers were changed by the user.
    void OnPicked(bool departure);
    void OnLock(int id);
    void OnRowSelected(long row);
    void StoreRow();
    void EnableRowFields(bool enable);
    // A button that acts on the route and shows the new state.
    void Act(void (CRoute::*action)());

    RouteDialogForm& m_Dialog;
    CRoute& m_Route;
    wxListCtrl* m_Legs = nullptr;
    wxTextCtrl* m_RowFields[4] = {};  // lat, lon, leg speed, cross-track limit
    wxStaticBox* m_Group = nullptr;
    wxDatePickerCtrl* m_DepartureDate = nullptr;
    wxTimePickerCtrl* m_DepartureTime = nullptr;
    wxDatePickerCtrl* m_ArrivalDate = nullptr;
    wxTimePickerCtrl* m_ArrivalTime = nullptr;
    wxTextCtrl* m_Speed = nullptr;
    wxToggleButton* m_Activate = nullptr;
    wxStaticText* m_ColourLabel = nullptr;
    wxStaticText* m_Figures[9] = {};
    long m_SelectedRow = -1;
    bool m_Showing = false;  // the dialog itself writes the controls: no events of them
};
