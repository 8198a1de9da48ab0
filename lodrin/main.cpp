// Entry point of Lodrin, the driver installer.
#include <string>
#include <vector>

#include "kvo/core/util/panel_messages.h"
#include "lodrin/app/lodrin_app.h"

namespace {

// The dialog comes with its window; until then the program says so and ends.
void DialogNotBuilt() {
    NotBuilt(
        "Lodrin's dialog window; run Lodrin with a command line instead: "
        "<INF file> <0 install, 1 force install, 2 uninstall>");
}

}  // namespace

int main(int argc, char** argv) {
    lodrin::CLodrinApp app;
    app.InitInstance(
        lodrin::CommandTextFromArguments(std::vector<std::string>(argv + 1, argv + argc)),
        DialogNotBuilt);
    return app.ExitInstance();
}
