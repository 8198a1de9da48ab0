// Entry point of Linkscout, the serial-port configurator KVO starts from
// "Setup COM PORTS" (with "auto").
#include "linkscout/dialog/dlg_linkscout.h"

int main(int argc, char** argv) {
    return linkscout::RunLinkscoutDialog(argc, argv);
}
