// The depth alarm checks are built with the alarm sounds. Until they are,
// every depth is stored unchecked and the user is told once.
// This file goes when the depth alarm checks land.

#include "kvo/core/nmea/hub.h"
#include "kvo/core/util/panel_messages.h"

float kvoNMEA::CheckDepthAlarms(float depth, int) {
    static bool told = false;
    if (!told) {
        told = true;
        PostMessagesPanel("Depth alarms are not built yet: depths are not checked.\n", 9, 0x0000FF,
                          true);
    }
    return depth;
}
