#pragma once
// "Create Search Routes" (template 424), modal, on its form
// CDlgSearchRoutesForm: the area, the separation, the centre (typed, or
// worked out from the last known position, the time since and the
// current), the pattern, and the figures of the pattern chosen. Ends with
// kIdCreate when the route is to be made.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/search_routes_form.h"

class wxBitmap;
class wxStaticText;

class CDlgSearchRoutes : public CDlgBase {
  public:
    enum ControlId : int {
        kIdCreate = 1189,
        kIdArea = 1193,
        kIdSeparation = 1194,
        kIdCentreLat = 1195,
        kIdCentreLon = 1196,
        kIdLastLat = 1197,
        kIdLastLon = 1198,
        kIdDays = 1199,
        kIdMinutes = 1200,
        kIdHours = 1201,
        kIdDrift = 1202,
        kIdSet = 1203,
        kIdCalculate = 1204,
        kIdTracks = 1327,
        kIdTurnMarks = 1328,
        kIdGridNS = 1457,
        kIdGridEW = 1458,
        kIdCircularCW = 1459,
        kIdCircularCCW = 1460,
        // The patterns' pictures, in the order of the patterns; a click on
        // one chooses its pattern.
        kIdPictureGridNS = 1434,
        kIdPictureGridEW = 1437,
        kIdPictureCircularCW = 1461,
        kIdPictureCircularCCW = 1462,
    };
    static constexpr int kPictureIds[4] = {kIdPictureGridNS, kIdPictureGridEW, kIdPictureCircularCW,
                                           kIdPictureCircularCCW};
    // The picture of pattern 0 to 3, drawn as its route runs.
    static wxBitmap PatternPicture(int pattern);

    CDlgSearchRoutes(wxWindow* parent, CDlgSearchRoutesForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void ShowFigures();
    void ChoosePattern(int pattern);

    CDlgSearchRoutesForm& m_Search;
    wxStaticText* m_Tracks = nullptr;
    wxStaticText* m_TurnMarks = nullptr;
};
