#pragma once
// The "Raw NMEA Data" window: the modeless window of the ship-state hub,
// made hidden at start-up and shown and hidden by the N key, never
// destroyed while the program runs. It shows the received lines and
// counts and the boxes of the decoded ship's data (the form's exchange, in
// its groups), and holds the serial-port panel: the "COM" page (the four port
// buttons, "Setup COM PORTS", "Device Manager", the log switches) and the
// "NMEA Output" page (multiplexer, output sentences, the devices and their
// ports), the "Replay Logs" page's buttons and the "Satellites" page's two
// frames. The hub decides what the controls do and writes back through
// RawNmeaWindowLink; the window's set-up, the boxes' exchange with the hub,
// "Refresh", "Quit" and "Sync PC" are its form's (RawNmeaForm). The window
// keeps no state of its own but its timers, which run the hub's OnTimer,
// and whether a refresh of the boxes is on its way.

#include <wx/dialog.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"

class wxNotebook;
class wxTextCtrl;
class CSatelliteFrame;

class CDlgRawNmea : public wxDialog, public RawNmeaWindowLink {
  public:
    explicit CDlgRawNmea(wxWindow* parent);
    ~CDlgRawNmea() override;

    // Shown: the hub echoes into the window and the controls show its values.
    bool Show(bool show = true) override;

    // RawNmeaWindowLink
    void SetItemText(int id, const std::string& text) override;
    void EnableItem(int id, bool enable) override;
    size_t RawTextLength() const override;
    void SetRawText(const std::string& text) override;
    void InsertRawTextAtTop(const std::string& text) override;
    void ShowHubValues() override;
    void QueueWindowTexts(kvoNMEA& hub) override;
    int SelectedPage() const override;
    void RedrawSatellites() override;
    void SetTimer(int id, int period_ms) override;
    void KillTimer(int id) override;
    std::string ChooseReplayFile(const ReplayFileDialog& dialog) override;

    // A hub timer of this window runs.
    bool TimerRunning(int id) const;

    // The control of a template id, or nullptr.
    wxWindow* Control(int id) const;
    std::string ItemText(int id) const;

  private:
    // Once, as the window is first shown.
    void MakeValueBoxes();
    void BindValueBoxes();
    void MakeWindowChecks(wxSizer* column);
    void MakeComPage();
    void MakeOutputPage();
    void MakeReplayPage();
    void MakeSatellitePage();
    void MakeButtonRow(wxSizer* top);
    // The controls show the hub's values; with `keep_edits` a box the user
    // changed keeps its text.
    void ShowValues(bool keep_edits);
    void ShowBoxes(bool keep_edits);
    void ShowChecksAndLists();
    void OnSyncPc();
    void BindControls();
    void OnTabChanged();
    void OnRoleList(int list_id);

    wxNotebook* m_Tabs = nullptr;
    wxTextCtrl* m_RawText = nullptr;
    std::map<int, wxWindow*> m_Controls;
    std::vector<wxTextCtrl*> m_ValueBoxes;
    bool m_BoxesQueued = false;  // a refresh of the controls waits for the events in hand
    bool m_TextsQueued = false;  // so does one of the counters and the raw text
    CSatelliteFrame* m_Satellites[2] = {nullptr, nullptr};
    std::map<int, std::unique_ptr<wxTimer>> m_Timers;
    RawNmeaForm m_Form;
};
