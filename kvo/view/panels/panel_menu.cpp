#include "kvo/view/panels/panel_menu.h"

#include "kvo/res/string_table.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kLeeway = 36088,
};

constexpr const char* kWindowsSection = "Settings\\Windows";

// The eleven stored switches, in the order of their entries, with their
// defaults.
struct SwitchKey {
    const char* name;
    int def;
};
constexpr SwitchKey kSwitchKeys[] = {
    {"VP_SHIP", 1},     {"VP_MSG", 1},        {"VP_N2D", 0},    {"VP_AG", 0},
    {"VP_AIS", 0},      {"VP_WND", 1},        {"VP_NAV", 1},    {"VP_NAV Time", 1},
    {"VP_NAV Wind", 0}, {"VP_NAV Routes", 0}, {"VP_NAV DR", 1},
};

}  // namespace

PanelMenuForm::PanelMenuForm(ViewPanels& panels, ChartViewStoredValues& view)
    : m_Panels(panels), m_View(view) {}

PanelMenuWindow& PanelMenuForm::Window() const {
    static PanelMenuWindow none;
    return m_pWindow ? *m_pWindow : none;
}

int& PanelMenuForm::Entry(int index) {
    if (index < kPanelCount) return m_View.m_PanelShown[index];
    if (index < kPanelCount + 4) return m_View.m_NavSections[index - kPanelCount];
    return m_RawNmeaShown;
}

void PanelMenuForm::ShowPanel(int kind, bool show) {
    ViewPanelForm& panel = m_Panels[kind];
    panel.m_Enabled = show ? 1 : 0;
    if (panel.m_pWindow) panel.m_pWindow->Show(show);
}

void PanelMenuForm::LoadPanelSwitches(const kvo::profile::ProfileStore& profile) {
    int index = 0;
    for (const SwitchKey& key : kSwitchKeys)
        Entry(index++) = profile.GetInt(kWindowsSection, key.name, key.def) != 0 ? 1 : 0;
    for (int i = 0; i < 4; ++i) m_NavSectionShown[i] = m_View.m_NavSections[i];
    for (int kind = 0; kind < kPanelCount; ++kind) ShowPanel(kind, Entry(kind) != 0);
}

void PanelMenuForm::ToggleAt(int x, int y, int w, int h, const PanelRect& client,
                             bool raw_nmea_shown) {
    if (Window().Shown()) {
        Window().Show(false);
        return;
    }
    const int top = y + h <= client.bottom ? y + 20 : y - h;
    const int left = (x + w <= client.right || x - w < client.left) ? x : x - w;
    Window().Move(left, top);
    // The checks as the panels are now: a panel hidden by its own button
    // comes unchecked.
    for (int kind = 0; kind < kPanelCount; ++kind) Entry(kind) = m_Panels[kind].m_Enabled ? 1 : 0;
    for (int i = 0; i < 3; ++i) m_View.m_NavSections[i] = m_NavSectionShown[i];
    m_RawNmeaShown = raw_nmea_shown ? 1 : 0;
    Window().Show(true);
}

void PanelMenuForm::OnInitDialog() {
    Window().SetItemText(kMenuLeeway, ResString(kLeeway));
}

void PanelMenuForm::SetChecks() {
    for (int i = 0; i < kPanelMenuChecks; ++i)
        Window().SetCheck(kMenuFirstCheck + i, Entry(i) != 0);
}

void PanelMenuForm::OnShowWindow(bool shown) {
    if (!shown) {
        Window().KillTimer(kPanelMenuTimerId);
        return;
    }
    Window().SetTimer(kPanelMenuTimerId, 100);
    SetChecks();
    UpdateShowHideButtons();
}

void PanelMenuForm::OnTogglePanel(int id) {
    const int index = id - kMenuFirstCheck;
    if (index < 0 || index >= kPanelMenuChecks) return;
    Entry(index) = Entry(index) ? 0 : 1;
    if (index < kPanelCount - 1) ShowPanel(index, Entry(index) != 0);
    UpdateShowHideButtons();
}

void PanelMenuForm::EnableDestinationCheck(bool enable) {
    Window().EnableItem(int{kMenuFirstCheck} + int{kN2DPanel}, enable);
}

void PanelMenuForm::OnShowAll() {
    for (int kind = 0; kind < kPanelCount; ++kind) Entry(kind) = 1;
    SetChecks();
    UpdateShowHideButtons();
    m_ArrangePending = 1;
}

void PanelMenuForm::OnHideAll() {
    for (int kind = 0; kind < kPanelCount; ++kind) Entry(kind) = 0;
    SetChecks();
    UpdateShowHideButtons();
}

void PanelMenuForm::UpdateShowHideButtons() {
    int on = 0;
    for (int kind = 0; kind < kPanelCount; ++kind) on += Entry(kind) != 0;
    Window().EnableItem(kMenuShowAll, on < kPanelCount);
    Window().EnableItem(kMenuHideAll, on > 0);
}

void PanelMenuForm::OnTimer(int id) {
    if (id != kPanelMenuTimerId) return;
    const bool shown = Window().Shown();
    for (int kind = 0; kind < kPanelCount; ++kind) {
        ViewPanelForm& panel = m_Panels[kind];
        if (shown)
            panel.m_Enabled = Entry(kind);
        else
            Entry(kind) = panel.m_Enabled;
        ShowPanel(kind, panel.m_Enabled != 0);
    }
    for (int i = 0; i < 4; ++i) m_NavSectionShown[i] = m_View.m_NavSections[i];
    if (m_ArrangePending) {
        if (m_ArrangePanels) m_ArrangePanels();
        m_ArrangePending = 0;
    }
}
