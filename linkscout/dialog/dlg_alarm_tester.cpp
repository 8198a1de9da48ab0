#include "linkscout/dialog/dlg_alarm_tester.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "platform/sound/sound_output.h"
#include "platform/uiqueue/ui_queue.h"

namespace linkscout {

namespace {

wxString W(const std::string& text) {
    return wxString::FromUTF8(text);
}

struct ListSpec {
    int id;
    const char* label;
    const std::vector<ListEntry>& (*entries)();
    const char* tip;
};
const ListSpec kLists[] = {
    {kIdAlarmOutput, "Alarm:", &AlarmTesterForm::Outputs, "Select which alarm to use"},
    {kIdAlarmNoise, "Noise:", &AlarmTesterForm::Noises,
     "Custom to design your own noise, or select a pre-programmed one"},
    {kIdAlarmVolume, "Volume:", &AlarmTesterForm::Volumes,
     "Choose volume level, (not applicable for external alarms?)"},
    {kIdAlarmFrequency, "Frequency:", &AlarmTesterForm::Frequencies,
     "For custom noises, select the tone's frequency"},
    {kIdAlarmDuration, "Duration:", &AlarmTesterForm::Durations,
     "For custom noises, select the duration of the tone"},
    {kIdAlarmDelay, "Repeat delay:", &AlarmTesterForm::Delays,
     "If alarm set for repeat, define the interval of the pause"},
};

}  // namespace

CDlgAlarmTester::CDlgAlarmTester(
    wxWindow* parent, int com, int baud, std::string device,
    std::function<std::unique_ptr<kvo::serial::SerialLine>()> make_port)
    : CDlgBase(parent, m_Named, "Alarms"),
      m_Tester(com, baud),
      m_Device(std::move(device)),
      m_MakePort(std::move(make_port)) {
    EnsureControls();
    for (const ListSpec& list : kLists)
        Bind(
            wxEVT_CHOICE, [this](wxCommandEvent&) { BuildCommand(); }, list.id);
    Bind(
        wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { BuildCommand(); }, kIdAlarmOnOff);
    m_Repeat->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { BuildCommand(); });
    auto spin = [this](int step) {
        FromControls();
        m_Tester.Spin(step);
        m_Repeat->ChangeValue(std::to_string(m_Tester.repeat));
        BuildCommand();
    };
    Bind(
        wxEVT_SPIN_UP, [spin](wxSpinEvent&) { spin(+1); }, kIdAlarmSpin);
    Bind(
        wxEVT_SPIN_DOWN, [spin](wxSpinEvent&) { spin(-1); }, kIdAlarmSpin);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSend(); }, kIdAlarmSend);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnQueryConfig(); }, kIdAlarmIdentify);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            StopWork();
            EndWith(kvo::view::kResultOk);
        },
        wxID_OK);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        StopWork();
        EndWith(kvo::view::kResultCancel);
    });
}

CDlgAlarmTester::~CDlgAlarmTester() {
    StopWork();
}

