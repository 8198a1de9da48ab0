#pragma once
// The "Raw NMEA Data" window: the modeless window of the ship-state hub,
// made hidden at start-up and shown and hidden by the N key, never
// destroyed while the program runs. It shows the received lines and
// counts, and holds the serial-port panel: the "COM" page (the four port
// buttons, "Setup COM PORTS", "Device Manager", the log switches) and the
// "NMEA Output" page (multiplexer, output sentences, the devices and their
// ports). The hub decides what the controls do and writes back through
// RawNmeaWindowLink; the window keeps no state of its own.

#include <wx/dialog.h>

#include <map>
#include <string>

#include "kvo/hub/hub.h"

class wxNotebook;
class wxTextCtrl;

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
    int SelectedPage() const override;
    void RedrawSatellites() override {}

    // The control of a template id, or nullptr.
    wxWindow* Control(int id) const;
    std::string ItemText(int id) const;

  private:
    void MakeComPage();
    void MakeOutputPage();
    void MakeLaterPage(const std::string& what);
    void BindControls();
    void OnTabChanged();
    void OnRoleList(int list_id);

    wxNotebook* m_Tabs = nullptr;
    wxTextCtrl* m_RawText = nullptr;
    std::map<int, wxWindow*> m_Controls;
};
