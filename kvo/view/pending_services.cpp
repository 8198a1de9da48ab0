/*
 * Each function writes a trace line naming a service that is not built and does nothing else, so
 * callers can keep their normal order of calls. SayOnce passes the message itself to OncePerRun,
 * so the wording is what tells one service from another.
 */
#include "kvo/view/pending_services.h"

#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/util/panel_messages.h"

namespace kvo::view::pending {

namespace {

// One line per service and run: a timer calling it every second must not
// bury the log.
void SayOnce(const char* what) {
    if (OncePerRun(what)) KvoTrace("NOT BUILT: %s", what);
}

}  // namespace

void ShowMessagesPanel() {
    SayOnce("View Panels; the Messages panel cannot be shown");
}

void ViewStartUpSequence() {
    SayOnce(
        "view start-up sequence (panels, waypoints, modeless forms, serial ports, WAN and friends "
        "lists, "
        "AIS and NMEA logs, view timers, GLB00001.DLL check, !autoplay.rte)");
}

void DatumOffsetAndLastTrack() {
    SayOnce("chart datum offset (ApplyDatumOffset) and the last past track");
}

void ScaleControllerSwitches(int first, int second) {
    // Both switches are ignored; the casts only mark them as unused on purpose.
    SayOnce("chart scale controller (its switches, level changes and light animation)");
    (void)first;
    (void)second;
}

void DestinationUpNeedsRoutes() {
    SayOnce(
        "destination-up chart rotation (GetDestinationScreenPoint); the rotation is left as it is");
}

}  // namespace kvo::view::pending
