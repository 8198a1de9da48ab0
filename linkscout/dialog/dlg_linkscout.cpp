#include "linkscout/dialog/dlg_linkscout.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <future>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "linkscout/app/diagnostics_file.h"
#include "linkscout/app/garmin_probe.h"
#include "linkscout/app/linkscout_strings.h"
#include "linkscout/dialog/dlg_about.h"
#include "linkscout/dialog/dlg_alarm_tester.h"
#include "linkscout/dialog/linkscout_icon.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_devices.h"
#include "platform/serial/termios_port.h"
#include "platform/sound/sound_output.h"
#include "platform/uiqueue/ui_queue.h"

namespace linkscout {

namespace {

using kvo::view::MessageBox;
using kvo::view::MessageButtons;
using kvo::view::MessageIcon;

enum Column { kColSkip, kColCom, kColDescription, kColStatus, kColNmea, kColBaud, kColIdentified };

struct ColumnSpec {
    const char* title;
    int width;
    wxListColumnFormat align;
};
constexpr ColumnSpec kColumns[] = {
    {"Skip", 33, wxLIST_FORMAT_CENTRE},       {"COM", 60, wxLIST_FORMAT_LEFT},
    {"Description", 170, wxLIST_FORMAT_LEFT}, {"Status", 100, wxLIST_FORMAT_LEFT},
    {"NMEA?", 49, wxLIST_FORMAT_CENTRE},      {"Baud", 40, wxLIST_FORMAT_LEFT},
    {"Identified ?", 270, wxLIST_FORMAT_LEFT}};

const char kTestCaption[] = "&Test for Data";
const char kStopCaption[] = "&Stop Test";

wxString W(const std::string& text) {
    return wxString::FromUTF8(text);
}

std::string SlotTip(const char* text, int slot) {
    std::string tip = text;
    const size_t at = tip.find('1');
    if (at != std::string::npos) tip[at] = static_cast<char>('0' + slot);
    return tip;
}

}  // namespace

CLinkscoutDlg::CLinkscoutDlg(wxWindow* parent, LinkscoutSetup setup)
    : CDlgBase(parent, m_Named, kDialogTitle), m_Setup(std::move(setup)), m_Dlg(m_Setup.auto_mode) {
    if (!m_Setup.usb_host) m_Setup.usb_host = [] { return kvo::usb::MakeLibusbHost(); };
    if (!m_Setup.make_port)
        m_Setup.make_port = [] { return std::make_unique<kvo::serial::TermiosPort>(); };

    TestRunHooks hooks;
    hooks.log = [this](const std::string& text) { AppendLog(text); };
    hooks.row = [this](const RowResult& r) {
        ApplyRowResult(m_Dlg, r);
        ShowRows();
    };
    hooks.finished = [this](int nmea_rows, bool aborted) {
        m_Test->SetLabel(kTestCaption);
        SetStatus(aborted ? "aborted" : std::string(kTextTestingComplete) + ".");
        m_Dlg.EndTest(nmea_rows);
        ShowAddButton();
    };
    hooks.make_port = m_Setup.make_port;
    hooks.beep = [] { kvo::sound::Sound()->Tone(1000, 5); };
    // Asked from the worker: the question goes to the window, the worker waits.
    hooks.skip_unfinished = [this, closing = m_Closing](int com) {
        auto answer = std::make_shared<std::promise<bool>>();
        std::future<bool> result = answer->get_future();
        kvo::uiqueue::PostToUi([this, closing, answer, com] {
            if (*closing) return answer->set_value(true);
            const int button = MessageBox(
                this,
                "A problem was detected when this port was last tested\nDo you want to ignore "
                "this COM port?",
                "Possible problem: COM" + std::to_string(com), MessageButtons::kYesNo,
                MessageIcon::kExclamation);
            answer->set_value(button == kvo::view::kResultYes);
        });
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (*closing) return true;
        return result.get();
    };
    m_Run = std::make_unique<PortTestRun>(kvo::profile::AppProfile(), std::move(hooks));

    EnsureControls();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRefresh(); }, kIdRefresh);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnTestForData(); }, kIdTestForData);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddPort(); }, kIdAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAlarmTester(); }, kIdAlarmTester);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnAbout(); }, kIdAbout);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveAndExit(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnQuit(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnQuit(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowLogPanel(false); }, kIdHideLog);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveLog(); }, kIdSaveLog);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_LogText.clear();
            m_Log->Clear();
        },
        kIdClearLog);
    for (int slot = 1; slot <= kSlots; ++slot) {
        Bind(
            wxEVT_BUTTON,
            [this, slot](wxCommandEvent&) {
                FromControls();
                m_Dlg.SelectSlot(slot);
                ToControls();
            },
            kIdSelectSlot[slot]);
        Bind(
            wxEVT_BUTTON,
            [this, slot](wxCommandEvent&) {
                FromControls();
                m_Dlg.RemovePort(slot);
                ToControls();
            },
            kIdRemove[slot]);
    }
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, &CLinkscoutDlg::OnListSelection, this);
    m_List->Bind(wxEVT_LIST_ITEM_DESELECTED, &CLinkscoutDlg::OnListSelection, this);
    auto skip = [this](wxListEvent& e) {
        const long i = e.GetIndex();
        if (i >= 0 && static_cast<size_t>(i) < m_Dlg.rows.size())
            m_Dlg.rows[static_cast<size_t>(i)].skip = m_List->IsItemChecked(i);
    };
    m_List->Bind(wxEVT_LIST_ITEM_CHECKED, skip);
    m_List->Bind(wxEVT_LIST_ITEM_UNCHECKED, skip);
    // A row's tip says how to keep its port from being tested.
    ListRows()->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        int flags = 0;
        const wxString tip = W(m_Dlg.ListTip(m_List->HitTest(e.GetPosition(), flags)));
        if (ListRows()->GetToolTipText() != tip) ListRows()->SetToolTip(tip);
        e.Skip();
    });
}

