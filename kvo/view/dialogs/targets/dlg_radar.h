#pragma once
// The modeless "Acquired Targets (AIS/DSC/ARPA/RADAR/Manual/WAN)" window
// (template 273) on its form CRadar (g_Radar): the target list 1056 with
// its eleven columns, the details 1060, status 1059 and friend 1104
// texts, the five sliders with their labels, the display and warning
// check boxes and the command buttons. It is made hidden at start-up and
// only shown and hidden afterwards; "Close" and Esc hide it. Two timers
// (500 and 4000 ms) read the controls and run the form's ticks. The window
// is also where the form's modal runs happen: the friends and manual
// target windows and its questions.

#include <wx/timer.h>

#include <memory>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/targets/radar_form.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxSizer;
class wxSlider;

class CDlgRadarWindow : public CDlgBase {
  public:
    enum ControlId : int {
        kIdClose = 1,
        kIdList = 1056,
        kIdStatus = 1059,
        kIdDetails = 1060,
        kIdFriend = 1104,
        kIdMore = 1080,
        kIdLess = 1081,
        kIdOptions = 1082,
        kIdHideShow = 1058,
        kIdAlarms = 1092,
        kIdRadarScale = 1260,
        kIdRadarPosition = 1258,
    };

    CDlgRadarWindow(wxWindow* parent, CRadar& form);
    ~CDlgRadarWindow() override;

    CRadar& Radar() { return m_Radar; }
    // The 500 ms and 4000 ms ticks, as their timers run them.
    void OnTick500();
    void OnTick4000();
    // The list, texts, buttons and controls as the form holds them.
    void ShowForm();

  protected:
    void CreateControls() override;

  private:
    class Dialogs;
    wxSizer* MakeOptions();
    wxSizer* MakeButtons();
    void OnShown(bool shown);
    // A command button: the controls read, the form's handler, all shown again.
    void Run(void (CRadar::*command)());
    void OnCheck(wxCheckBox* box, const char* display_key, bool redraw);
    void OnSlider(wxSlider* slider);
    void OnOptions(bool more);

    CRadar& m_Radar;
    std::unique_ptr<Dialogs> m_Dialogs;
    wxListCtrl* m_List = nullptr;
    wxSizer* m_Options = nullptr;
    wxButton* m_More = nullptr;
    wxButton* m_Less = nullptr;
    std::vector<std::pair<wxButton*, bool CRadar::Buttons::*>> m_TargetButtons;
    wxTimer m_Timer500;
    wxTimer m_Timer4000;
    bool m_Showing = false;
};
