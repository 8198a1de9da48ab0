#include "kvo/view/frame/kvo_startup.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <chrono>
#include <filesystem>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/dlg_window_colours.h"
#include "kvo/view/dialogs/warning/dlg_warning.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/model/view_drop.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAppPathNotFound = 35732,
    kKvoShortName = 57344,
};

// Message boxes carry the application's title, as the framework gives them.
std::string AppCaption() {
    return ResString(kKvoShortName);
}

KvoStart Ends(KvoStart start, int exit_code) {
    if (start.frame) start.frame->Destroy();
    start.frame = nullptr;
    start.run = false;
    start.exit_code = exit_code;
    // The program is ending: it is no longer the running copy.
    start.lock.reset();
    return start;
}

// Runs the event loop, the main window live, until the view's start-up is
// done and `pause_ms` have passed since the window was shown: the warning
// comes after both. False when the main window went meanwhile.
bool RunUntilStartedUp(CTesselView& started, int pause_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pause_ms);
    wxWeakRef<CTesselView> view(&started);
    auto ready = [&] {
        return !view || (view->StartupDone() && std::chrono::steady_clock::now() >= until);
    };
    if (!ready()) {
        wxGUIEventLoop loop;
        wxTimer check;
        check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!ready()) return;
            check.Stop();
            loop.Exit();
        });
        check.Start(10);
        loop.Run();
    }
    return view;
}

}  // namespace

WxUserPrompt& AppUserPrompt() {
    static WxUserPrompt prompt;
    return prompt;
}

KvoStart KvoStartUp(const KvoStartOptions& options, const std::vector<std::string>& files) {
    KvoStart start;
    // The core's questions (the data-root choice first) go through the windows from here on.
    SetUserPrompt(&AppUserPrompt());
    // Window colours the program applies reach its own windows only.
    SetWindowColours(&AppWindowColours());

    // Single instance. A runtime folder we cannot use must not keep a sailor
    // from the chart: the program then runs unguarded and says so.
    start.lock = std::make_unique<kvo::instance::InstanceLock>("_KVO_ROCKS_");
    switch (start.lock->TryAcquire()) {
        case kvo::instance::LockResult::kAcquired:
            break;
        case kvo::instance::LockResult::kAlreadyHeld:
            kvo::view::MessageBox(nullptr, "KVO is already running.\nHint: [Shift]+OK to ignore.",
                                  AppCaption());
            if (!kvo::view::ShiftOrCtrlHeld()) return Ends(std::move(start), 0);
            break;
        case kvo::instance::LockResult::kUnavailable:
            KvoTrace("CTesselApp: single-instance guard unavailable (%s); starting without it",
                     start.lock->error().c_str());
            break;
    }

    std::string data_root = CUtils::GetDataRootPath();
    if (data_root.empty()) {
        kvo::view::MessageBox(nullptr, ResString(kAppPathNotFound), AppCaption(),
                              kvo::view::MessageButtons::kOk, kvo::view::MessageIcon::kError);
        return Ends(std::move(start),
                    AppUserPrompt().requested_exit().value_or(kNoDataRootExitCode));
    }

    // A first start opens where the demo voyage sails, at harbour scale,
    // rather than on the whole world under its labels.
    kvo::profile::AppProfile().SeedFrom(std::filesystem::path(data_root) / kFirstStartProfile);

    start.doc = std::make_unique<CTesselDoc>();
    start.frame = new CMainFrame(start.doc.get());
    if (!start.frame->created()) {
        kvo::view::MessageBox(nullptr, "The main window could not be created.", AppCaption(),
                              kvo::view::MessageButtons::kOk, kvo::view::MessageIcon::kError);
        return Ends(std::move(start), 1);
    }
    start.doc->OnNewDocument();
    if (!start.frame->GetActiveView()->OnInitialUpdate(data_root))
        return Ends(std::move(start), kChartLibraryExitCode);
    start.frame->Show();

    // There is no socket layer to start on this platform. The pause before
    // the warning lets the start-up's remaining steps run, the window live.
    if (!RunUntilStartedUp(*start.frame->GetActiveView(), options.pause_ms)) {
        start.frame = nullptr;  // closed by the user, gone with its view
        return Ends(std::move(start), 0);
    }

    std::filesystem::path program_folder = options.program_folder.empty()
                                               ? std::filesystem::path(CUtils::GetProgramFolder())
                                               : options.program_folder;
    CDlgWarning warning(nullptr, program_folder);
    switch (warning.DoModal()) {
        case CDlgWarning::kAccepted:
            break;
        case CDlgWarning::kDeclined:
            return Ends(std::move(start), 0);
        case CDlgWarning::kQuit:
            return Ends(std::move(start), warning.exit_code());
    }

    if (kvo::profile::AppProfile().GetInt("Settings\\Windows", "pos_minmax", 0) != 0)
        start.frame->Maximize(true);
    start.run = true;
    if (!files.empty()) {
        DroppedData named;
        named.has_files = true;
        named.files = files;
        DropOnChart(*start.frame->GetActiveView(), named);
    }
    return start;
}
