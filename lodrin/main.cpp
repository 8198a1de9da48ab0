// Entry point of Lodrin, the driver installer. With a command line it runs
// silently and never starts the window library, so it needs no display.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "lodrin/app/lodrin_app.h"
#include "lodrin/dialog/dlg_lodrin.h"

int main(int argc, char** argv) {
    lodrin::CLodrinApp app;
    int dialog_exit = 0;
    std::string refusal;
    const std::optional<std::string> command =
        lodrin::CommandTextFromArguments(std::vector<std::string>(argv + 1, argv + argc), &refusal);
    if (!refusal.empty()) std::fprintf(stderr, "%s\n", refusal.c_str());
    app.InitInstance(command, [&] { dialog_exit = lodrin::RunLodrinDialog(argc, argv); });
    return dialog_exit ? dialog_exit : app.ExitInstance();
}
