#pragma once
// The panel menu's plain half (CDlgVPMenu, "Data Display"): the small
// floating form, opened with key V, that switches the seven View Panels and
// the navigation panel's four sections on and off, with "Show All" and
// "Hide All". The switches are the view's stored values (m_PanelShown,
// m_NavSections), kept under "Settings\\Windows".

#include <functional>
#include <string>

#include "kvo/core/settings/stored_values.h"
#include "kvo/view/panels/view_panels.h"

namespace kvo::profile {
class ProfileStore;
}

enum PanelMenuControl : int {
    kMenuFirstCheck = 1273,  // 1273-1279 the panels, 1280-1283 the sections
    kMenuNmeaCheck = 1284,   // "NM&EA Data" (hidden and disabled)
    kMenuLeeway = 1283,      // relabelled "Leeway" when the form opens
    kMenuClose = 1272,
    kMenuShowAll = 1374,
    kMenuHideAll = 1375,
};
inline constexpr int kPanelMenuChecks = 12;
inline constexpr int kPanelMenuTimerId = 1;  // 100 ms while the form is shown

// What the form asks of its window.
class PanelMenuWindow {
  public:
    virtual ~PanelMenuWindow() = default;
    virtual bool Shown() const { return false; }
    virtual void Show(bool /*show*/) {}
    virtual void Move(int /*x*/, int /*y*/) {}
    virtual void SetTimer(int /*id*/, int /*period_ms*/) {}
    virtual void KillTimer(int /*id*/) {}
    virtual void SetCheck(int /*id*/, bool /*checked*/) {}
    virtual void EnableItem(int /*id*/, bool /*enable*/) {}
    virtual void SetItemText(int /*id*/, const std::string& /*text*/) {}
};

class PanelMenuForm {
  public:
    PanelMenuForm(ViewPanels& panels, ChartViewStoredValues& view);
    std::string Name() const { return "Data Display"; }

    // The start-up: the eleven switches from the profile (with their
    // defaults), the sections the navigation panel shows, and each panel
    // switched and shown or hidden by its switch.
    void LoadPanelSwitches(const kvo::profile::ProfileStore& profile);

    // View command 32927 (key V): shows the hidden form beside the mouse
    // cursor (screen points; `form_width`, `form_height` the form's size,
    // `client` the view's client area on the screen), with the checks as
    // the panels are now; hides the shown form.
    void ToggleAt(int cursor_x, int cursor_y, int form_width, int form_height,
                  const PanelRect& client, bool raw_nmea_shown);
    // Its update handler: checked while the form is shown.
    bool CommandChecked() const { return Window().Shown(); }

    void OnInitDialog();
    void OnShowWindow(bool shown);
    // 1273-1284: flips its switch; panels 0-5 follow at once, the
    // navigation panel and the sections at the next tick.
    void OnTogglePanel(int id);
    void OnShowAll();
    void OnHideAll();
    void OnClose() { Window().Show(false); }
    void UpdateShowHideButtons();
    // The "&Destination" check can be changed only while no destination is
    // navigated (the panel shows it otherwise).
    void EnableDestinationCheck(bool enable);
    // Every 100 ms while shown: panels and switches agree again; a
    // re-arrangement asked for by Show All is done.
    void OnTimer(int id);

    // The view's re-arrangement of the panels at their default places
    // (CTesselView::ArrangePanels), run at the tick after Show All.
    std::function<void()> m_ArrangePanels;

    int& Entry(int index);
    int m_ArrangePending = 0;
    // What the navigation panel's writer reads: its four sections shown.
    int m_NavSectionShown[4] = {0, 0, 0, 0};
    int m_RawNmeaShown = 0;  // entry 11
    PanelMenuWindow* m_pWindow = nullptr;

  private:
    PanelMenuWindow& Window() const;
    void ShowPanel(int kind, bool show);
    void SetChecks();

    ViewPanels& m_Panels;
    ChartViewStoredValues& m_View;
};
