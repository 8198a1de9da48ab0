#pragma once
// "Race Start" (template 107), modeless, on the program-wide form
// g_DlgRaceStart: the countdown buttons, the large countdown and the time
// to the line coloured early or late, the chosen strategy's figures, the
// start line's marks, "Draw Start Line", the four strategies' rows, and the
// one-second timer while the countdown runs. Close and the close box hide
// it; S shows and hides it.

#include <wx/timer.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/race_start_form.h"

class wxCheckBox;
class wxChoice;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

class CDlgRaceStart : public CDlgBase {
  public:
    static constexpr const char* kCaption = "Race Start";
    enum ControlId : int {
        kIdUseCog = 1550,
        kId10Min = 1572,
        kId5Min = 1573,
        kId3Min = 1574,
        kId2Min = 1575,
        kId1Min = 1576,
        kId4Min = 1577,
        kIdReset = 1578,
        kIdMark1 = 1579,
        kIdMark2 = 1580,
        kIdDistance = 1610,
        kIdCurrentSpeed = 1611,
        kIdOptimum = 1612,
        kIdFastSlow = 1613,
        kIdZeroSec = 1614,
        kIdPause = 1615,
        kIdPortTack = 1616,
        kIdClosest = 1617,
        kIdCountdown = 1618,
        kIdActive = 1619,
        kIdDrawLine = 1624,
        kIdStarboardTack = 1625,
        kIdLength = 1634,
        kIdBearing = 1635,
        kIdSettings = 1636,
        kIdClose = 1637,
    };

    CDlgRaceStart(wxWindow* parent, CDlgRaceStartForm& form);
    ~CDlgRaceStart() override;
    bool Show(bool show = true) override;

  protected:
    void CreateControls() override;
    std::string PlacementSection() const override { return "Settings\\Windows"; }
    std::string PlacementValue() const override { return "RaceStart"; }

  private:
    void MakeCountdown(wxSizer* column);
    void MakeLine(wxSizer* column);
    void MakeStrategies(wxSizer* column);
    void ShowForm();
    void FillMarks();
    void OnClose(wxCloseEvent& event);

    CDlgRaceStartForm& m_Race;
    wxTimer m_Timer;
    wxStaticText* m_Countdown = nullptr;
    wxStaticText* m_Active = nullptr;
    wxStaticText* m_FastSlow = nullptr;
    wxStaticText* m_Length = nullptr;
    wxStaticBoxSizer* m_Chosen = nullptr;
    wxTextCtrl* m_Values[4] = {};  // distance, current, optimum, bearing
    wxChoice* m_Marks[2] = {};
    wxCheckBox* m_DrawLine = nullptr;
    wxToggleButton* m_Pause = nullptr;
    wxTextCtrl* m_Rows[5][3] = {};  // by strategy: course, optimum, time
    wxStaticText* m_AtSpeed[5] = {};
    wxSizer* m_Lower = nullptr;
    bool m_Expanded = false;
};
