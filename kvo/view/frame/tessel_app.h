#pragma once
// The application object: sets up the framework and opens the main frame.

#include <wx/app.h>

class CTesselApp : public wxApp {
public:
    bool OnInit() override;
};