wxWindow* CLinkscoutDlg::ListRows() const {
    // The list draws its rows in a window of its own, made before the one
    // of the column headings.
    return m_List->GetChildren().empty() ? m_List : m_List->GetChildren().front();
}

CLinkscoutDlg::~CLinkscoutDlg() {
    *m_Closing = true;
    m_Run.reset();
    m_Garmin.reset();
}

void CLinkscoutDlg::CreateControls() {
    m_Top = new wxBoxSizer(wxHORIZONTAL);
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* refresh = new wxButton(this, kIdRefresh, "Refresh");
    refresh->SetToolTip("Recheck for available COM ports and rebuild the list");
    m_Test = new wxButton(this, kIdTestForData, kTestCaption);
    m_Test->SetToolTip(
        "Test each port in the list for NMEA data\nProgress results will be displayed in the "
        "right-side panel");
    m_Status = new wxStaticText(this, kIdStatus, "");
    m_Status->SetToolTip("Display status information");
    buttons->Add(refresh, 0, wxRIGHT, 6);
    buttons->Add(m_Test, 0, wxRIGHT, 6);
    buttons->Add(m_Status, 1, wxALIGN_CENTER_VERTICAL);
    main->Add(buttons, 0, wxALL | wxEXPAND, 6);

    main->Add(new wxStaticText(this, 1006, kTextInstalledPorts), 0, wxLEFT | wxRIGHT, 6);
    m_List = new wxListCtrl(this, kIdPortList, wxDefaultPosition, wxSize(740, 180),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    m_List->EnableCheckBoxes(true);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
        m_List->InsertColumn(c, kColumns[c].title, kColumns[c].align, kColumns[c].width);
    main->Add(m_List, 1, wxLEFT | wxRIGHT | wxEXPAND, 6);
    ListRows()->SetToolTip(kTextPortListTip);

    m_Add = new wxButton(this, kIdAdd, W(m_Dlg.AddCaption()));
    m_Add->SetToolTip("Manually add the highlighted COM port (above) to a KVO Port");
    m_Add->Disable();
    main->Add(m_Add, 0, wxALL | wxEXPAND, 6);

    auto* group =
        new wxStaticBoxSizer(wxVERTICAL, this, "KVO is configured to connect to these Ports");
    wxWindow* box = group->GetStaticBox();
    auto* grid = new wxFlexGridSizer(8, 4, 8);
    for (const char* head :
         {"", "", "COM#", "Baud", "Check Sums", "Flow Control", "Keep Alive", ""})
        grid->Add(new wxStaticText(box, wxID_ANY, head));
    const char* ordinal[] = {"", "first", "second", "third", "forth"};
    for (int s = 1; s <= kSlots; ++s) {
        grid->Add(new wxStaticText(box, wxID_ANY, "Port " + std::to_string(s) + ":"), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* select = new wxButton(box, kIdSelectSlot[s], ">>", wxDefaultPosition, wxSize(40, -1));
        select->SetToolTip(
            W(SlotTip("Select Port 1 to be manually configured by the ADD>> button", s)));
        grid->Add(select);
        m_SlotText[s] = new wxStaticText(box, kIdSlotText[s], kTextNotAssigned, wxDefaultPosition,
                                         wxSize(100, -1));
        m_SlotText[s]->SetToolTip(std::string("COM port assigned for the ") + ordinal[s] +
                                  " KVO Port");
        grid->Add(m_SlotText[s], 0, wxALIGN_CENTER_VERTICAL);
        m_Rate[s] = new wxComboBox(box, kIdRate[s]);
        for (const char* rate : kRateEntries) m_Rate[s]->Append(rate);
        m_Rate[s]->SetToolTip(W(SlotTip("Baud rate to use for Port 1", s)));
        grid->Add(m_Rate[s]);
        m_Checksums[s] = new wxCheckBox(box, kIdChecksums[s], "");
        m_Checksums[s]->SetToolTip(W(SlotTip("Use CheckSum for messages received on Port 1", s)));
        m_Flow[s] = new wxCheckBox(box, kIdFlow[s], "");
        m_Flow[s]->SetToolTip(W(SlotTip("Use Flow Control for Port 1", s)));
        m_Alive[s] = new wxCheckBox(box, kIdAlive[s], "");
        m_Alive[s]->SetToolTip(
            W(SlotTip("Keep Port 1 Alive (try to re-open automatically if it closes)", s)));
        for (wxCheckBox* check : {m_Checksums[s], m_Flow[s], m_Alive[s]})
            grid->Add(check, 0, wxALIGN_CENTER);
        auto* remove = new wxButton(box, kIdRemove[s], ">> Remove");
        remove->SetToolTip(W(SlotTip("Removes COM assignment for KVO Port 1", s)));
        grid->Add(remove);
    }
    group->Add(grid, 0, wxALL, 6);
    main->Add(group, 0, wxALL | wxEXPAND, 6);

    auto* end = new wxBoxSizer(wxHORIZONTAL);
    auto* alarm = new wxButton(this, kIdAlarmTester, "&Alarm Tester ...");
    alarm->SetToolTip("Test the optional Alarm accessory - uses Port1");
    end->Add(alarm, 0, wxRIGHT, 6);
    end->Add(new wxButton(this, kIdAbout, kTextAboutItem));
    end->AddStretchSpacer();
    auto* quit = new wxButton(this, wxID_CANCEL, "Quit");
    quit->SetToolTip("Exit Linkscout and cancel all new settings");
    auto* ok = new wxButton(this, wxID_OK, "&Save && Exit");
    ok->SetToolTip(
        "Save new settings and exit Linkscout.\nIf KVO is running, the new ports will be\n"
        "automatically opened");
    ok->SetDefault();
    end->Add(quit, 0, wxRIGHT, 6);
    end->Add(ok);
    main->Add(end, 0, wxALL | wxEXPAND, 6);
    m_Top->Add(main, 0, wxEXPAND);

    m_LogPanel = new wxBoxSizer(wxVERTICAL);
    auto* log_buttons = new wxBoxSizer(wxHORIZONTAL);
    const std::tuple<int, const char*, const char*> log_controls[] = {
        {kIdHideLog, "<< Hide", "Hide this diagnostic information panel"},
        {kIdClearLog, "Clear", "Clear this diagnostic information panel"},
        {kIdSaveLog, "Save",
         "Save diagnostic information to a file.\nThis file should be sent to Kestrane if support "
         "is required"}};
    for (const auto& [id, label, tip] : log_controls) {
        auto* b = new wxButton(this, id, label);
        b->SetToolTip(tip);
        log_buttons->Add(b, 0, wxRIGHT, 4);
    }
    m_LogPanel->Add(log_buttons, 0, wxBOTTOM, 4);
    m_Log = new wxTextCtrl(this, kIdLog, "", wxDefaultPosition, wxSize(320, -1),
                           wxTE_MULTILINE | wxTE_READONLY);
    m_Log->SetToolTip("Show diagnostic information as available COM ports are tested");
    m_LogPanel->Add(m_Log, 1, wxEXPAND);
    m_Top->Add(m_LogPanel, 0, wxALL | wxEXPAND, 6);
    SetSizerAndFit(m_Top);
    SetIcons(LinkscoutIcons());
}

void CLinkscoutDlg::BeforeRun() {
    m_Dlg.ShowSlots(LoadPortSettings(kvo::profile::AppProfile()));
    ShowLogPanel(false);
    ToControls();
    OnRefresh();
}

void CLinkscoutDlg::AfterRun(int result) {
    // Answered in the user's place, the dialog never showed: its end runs here.
    if (result == kvo::view::kResultOk && !m_Saved &&
        MessageBox(this, m_Dlg.SaveAndExitMessage(), kTextSaveCaption, MessageButtons::kOkCancel) ==
            kvo::view::kResultOk)
        SaveSlots();
    if (result != kvo::view::kResultOk && !m_QuitWritten) {
        std::string error;
        WriteDiagnostics(m_Setup.program_folder, DiagnosticsNow(), &error);
    }
}

void CLinkscoutDlg::FromControls() {
    for (int s = 1; s <= kSlots; ++s) {
        m_Dlg.rate_text[s] = m_Rate[s]->GetValue().utf8_string();
        m_Dlg.checksums[s] = m_Checksums[s]->GetValue() ? 1 : 0;
        m_Dlg.flow[s] = m_Flow[s]->GetValue() ? 1 : 0;
        m_Dlg.alive[s] = m_Alive[s]->GetValue() ? 1 : 0;
    }
}

void CLinkscoutDlg::ToControls() {
    for (int s = 1; s <= kSlots; ++s) {
        m_SlotText[s]->SetLabel(W(m_Dlg.slot_text[s]));
        wxFont font = m_SlotText[s]->GetFont();
        font.SetWeight(s == m_Dlg.SelectedSlot() ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
        m_SlotText[s]->SetFont(font);
        m_Rate[s]->SetValue(W(m_Dlg.rate_text[s]));
        m_Checksums[s]->SetValue(m_Dlg.checksums[s] != 0);
        m_Flow[s]->SetValue(m_Dlg.flow[s] != 0);
        m_Alive[s]->SetValue(m_Dlg.alive[s] != 0);
    }
    ShowAddButton();
}

void CLinkscoutDlg::ShowRows() {
    const auto& rows = m_Dlg.rows;
    // Rows come and go at the end: the others keep their selection.
    const long count = static_cast<long>(rows.size());
    while (m_List->GetItemCount() > count) m_List->DeleteItem(m_List->GetItemCount() - 1);
    while (m_List->GetItemCount() < count) m_List->InsertItem(m_List->GetItemCount(), "");
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item = static_cast<long>(i);
        const PortRow& r = rows[i];
        m_List->CheckItem(item, r.skip);
        const std::string* cells[] = {&r.com,  &r.description, &r.status,
                                      &r.nmea, &r.baud,        &r.identified};
        for (int c = kColCom; c <= kColIdentified; ++c) m_List->SetItem(item, c, W(*cells[c - 1]));
        m_List->SetItemData(item, r.item);
    }
}

void CLinkscoutDlg::ShowAddButton() {
    m_Add->SetLabel(W(m_Dlg.AddCaption()));
    m_Add->Enable(m_Dlg.AddEnabled());
    m_Add->Show(m_Dlg.AddShown());
}

void CLinkscoutDlg::ShowLogPanel(bool shown) {
    m_Top->Show(m_LogPanel, shown, true);
    m_Top->Layout();
    Fit();
}

void CLinkscoutDlg::AppendLog(const std::string& text) {
    m_LogText += text;
    m_Log->AppendText(W(text));
}

void CLinkscoutDlg::SetStatus(const std::string& text) {
    m_Status->SetLabel(W(text));
}

void CLinkscoutDlg::OnListSelection(wxListEvent& event) {
    for (size_t i = 0; i < m_Dlg.rows.size(); ++i)
        m_Dlg.rows[i].selected =
            m_List->GetItemState(static_cast<long>(i), wxLIST_STATE_SELECTED) != 0;
    const long clicked = event.GetIndex();
    if (event.GetEventType() == wxEVT_LIST_ITEM_SELECTED && clicked >= 0 &&
        static_cast<size_t>(clicked) < m_Dlg.rows.size() &&
        m_Dlg.rows[static_cast<size_t>(clicked)].com == "USB") {
        MessageBox(this, kTextGarminAdvice, kTextGarminCaption);
        return;
    }
    FromControls();
    m_Dlg.UpdateAddButton();
    ShowAddButton();
}

void CLinkscoutDlg::OnRefresh() {
    if (m_Run->Running()) return;
    FromControls();
    m_LogText.clear();
    m_Log->Clear();
    m_Dlg.rows = DiscoverPorts(kvo::profile::AppProfile(), m_Setup.roots);
    for (const PortRow& row : m_Dlg.rows)
        if (row.status.find("[5]") != std::string::npos)
            AppendLog(row.com + ": " + row.identified + "\r\n");
    // The USB row comes when the probe has answered; a refresh meanwhile
    // takes the answer of the probe still going.
    m_Garmin->Start(m_Setup.usb_host(), [this](const GarminAnswer& g) { ShowGarmin(g); });
    m_List->DeleteAllItems();
    ShowRows();
    SetStatus(kTextAllFound);
    ToControls();
}

void CLinkscoutDlg::ShowGarmin(const GarminAnswer& garmin) {
    if (!garmin.error.empty()) AppendLog("Garmin USB GPS: " + garmin.error + "\r\n");
    if (garmin.product.empty()) return;
    auto& rows = m_Dlg.rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const PortRow& r) { return r.item == kGarminItem; }),
               rows.end());
    PortRow row;
    row.com = "USB";
    row.description = "Garmin GPS";
    row.status = "OK";
    row.nmea = "No";
    row.baud = "N/A";
    row.identified = garmin.product;
    row.item = kGarminItem;
    rows.push_back(row);
    ShowRows();
}

