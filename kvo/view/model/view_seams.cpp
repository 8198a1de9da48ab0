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

void SetUpSpeechChannels() {
    g_TalkingPilot.SetUp(kvo::profile::AppProfile());
}
