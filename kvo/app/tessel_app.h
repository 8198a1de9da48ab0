#pragma once
// The application object: sets up the framework, refuses a second running
// copy, finds the data root, opens the main frame with its chart view and
// shows the warning (kvo_startup.h).

#include <wx/app.h>

#include <optional>

#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/model/tessel_doc.h"

class CTesselApp : public wxApp {
  public:
    bool OnInit() override;
    int OnExit() override;

    // The exit code start-up asked for when it ended the program.
    static std::optional<int> RequestedExitCode();

  private:
    KvoStart m_Start;
};