void CLinkscoutDlg::OnTestForData() {
    if (m_Run->Running()) {
        m_Run->Stop();
        return;
    }
    FromControls();
    ShowLogPanel(true);
    m_Dlg.BeginTest();
    ShowRows();
    SetStatus(std::string(kTextChecking) + "...");
    ShowAddButton();
    m_Test->SetLabel(kStopCaption);
    m_Run->Start(m_Dlg.rows);
}

void CLinkscoutDlg::OnAddPort() {
    FromControls();
    m_Dlg.AddPort();
    ToControls();
}

bool CLinkscoutDlg::SaveSlots() {
    kvo::profile::ProfileStore& store = kvo::profile::AppProfile();
    if (SavePortSettings(store, m_Dlg.SlotsToSave(), m_Dlg.DevicesToPin())) {
        m_Saved = true;
        return true;
    }
    MessageBox(this, "The port settings could not be saved:\n" + store.LastError(), kProgramName,
               MessageButtons::kOk, MessageIcon::kError);
    return false;
}

void CLinkscoutDlg::OnSaveAndExit() {
    // The test's worker writes its port markers to the profile: the save
    // waits until it has stopped.
    if (m_Run->Running()) {
        m_Run->Stop();
        return;
    }
    FromControls();
    if (MessageBox(this, m_Dlg.SaveAndExitMessage(), kTextSaveCaption, MessageButtons::kOkCancel) !=
        kvo::view::kResultOk)
        return;
    if (!SaveSlots()) return;
    EndWith(kvo::view::kResultOk);
}

