// Entry point of KVO.
#include <wx/app.h>

#include "kvo/app/tessel_app.h"

wxIMPLEMENT_APP_NO_MAIN(CTesselApp);

int main(int argc, char** argv) {
    int result = wxEntry(argc, argv);
    // A start-up that ended the program names its own exit code.
    return CTesselApp::RequestedExitCode().value_or(result);
}
