#pragma once
// The application's start-up, in the order the program has always had:
// single instance, data root, document with frame and chart view, the
// view's first update (the chart library at once, the rest of its start-up
// run by the event loop once the window is shown), a short pause that lasts
// at least until that start-up is done, the window live meanwhile, the
// warning dialog, and the maximised main window. CTesselApp runs it; GUI tests run the same
// with a modal answerer (kvo/view/dialogs/modal_answerer.h) in place of the user.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/instance/instance_lock.h"

class CMainFrame;
class CTesselDoc;

// The exit code when no data root can be found (the data-root search asks
// for it; the shell sees it modulo 256, 155).
inline constexpr int kNoDataRootExitCode = 667;
// The exit code when the chart library does not start.
inline constexpr int kChartLibraryExitCode = 1;
// The data root's starter profile: a user without a profile of their own
// starts with its values.
inline constexpr char kFirstStartProfile[] = "kvo-first-start.ini";

struct KvoStartOptions {
    // Where "warning.txt" lives; empty: the program's own folder.
    std::filesystem::path program_folder;
    // The pause before the warning dialog, milliseconds (the event loop runs
    // meanwhile).
    int pause_ms = 500;
};

struct KvoStart {
    bool run = false;  // false: the program ends with exit_code
    int exit_code = 0;
    CMainFrame* frame = nullptr;  // shown; destroyed by the framework (nullptr when !run)
    std::unique_ptr<CTesselDoc> doc;
    std::unique_ptr<kvo::instance::InstanceLock> lock;  // held while the program runs
};

// `files` (named on the command line) are opened once the window is up, as
// files dropped on the chart are.
KvoStart KvoStartUp(const KvoStartOptions& options, const std::vector<std::string>& files = {});

class WxUserPrompt;
// The prompt the start-up installs for the core; its quit request names the
// exit code when the core ends the program later.
WxUserPrompt& AppUserPrompt();
