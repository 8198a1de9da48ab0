#pragma once
// The main window as the GUI tests start it: a new document, the frame with
// its chart view started on the test's data root, then shown.
#include <wx/gdicmn.h>

#include <filesystem>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"

namespace kvo::testing {

// `frame` is set as soon as it exists, so a test closes it even when the
// view did not start (false). `client`: the chart's client area; by default
// the frame keeps its own size.
inline bool StartMainFrame(CTesselDoc& doc, const std::filesystem::path& root, CMainFrame*& frame,
                           wxSize client = wxDefaultSize) {
    doc.OnNewDocument();
    frame = new CMainFrame(&doc);
    if (client != wxDefaultSize) frame->SetClientSize(client);
    if (!frame->GetActiveView()->OnInitialUpdate(root.string() + "/")) return false;
    frame->Show();
    return true;
}

}  // namespace kvo::testing
