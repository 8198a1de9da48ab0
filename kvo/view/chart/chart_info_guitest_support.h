#pragma once
// The chart-information GUI tests' fixture: the program started on a copy of
// the demo data root with the tests' harmonics extract (chartlib/testdata)
// in its first chart folder, the computer's clock in UTC, and a user that
// plays each modal dialog in turn; and what they read of the windows.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/chartinfo/dlg_carto_info.h"
#include "kvo/view/dialogs/chartinfo/dlg_tidal_stream.h"
#include "kvo/view/dialogs/search/dlg_best_matches.h"
#include "kvo/view/dialogs/search/dlg_port_services.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/tessel_doc.h"
#include "testing/gui_fixture.h"

namespace kvo::chartinfo::guitest {

using CF = CDlgCartoInfoForm;

// The demo's stations, where their harmonics records put them.
inline constexpr double kTideLat = 32.7808, kTideLon = -79.9236;
inline constexpr double kStreamLat = 32.7560, kStreamLon = -79.8703;

// What a raster panel paints: its picture as the window gets it.
inline wxImage ShownPicture(const RasterPanel& panel) {
    const kvo::raster::Raster& p = panel.Picture();
    return RasterBitmap(p, wxRect(0, 0, p.Width(), p.Height())).ConvertToImage();
}

inline int CountColour(const wxImage& image, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            n += kvo::raster::Rgb(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) ==
                 colour;
    return n;
}

using kvo::testing::CountColour;

inline void Click(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    ASSERT_NE(control, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(click);
}

inline void Choose(wxWindow* dialog, int id, const std::string& entry) {
    auto* list = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
    ASSERT_NE(list, nullptr) << id;
    const int at = list->FindString(entry);
    ASSERT_NE(at, wxNOT_FOUND) << entry;
    list->SetSelection(at);
    wxCommandEvent chosen(wxEVT_CHOICE, id);
    chosen.SetEventObject(list);
    chosen.SetInt(at);
    chosen.SetString(list->GetString(static_cast<unsigned>(at)));
    list->GetEventHandler()->ProcessEvent(chosen);
}

inline std::string TextOf(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().utf8_string();
    return w ? w->GetLabel().utf8_string() : "";
}

// The modal dialog on top, if any.
inline wxDialog* ModalDialog() {
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(top); dialog && dialog->IsModal()) return dialog;
    return nullptr;
}

// Plays the user: each step acts on the modal dialog of its turn once it is
// up. A step that leaves its dialog open past the next tick fails the test
// and the dialog is cancelled, so nothing hangs.
class User {
  public:
    using Step = std::function<void(wxDialog&)>;
    explicit User(std::vector<Step> steps) : m_Steps(std::move(steps)) {
        m_Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_Timer.Start(60);
    }
    ~User() { m_Timer.Stop(); }
    size_t Done() const { return m_Next; }

  private:
    void Tick() {
        wxDialog* dialog = ModalDialog();
        if (!dialog) {
            m_Acted = nullptr;
            return;
        }
        if (dialog == m_Acted) {
            if (++m_Waited < 20) return;
            ADD_FAILURE() << "the dialog \"" << dialog->GetTitle() << "\" stayed open";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        // A dialog just opened is given a few ticks to be drawn, as a
        // person would look before clicking.
        if (dialog != m_Seen) {
            m_Seen = dialog;
            m_Ticks = 0;
        }
        if (++m_Ticks < 4) return;
        if (m_Next >= m_Steps.size()) {
            ADD_FAILURE() << "an unexpected dialog: " << dialog->GetTitle();
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        m_Acted = dialog;
        m_Waited = 0;
        m_Steps[m_Next++](*dialog);
    }

    std::vector<Step> m_Steps;
    size_t m_Next = 0;
    wxDialog* m_Acted = nullptr;
    wxDialog* m_Seen = nullptr;
    int m_Waited = 0, m_Ticks = 0;
    wxTimer m_Timer;
};

class ChartInfoInTheProgram : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Times of the computer in UTC; the stations keep their own zone.
        setenv("TZ", "UTC0", 1);
        tzset();
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        // The tests' harmonics extract in the first chart folder comes first.
        std::filesystem::copy_file(
            kvo::testing::SourceDir() / "chartlib" / "testdata" / "charleston.tcd",
            DataRoot() / "DemoCharts" / "charleston.tcd",
            std::filesystem::copy_options::overwrite_existing);
        Answer("warning", kvo::view::kResultOk);
        Answer("message box", kvo::view::kResultOk);
        m_Start = KvoStartUp({Dir() / "program", 0});
        ASSERT_TRUE(m_Start.run) << "exit code " << m_Start.exit_code;
        m_View = m_Start.frame->GetActiveView();
        ASSERT_NE(m_View, nullptr);
        m_Start.frame->SetSize(1200, 900);
        Pump();
    }
    void TearDown() override {
        if (m_Start.frame) m_Start.frame->Close(true);
        Pump();
        m_Start.doc.reset();
        m_Start.lock.reset();
        GuiTest::TearDown();
    }

    // The chart centred on a place at a level, painted.
    void CentreOn(double lat, double lon, short level = 10) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        m_View->FullRedraw();
        m_View->Update();
        Pump();
    }
    // The view pixel of a place on the chart as drawn.
    wxPoint PixelOf(double lat, double lon) {
        int n, e, x, y;
        ovDegree2Merc(lat, lon, &n, &e);
        ovMerc2Screen(e, n, &x, &y);
        // The library counts y up from the view's bottom.
        return {x, m_View->GetClientSize().y - y};
    }
    void Mouse(wxEventType type, wxPoint at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(m_View);
        m_View->GetEventHandler()->ProcessEvent(event);
    }

    // What the window shows, once it has painted what it holds.
    static wxImage PaintedShot(wxWindow* window) {
        for (int i = 0; i < 10; ++i) {
            window->Refresh(false);
            window->Update();
            wxYield();
        }
        return ScreenShot(window);
    }

    KvoStart m_Start;
    CTesselView* m_View = nullptr;
};

}  // namespace kvo::chartinfo::guitest