void CDlgAlarmTester::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "This form is for testing the \"Alarm Module\" external hardware "
                                 "device."),
                0, wxALL, 6);
    column->Add(
        new wxStaticText(this, wxID_ANY,
                         "(Can also be used to test your PC Speaker for usability with KVO)"),
        0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    m_OnOff = new wxToggleButton(this, kIdAlarmOnOff, "ON/OFF");
    m_OnOff->SetToolTip("Set to turn alarm ON or OFF");
    grid->Add(new wxStaticText(this, wxID_ANY, ""));
    grid->Add(m_OnOff);
    for (size_t i = 0; i < std::size(kLists); ++i) {
        grid->Add(new wxStaticText(this, wxID_ANY, kLists[i].label), 0, wxALIGN_CENTER_VERTICAL);
        m_Lists[i] = new wxChoice(this, kLists[i].id);
        for (const ListEntry& e : kLists[i].entries()) m_Lists[i]->Append(e.text);
        m_Lists[i]->SetToolTip(kLists[i].tip);
        grid->Add(m_Lists[i], 0, wxEXPAND);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, "Repeat #"), 0, wxALIGN_CENTER_VERTICAL);
    auto* repeat = new wxBoxSizer(wxHORIZONTAL);
    m_Repeat = new wxTextCtrl(this, kIdAlarmRepeat, "1");
    repeat->Add(m_Repeat);
    repeat->Add(
        new wxSpinButton(this, kIdAlarmSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL));
    grid->Add(repeat);
    column->Add(grid, 0, wxALL, 6);

    auto* send = new wxBoxSizer(wxHORIZONTAL);
    auto* send_button = new wxButton(this, kIdAlarmSend, "Send >>");
    m_Send = send_button;
    send->Add(send_button, 0, wxRIGHT, 6);
    send->Add(new wxStaticText(this, wxID_ANY, "TX String:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              4);
    m_Tx = new wxTextCtrl(this, kIdAlarmTx, "", wxDefaultPosition, wxSize(420, 60), wxTE_MULTILINE);
    send->Add(m_Tx, 1, wxEXPAND);
    column->Add(send, 0, wxALL | wxEXPAND, 6);

    auto* query = new wxBoxSizer(wxHORIZONTAL);
    query->Add(new wxButton(this, kIdAlarmIdentify, "Identify"), 0, wxRIGHT, 6);
    query->Add(new wxStaticText(this, wxID_ANY, "Rx:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_Rx = new wxTextCtrl(this, kIdAlarmRx, "", wxDefaultPosition, wxSize(420, 60),
                          wxTE_MULTILINE | wxTE_READONLY);
    query->Add(m_Rx, 1, wxEXPAND);
    column->Add(query, 0, wxALL | wxEXPAND, 6);

    m_Status = new wxStaticText(this, kIdAlarmStatus, "");
    column->Add(m_Status, 0, wxALL | wxEXPAND, 6);
    auto* end = new wxBoxSizer(wxHORIZONTAL);
    end->AddStretchSpacer();
    end->Add(new wxButton(this, wxID_OK, "Close"));
    column->Add(end, 0, wxALL | wxEXPAND, 6);
    SetSizerAndFit(column);
}

void CDlgAlarmTester::BeforeRun() {
    SetTitle(W(m_Tester.Title()));
    const int initial[] = {m_Tester.output,    m_Tester.noise,    m_Tester.volume,
                           m_Tester.frequency, m_Tester.duration, m_Tester.delay};
    for (size_t i = 0; i < m_Lists.size(); ++i) m_Lists[i]->SetSelection(initial[i]);
    m_OnOff->SetValue(m_Tester.on);
    m_Repeat->ChangeValue(std::to_string(m_Tester.repeat));
    BuildCommand();
}

void CDlgAlarmTester::FromControls() {
    int* chosen[] = {&m_Tester.output,    &m_Tester.noise,    &m_Tester.volume,
                     &m_Tester.frequency, &m_Tester.duration, &m_Tester.delay};
    for (size_t i = 0; i < m_Lists.size(); ++i)
        if (m_Lists[i]->GetSelection() >= 0) *chosen[i] = m_Lists[i]->GetSelection();
    m_Tester.on = m_OnOff->GetValue();
    long repeat = 0;
    if (m_Repeat->GetValue().ToLong(&repeat))
        m_Tester.repeat =
            static_cast<int>(std::clamp(repeat, 0L, long{AlarmTesterForm::kRepeatDuz}));
}

void CDlgAlarmTester::BuildCommand() {
    FromControls();
    m_Tx->ChangeValue(W(m_Tester.BuildCommand()));
    m_Lists[3]->Enable(m_Tester.FrequencyEnabled());
    m_Lists[4]->Enable(m_Tester.DurationEnabled());
    m_Lists[5]->Enable(m_Tester.DelayEnabled());
    m_Send->SetToolTip(W(m_Tester.SendTip()));
    m_Tx->SetToolTip(W(m_Tester.SendTip()));
    m_Status->SetLabel("");
}

void CDlgAlarmTester::OnSend() {
    if (m_Busy) return;
    FromControls();
    if (m_Tester.output == AlarmTesterForm::kPcSound) {
        const auto plan = m_Tester.SpeakerPlan();
        if (plan.empty()) return;
        Work([this, plan](const std::atomic<bool>& stop) {
            for (size_t i = 0; i < plan.size() && !stop; ++i) {
                // The pause in small steps, so that closing the window ends it.
                for (int waited = 0; waited < plan[i].pause_before_ms && !stop; waited += 10)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (stop) break;
                const std::string status =
                    "Beep #" + std::to_string(i + 1) + " of " + std::to_string(plan.size());
                Post([this, status] { m_Status->SetLabel(W(status)); });
                kvo::sound::Sound()->Tone(plan[i].hz, plan[i].ms);
            }
        });
        return;
    }
    std::unique_ptr<kvo::serial::SerialLine> port = m_MakePort();
    const std::string error = SendToComPort(*port, m_Device, m_Tester.Com(), m_Tester.Baud(),
                                            m_Tx->GetValue().utf8_string());
    if (!error.empty()) kvo::view::MessageBox(this, error, "Alarms");
}

void CDlgAlarmTester::OnQueryConfig() {
    if (m_Busy) return;
    const std::string sending = std::string("Sending: ") + AlarmTesterForm::kQuery;
    m_Rx->ChangeValue(W(sending));
    m_Status->SetLabel(W(sending));
    Work([this](const std::atomic<bool>& stop) {
        std::unique_ptr<kvo::serial::SerialLine> port = m_MakePort();
        ProbeHooks hooks;
        hooks.stop = &stop;
        const std::string reply =
            QueryAlarmModule(*port, m_Device, m_Tester.Com(), m_Tester.Baud(), hooks);
        Post([this, reply] { m_Rx->ChangeValue(W(reply)); });
    });
}

void CDlgAlarmTester::Post(std::function<void()> task) {
    kvo::uiqueue::PostToUi([alive = std::weak_ptr<int>(m_Alive), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void CDlgAlarmTester::Work(std::function<void(const std::atomic<bool>& stop)> job) {
    StopWork();
    m_Stop = false;
    m_Busy = true;
    m_Worker = std::thread([this, job = std::move(job)] {
        job(m_Stop);
        Post([this] { m_Busy = false; });
    });
}

void CDlgAlarmTester::StopWork() {
    m_Stop = true;
    if (m_Worker.joinable()) m_Worker.join();
    m_Busy = false;
}

}  // namespace linkscout
