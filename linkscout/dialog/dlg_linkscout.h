#pragma once
// Linkscout's main dialog: the port list with Refresh and Test for Data,
// the ADD button, KVO's four port slots, the log panel, and Save && Exit /
// Quit. A thin window over LinkscoutDlgForm, which decides what each
// button does; the test runs on a worker (PortTestRun), so the window keeps
// answering and the same button (or Esc) stops it.
//
// Controls the program never shows (Show All, Testing Enabled, Reset,
// Save, Move Up/Down, the hidden list of tested names) are not made.

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <atomic>
#include <memory>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "linkscout/app/garmin_probe_run.h"
#include "linkscout/app/linkscout_dlg_form.h"
#include "linkscout/app/port_discovery.h"
#include "linkscout/app/port_test_run.h"
#include "platform/usb/usb_link.h"

namespace linkscout {

enum LinkscoutControlId : int {
    kIdAdd = 1002,
    kIdPortList = 1004,
    kIdStatus = 1009,
    kIdLog = 1011,
    kIdRefresh = 1001,
    kIdAlarmTester = 1015,
    kIdTestForData = 1049,
    kIdHideLog = 1058,
    kIdClearLog = 1056,
    kIdSaveLog = 1057,
    kIdAbout = 16,
};
// Per slot 1..4 (index 0 unused).
inline constexpr int kIdSelectSlot[] = {0, 1048, 1053, 1054, 1055};
inline constexpr int kIdSlotText[] = {0, 1013, 1014, 1023, 1026};
inline constexpr int kIdRate[] = {0, 1016, 1017, 1024, 1027};
inline constexpr int kIdChecksums[] = {0, 1067, 1068, 1069, 1070};
inline constexpr int kIdFlow[] = {0, 1059, 1060, 1061, 1062};
inline constexpr int kIdAlive[] = {0, 1063, 1064, 1065, 1066};
inline constexpr int kIdRemove[] = {0, 1018, 1019, 1025, 1028};

// Where the dialog finds what it works on.
struct LinkscoutSetup {
    bool auto_mode = false;
    std::string program_folder;  // the diagnostics file goes here first
    DeviceRoots roots;
    // A fresh port for each test; the real serial port unless a test says.
    std::function<std::unique_ptr<kvo::serial::SerialLine>()> make_port;
    // The USB the Garmin probe looks at; the machine's unless a test says.
    std::function<std::unique_ptr<kvo::usb::UsbHost>()> usb_host;
};

class CLinkscoutDlg : public CDlgBase {
  public:
    CLinkscoutDlg(wxWindow* parent, LinkscoutSetup setup);
    ~CLinkscoutDlg() override;

    LinkscoutDlgForm& DlgForm() { return m_Dlg; }
    bool TestRunning() const { return m_Run->Running(); }
    bool GarminProbeRunning() const { return m_Garmin->Running(); }

    // The buttons' handlers (also what a test presses).
    void OnRefresh();
    void OnTestForData();
    void OnAddPort();
    void OnSaveAndExit();
    void OnQuit();
    void OnSaveLog();
    void OnAlarmTester();
    void OnAbout();
    // Where the list's rows are drawn (and its pointer tips show).
    wxWindow* ListRows() const;

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;
    std::string PlacementSection() const override { return "settings\\Windows"; }
    std::string PlacementValue() const override { return "Linkscout"; }

  private:
    void FromControls();
    void ToControls();
    void ShowRows();
    void ShowAddButton();
    void ShowLogPanel(bool shown);
    void AppendLog(const std::string& text);
    void SetStatus(const std::string& text);
    void OnListSelection(wxListEvent& event);
    void ShowGarmin(const GarminAnswer& garmin);
    bool SaveSlots();
    std::string DiagnosticsNow() const;

    struct Named : DialogForm {
        std::string Name() const override { return "Linkscout"; }
    } m_Named;
    LinkscoutSetup m_Setup;
    LinkscoutDlgForm m_Dlg;
    std::string m_LogText;
    bool m_Saved = false;
    bool m_QuitWritten = false;
    // Set as the window goes, for a worker waiting on one of its questions.
    std::shared_ptr<std::atomic<bool>> m_Closing = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<PortTestRun> m_Run;
    std::unique_ptr<GarminProbeRun> m_Garmin = std::make_unique<GarminProbeRun>();

    wxListCtrl* m_List = nullptr;
    wxButton* m_Add = nullptr;
    wxButton* m_Test = nullptr;
    wxStaticText* m_Status = nullptr;
    wxTextCtrl* m_Log = nullptr;
    wxSizer* m_LogPanel = nullptr;
    wxSizer* m_Top = nullptr;
    std::array<wxStaticText*, kSlots + 1> m_SlotText{};
    std::array<wxComboBox*, kSlots + 1> m_Rate{};
    std::array<wxCheckBox*, kSlots + 1> m_Checksums{}, m_Flow{}, m_Alive{};
};

// Starts the window library and runs the dialog until it is closed; the
// exit code (0, or 1 when no display could be opened).
int RunLinkscoutDialog(int argc, char** argv);

}  // namespace linkscout
