#pragma once
// The alarm-module tester ("Alarms"), opened from the main dialog with port
// slot 1 as shown there: a thin window over AlarmTesterForm. The PC-speaker
// tones and the module's query run on a worker, so the window keeps
// answering while they take their time; closing it stops them.

#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "linkscout/app/alarm_tester_form.h"

namespace linkscout {

enum AlarmTesterId : int {
    kIdAlarmOnOff = 1021,
    kIdAlarmOutput = 1033,
    kIdAlarmNoise = 1029,
    kIdAlarmVolume = 1030,
    kIdAlarmFrequency = 1031,
    kIdAlarmDuration = 1032,
    kIdAlarmDelay = 1042,
    kIdAlarmRepeat = 1039,
    kIdAlarmSpin = 1043,
    kIdAlarmSend = 1034,
    kIdAlarmTx = 1035,
    kIdAlarmRx = 1036,
    kIdAlarmIdentify = 1040,
    kIdAlarmStatus = 1044,
};

class CDlgAlarmTester : public CDlgBase {
  public:
    // `device`: the device COM number `com` means; `make_port` a fresh port.
    CDlgAlarmTester(wxWindow* parent, int com, int baud, std::string device,
                    std::function<std::unique_ptr<kvo::serial::SerialLine>()> make_port);
    ~CDlgAlarmTester() override;

    AlarmTesterForm& Tester() { return m_Tester; }
    bool Busy() const { return m_Busy; }

    void OnSend();
    void OnQueryConfig();

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void BuildCommand();
    void FromControls();
    void Work(std::function<void(const std::atomic<bool>& stop)> job);
    void Post(std::function<void()> task);
    void StopWork();

    struct Named : DialogForm {
        std::string Name() const override { return "Alarms"; }
    } m_Named;
    AlarmTesterForm m_Tester;
    std::string m_Device;
    std::function<std::unique_ptr<kvo::serial::SerialLine>()> m_MakePort;

    wxToggleButton* m_OnOff = nullptr;
    std::array<wxChoice*, 6> m_Lists{};  // output, noise, volume, frequency, duration, delay
    wxTextCtrl* m_Repeat = nullptr;
    wxTextCtrl* m_Tx = nullptr;
    wxTextCtrl* m_Rx = nullptr;
    wxStaticText* m_Status = nullptr;
    wxWindow* m_Send = nullptr;

    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Busy{false};
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    std::thread m_Worker;
};

}  // namespace linkscout
