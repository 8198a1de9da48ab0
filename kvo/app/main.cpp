// Entry point of KVO.
#include <wx/app.h>

#include "kvo/view/frame/tessel_app.h"

wxIMPLEMENT_APP(CTesselApp);
