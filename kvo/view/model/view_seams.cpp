#include "kvo/view/model/view_seams.h"

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/targets/targets_startup.h"

void SaveOrLoadWaypoints(ChartViewModel& view, bool save) {
    view.m_Waypoints.SaveOrLoadWaypoints(save);
}

void DrawStartLine(ChartViewModel&, kvo::raster::DC&) {
    NotBuilt("the race start line");
}

void SetUpSpeechChannels() {
    NotBuilt("the Talking Pilot's speech channels");
}
