#pragma once
// The one fixture of the GUI tests: the display `make test` provides
// (Xvfb), a chart library as freshly loaded, a profile, a runtime folder
// and a data root of the test's own (the data root a copy of the
// checkout's demo one, without its autoplay log: the own ship stays still
// unless a test asks for the demo voyage), and the modal answerer in the
// user's place. Every
// question is recorded; it is answered by what the test set for its
// dialog's name, and a question the test did not expect fails the test
// and is cancelled. Nothing waits for a person.

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kvo/view/dialogs/modal_answerer.h"
#include "platform/raster/raster.h"
#include "testing/test_support.h"

namespace kvo::testing {

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Questions to `dialog` (a dialog's form name, "message box", "folder")
    // get `result`, after `fill` has set the form's values.
    void Answer(const std::string& dialog, int result,
                std::function<void(DialogForm&)> fill = nullptr, bool shift = false);
    // Questions nobody planned for are answered with `result` instead of
    // failing the test.
    void AnswerUnexpected(int result) { m_Unexpected = result; }

    // The questions put so far (name, caption, text and icon; no form).
    const std::vector<kvo::view::ModalQuestion>& Questions() const { return m_Questions; }
    // Some question's text or caption holds `part`.
    bool Asked(const std::string& part) const;

    // The test's own folder, and the data root inside it (no trailing '/').
    const std::filesystem::path& Dir() const { return m_Dir.path(); }
    std::filesystem::path DataRoot() const { return m_Dir / "data"; }
    // Puts the demo voyage's log back into the data root, so that the
    // start-up replays it as `make run` does.
    void UseDemoVoyage() const;
    // Stops the chart view's real timers, so that no tick a busy machine
    // brings early or late adds a track point, moves a target or rewrites a
    // text between what the test does and what it reads. The test runs the
    // ticks it wants itself (view.OnTimer(id)). Right after the view started,
    // before any pump: a pump may run a tick that is due. (A template: the
    // dialogs' tests link the fixture without the view.)
    template <class ChartView>
    static void StopViewTimers(ChartView& view) {
        for (int id : ChartView::kTimerIds) view.KillTimer(id);
    }

    // Lets the toolkit handle what is pending, and runs what workers posted,
    // `rounds` times 10 ms.
    static void Pump(int rounds = 20);
    // Pumps until `done` holds or `ms` pass (a loaded machine paints late); gives done().
    static bool PumpUntil(const std::function<bool()>& done, int ms = 5000);
    // What the screen shows of the window's client area, read back from the display.
    static wxImage ScreenShot(wxWindow* window);
    // Keeps `picture` as the PNG file screenshots/<test suite>/<name> beside
    // the test program, for a person to look at after the run.
    static void SavePicture(const kvo::raster::Raster& picture, const std::string& name);
    static void SavePicture(const wxImage& picture, const std::string& name);
    // The first top-level window of the kind, or nullptr (a modal dialog
    // that asks the answerer is made, but never shown).
    template <class Window>
    static Window* FindTopLevel() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* found = dynamic_cast<Window*>(w)) return found;
        return nullptr;
    }

  private:
    struct Planned {
        int result;
        std::function<void(DialogForm&)> fill;
        bool shift;
    };
    TempDir m_Dir;
    std::map<std::string, Planned> m_Answers;
    std::vector<kvo::view::ModalQuestion> m_Questions;
    int m_Unexpected = 0;  // 0: an unexpected question fails the test
};

// The pixels of `picture` that are exactly `colour`.
inline int CountColour(const kvo::raster::Raster& picture, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) == colour;
    return n;
}

}  // namespace kvo::testing
