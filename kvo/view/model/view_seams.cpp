#include "kvo/view/model/view_seams.h"

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/targets/targets_startup.h"
#include "platform/profile/profile_store.h"

void SaveOrLoadWaypoints(ChartViewModel& view, bool save) {
    view.m_Waypoints.SaveOrLoadWaypoints(save);
}

void ShowAntiGroundingReport(const std::string&, const std::string&) {
    NotBuilt("the anti-grounding panel");
}

void DrawCursorInfo(ChartViewModel&, kvo::raster::DC&) {
    NotBuilt("the cursor information box");
}

void ManOverBoardButtonIcons(ChartViewModel&) {
    NotBuilt("the man-over-board button's icons");
}

void LoadFuelRateTable(const std::string&) {
    NotBuilt("the fuel-rate table");
}

void SetUpSpeechChannels() {
    g_TalkingPilot.SetUp(kvo::profile::AppProfile());
}
