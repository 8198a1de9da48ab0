#pragma once
// Test support for the chart view's window-free half: a window that records
// what the model asks of it, and a view model on a fresh chart library and
// a profile of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_state_test_support.h"
#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_port.h"
#include "testing/test_support.h"

namespace kvo::viewtest {

class RecordingViewWindow : public ViewWindow {
  public:
    void Invalidate() override { ++invalidated; }
    kvo::raster::Rect ClientRect() const override { return client; }
    kvo::raster::DC* PictureDC() override { return picture_dc; }
    void ShowPictureChanges() override { ++picture_shown; }
    bool ShiftHeld() const override { return shift; }
    bool CtrlHeld() const override { return ctrl; }
    bool ToolBarShown(int resource) const override {
        auto it = bars.find(resource);
        return it != bars.end() && it->second;
    }
    void ShowToolBar(int resource, bool show) override {
        bars[resource] = show;
        bar_calls.emplace_back(resource, show);
    }
    bool StatusBarShown() const override { return status_bar; }
    void ShowStatusBar(bool show) override { status_bar = show; }
    void ToggleForm(FormId form) override {
        if (!with_forms) return ViewWindow::ToggleForm(form);
        forms[form] = !forms[form];
    }
    bool FormShown(FormId form) const override {
        auto it = forms.find(form);
        return it != forms.end() && it->second;
    }
    void RenewDocument() override { ++renewed; }
    void OpenOptions() override {
        if (!with_forms) return ViewWindow::OpenOptions();
        dialogs.push_back("options");
    }
    void ShowAbout() override {
        if (!with_forms) return ViewWindow::ShowAbout();
        dialogs.push_back("about");
    }
    void RunNightModeForm() override {
        if (!with_forms) return ViewWindow::RunNightModeForm();
        dialogs.push_back("night mode");
    }
    void RunCoverageBordersForm() override {
        if (!with_forms) return ViewWindow::RunCoverageBordersForm();
        dialogs.push_back("coverage borders");
    }
    void SetStartupCaption(const std::string& text) override { captions.push_back(text); }
    void SetPaneText(int pane_id, const std::string& text) override {
        panes[pane_id] = text;
        ++pane_writes[pane_id];
    }
    void CreateForm(FormId form) override { created.push_back(form); }
    void StartTimer(int id) override { started.push_back(id); }
    void KillTimer(int id) override { killed.push_back(id); }
    PanelWindowSize CreatePanelWindows(ViewPanels&) override { return panel_window; }
    void PlacePanels(const PanelPlacements& places) override { placed = places; }
    PanelRect MainWindowRect() const override { return main_window; }
    bool PanelShown(int) const override { return panels_shown; }
    PanelMessageSink* StatusLineMessages() override { return status_line; }
    PanelMenuSpot PanelMenuSpotNow() const override { return menu_spot; }
    void SetWindowTitle(const std::string& text) override { title = text; }
    // Records each dialog by its form's name; `run_modal` (when set)
    // answers it, else the base says it is not built.
    int RunModal(DialogForm& form) override {
        dialogs.push_back(form.Name());
        return run_modal ? run_modal(form) : ViewWindow::RunModal(form);
    }
    void ShowQuickInfo(const std::string& caption, kvo::raster::Point anchor) override {
        quick_info_caption = caption;
        quick_info_anchor = anchor;
        quick_info_shown = true;
    }
    void HideQuickInfo() override { quick_info_shown = false; }
    bool QuickInfoShown() const override { return quick_info_shown; }

    kvo::raster::Rect client{0, 0, 800, 600};
    kvo::raster::DC* picture_dc = nullptr;
    bool shift = false;
    bool ctrl = false;
    bool status_bar = true;
    bool with_forms = false;  // false: the forms and dialogs are not built (the base says so)
    int invalidated = 0;
    int picture_shown = 0;
    int renewed = 0;
    std::map<int, bool> bars;
    std::vector<std::pair<int, bool>> bar_calls;
    std::map<FormId, bool> forms;
    std::vector<std::string> captions;
    std::map<int, std::string> panes;
    std::map<int, int> pane_writes;
    std::vector<FormId> created;
    std::vector<int> started;
    std::vector<int> killed;
    std::function<int(DialogForm&)> run_modal;
    std::vector<std::string> dialogs;
    bool quick_info_shown = false;
    std::string quick_info_caption;
    kvo::raster::Point quick_info_anchor{-1, -1};
    // The panels' windows: none unless a test makes them (`made`).
    PanelWindowSize panel_window;
    PanelPlacements placed{};
    PanelRect main_window{100, 50, 1124, 818};
    bool panels_shown = true;
    PanelMessageSink* status_line = nullptr;
    PanelMenuSpot menu_spot;
    std::string title;
};

// Recording ports on the test's own list of devices (COMn is devices[n - 1]),
// so no test opens the machine's serial devices.
inline ViewPortEnvironment RecordingPortEnvironment(const std::vector<std::string>* devices) {
    return {[] { return std::make_unique<kvo::serial::RecordingPort>(false); },
            [devices] { return *devices; }};
}

// A view model with a recording window, a document, a fresh chart library
// and its own profile; the Messages panel is captured.
class ViewModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::chartlib::ResetForTests();
        ForgetOncePerRunForTests();
        m_View.SetWindow(&m_FakeWindow);
        m_View.m_pDoc = &m_Doc;
    }
    void TearDown() override {
        kvo::chartlib::StopRecording();
        kvo::chartlib::ResetForTests();
    }
    // The chart library started on the checkout's demo data root, centred
    // on the own ship at the stored level, as the initial update leaves it.
    void StartLibrary() {
        ASSERT_TRUE(
            m_View.StartChartDisplay(nullptr, (kvo::testing::SourceDir() / "demo").string() + "/"));
        m_View.CentreOnShipAtStoredLevel();
    }
    static std::vector<std::string> Calls() { return kvo::chartlib::RecordedCalls(); }
    static bool Called(const std::string& call) {
        auto calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The calls whose text starts with one of the prefixes, in order.
    static std::vector<std::string> CallsStarting(const std::vector<std::string>& prefixes) {
        std::vector<std::string> out;
        for (const auto& c : Calls())
            for (const auto& p : prefixes)
                if (c.rfind(p, 0) == 0) {
                    out.push_back(c);
                    break;
                }
        return out;
    }

    // First made, last gone: the hub is put back after the view let go of it.
    hubtest::ScopedHubState m_HubState;
    kvo::testing::TempDir m_Dir;
    // The profile is the test's own before the view is made: the view's
    // serial-port map keeps the profile it was made with.
    bool m_ProfileInstalled = (kvo::profile::UseAppProfileFile(m_Dir / "kvo.ini"), true);
    RecordingPanel m_Messages;
    RecordingViewWindow m_FakeWindow;
    CTesselDoc m_Doc;
    std::vector<std::string> m_Devices = {"/dev/ttyTEST1", "/dev/ttyTEST2", "/dev/ttyTEST3",
                                          "/dev/ttyTEST4"};
    ChartViewModel m_View{RecordingPortEnvironment(&m_Devices)};
};

}  // namespace kvo::viewtest
