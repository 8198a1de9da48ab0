// main() of the GUI test programs: wxWidgets is started once, the tests then
// create windows, drive them and pump events with wxYield. As in the
// program, what worker threads post runs when the event loop goes idle. A
// failed toolkit assertion fails the test instead of opening a dialog that
// would wait for a person.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/uiqueue/ui_queue.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wxWidgets assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wxWidgets (no display?)\n");
        return 1;
    }
    wxSetAssertHandler(&FailOnAssert);
    wxTheApp->CallOnInit();
    kvo::uiqueue::SetWakeHook([] { wxWakeUpIdle(); });
    wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
        kvo::uiqueue::DrainUiQueue();
        e.Skip();
    });
    int result = RUN_ALL_TESTS();
    kvo::uiqueue::SetWakeHook(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
