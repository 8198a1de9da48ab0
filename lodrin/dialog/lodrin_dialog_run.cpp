/*
 * Starts wxWidgets by hand, runs the one dialog modally and shuts the library down again.
 */
#include <wx/app.h>
#include <wx/init.h>
#include <wx/stdpaths.h>

#include <cstdio>

#include "lodrin/dialog/dlg_lodrin.h"

namespace lodrin {

int RunLodrinDialog(int argc, char** argv) {
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "Lodrin: cannot open a window (no display?)\n");
        return 1;
    }
    wxTheApp->SetAppName("Lodrin");
    wxTheApp->CallOnInit();
    {
        // The inner block destroys the dialog while the library is still up, before OnExit and
        // wxEntryCleanup.
        CLodrinDlg dialog(nullptr, wxStandardPaths::Get().GetExecutablePath().utf8_string());
        dialog.RunModal();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

}  // namespace lodrin
