#pragma once
// The waypoint's own dialog "Waypoint" (template 272) and the "Waypoint
// Shape" choice (template 153), modal, on their forms: the record's fields
// bound to the controls, the live navigation texts, Set and Reset of the
// position, the label boxes (three-state while Show Label is off), the
// colour swatch, the shape button with the symbol's picture, and the
// buttons that act on the chart view through the form's hooks.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/route_prompt_forms.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"

class wxBitmapButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CDlgWaypoint : public CDlgBase {
  public:
    enum ControlId : int {
        kIdSet = 1034,
        kIdReset = 1035,
        kIdCreated = 1083,
        kIdShape = 1119,
        kIdColour = 1158,
        kIdPosition = 1203,
        kIdLatitude = 1204,
        kIdLongitude = 1205,
        kIdSmall = 1209,
        kIdCrossed = 1210,
        kIdSolidFill = 1211,
        kIdMedium = 1212,
        kIdLarge = 1213,
        kIdShowHide = 1216,
        kIdDelete = 1217,
        kIdDestination = 1218,
        kIdCentre = 1219,
        kIdLaylines = 1220,
        kIdShadow = 1221,
        kIdNote = 1222,
        kIdHalfAngle = 1225,
        kIdDistance = 1232,
        kIdHeading = 1233,
        kIdBearingFrom = 1235,
        kIdName = 1236,
        kIdShowLabel = 1237,
        kIdApply = 1242,
        kIdShowAll = 1243,
        kIdScale = 1244,
        kIdUnAlarmAll = 1245,
        kIdUnDestAll = 1246,
        kIdSetDefault = 1247,
        kIdSaveInDefault = 1261,
        kIdAutoload = 1262,
        kIdAlarm = 1266,
        kIdRadius = 1267,
        kIdLatLabel = 1345,
        kIdLonLabel = 1346,
    };
    // The four label contents after Show Label: Name, Lat Lng, RNG/BRG, TTG/ETA.
    static constexpr int kLabelBoxIds[5] = {1237, 1238, 1241, 1239, 1240};
    // TTG and ETA at speed over ground, boat speed and VMG; their labels.
    static constexpr int kTtgIds[3] = {1226, 1227, 1228};
    static constexpr int kEtaIds[3] = {1229, 1230, 1231};
    static constexpr int kSpeedLabelIds[3] = {1214, 1215, 1234};

    CDlgWaypoint(wxWindow* parent, WaypointForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void MakePosition(wxSizer* column);
    void MakeStyle(wxSizer* column);
    void MakeZoneAndStorage(wxSizer* column);
    void MakeButtons(wxSizer* column);
    // The live texts, the label boxes, the shape picture and the enables.
    void ShowForm();
    void ReadBoxes();
    // Values from the controls, then the form's action, then the form shown.
    void Act(const std::function<void()>& action);
    void Redraw();

    WaypointForm& m_Form;
    CWaypoint& m_Wp;
    wxTextCtrl* m_Lat = nullptr;
    wxTextCtrl* m_Lon = nullptr;
    wxStaticText* m_Swatch = nullptr;
    wxBitmapButton* m_Shape = nullptr;
    wxCheckBox* m_LabelBoxes[5] = {};
    int m_Size = 0;
};

class CWaypointShapeDialog : public CDlgBase {
  public:
    static constexpr int kFirstShapeButton = 1117;
    CWaypointShapeDialog(wxWindow* parent, WaypointShapeForm& form);

  protected:
    void CreateControls() override;

  private:
    WaypointShapeForm& m_Shapes;
};