void CLinkscoutDlg::OnQuit() {
    if (m_Run->Running()) {
        // Esc and the close box end a running test first; the dialog stays.
        m_Run->Stop();
        return;
    }
    std::string error;
    WriteDiagnostics(m_Setup.program_folder, DiagnosticsNow(), &error);
    m_QuitWritten = true;
    // The placement is written next: from the profile as it is now on disk.
    kvo::profile::AppProfile().Reload();
    EndWith(kvo::view::kResultCancel);
}

void CLinkscoutDlg::OnSaveLog() {
    std::string error;
    const std::filesystem::path path =
        WriteDiagnostics(m_Setup.program_folder, DiagnosticsNow(), &error);
    if (path.empty())
        MessageBox(this, "The diagnostics file could not be written:\n" + error, kProgramName,
                   MessageButtons::kOk, MessageIcon::kError);
    else
        MessageBox(this, DiagnosticsSavedMessage(path), kDiagnosticsSavedCaption);
}

void CLinkscoutDlg::OnAlarmTester() {
    FromControls();
    // Slot 1 as shown, saved or not; "auto" names no port to send to.
    const int com = m_Dlg.GetPortFromSlot(1) >= 1 ? m_Dlg.GetPortFromSlot(1) : -1;
    const DeviceRoots roots = m_Setup.roots;
    const kvo::serial::SerialPortMap map(kvo::profile::AppProfile(), [roots] {
        return kvo::serial::ListSerialDevices(roots.dev, roots.sys);
    });
    CDlgAlarmTester tester(this, com, m_Dlg.GetBaudFromSlot(1), com >= 1 ? map.DevicePath(com) : "",
                           m_Setup.make_port);
    tester.RunModal();
}

void CLinkscoutDlg::OnAbout() {
    CAboutDlg about(this);
    about.RunModal();
}

std::string CLinkscoutDlg::DiagnosticsNow() const {
    return DiagnosticsText(m_Dlg.rows, m_LogText, std::time(nullptr));
}

}  // namespace linkscout
