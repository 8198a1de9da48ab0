#include <wx/app.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "linkscout/dialog/dlg_linkscout.h"
#include "platform/uiqueue/ui_queue.h"

namespace linkscout {

int RunLinkscoutDialog(int argc, char** argv) {
    wxApp::SetInstance(new wxApp());
    // The arguments are Linkscout's own; the toolkit would refuse "auto".
    int toolkit_argc = 1;
    if (!wxEntryStart(toolkit_argc, argv)) {
        std::fprintf(stderr, "Linkscout: cannot open a window (no display?)\n");
        return 1;
    }
    wxTheApp->SetAppName("Linkscout");
    wxTheApp->CallOnInit();
    // The port test's worker wakes the event loop; idle time runs what it posted.
    kvo::uiqueue::SetWakeHook([] { wxWakeUpIdle(); });
    wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
        kvo::uiqueue::DrainUiQueue();
        e.Skip();
    });
    {
        LinkscoutSetup setup;
        // The first plain argument, compared exactly.
        setup.auto_mode = argc > 1 && std::string(argv[1]) == "auto";
        setup.program_folder =
            std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().utf8_string())
                .parent_path()
                .string();
        // A machine of a test's making: dev/ and sys/ below it.
        if (const char* root = std::getenv("KVO_SERIAL_ROOT"); root && *root) {
            setup.roots.dev = std::filesystem::path(root) / "dev";
            setup.roots.sys = std::filesystem::path(root) / "sys";
        }
        CLinkscoutDlg dialog(nullptr, setup);
        dialog.RunModal();
    }
    kvo::uiqueue::SetWakeHook(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

}  // namespace linkscout
