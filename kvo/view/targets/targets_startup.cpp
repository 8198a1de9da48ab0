#include "kvo/view/targets/targets_startup.h"

#include "kvo/hub/hub_list_files.h"
#include "kvo/view/dialogs/targets/radar_form.h"

TargetListsRead StartTargetServices(kvoNMEA& hub, CRadar& radar) {
    TargetListsRead read;
    read.wan_entries = hub.WANList_ReadFile();
    read.friends = hub.FriendsList_ReadFile();
    hub.OpenAisDataLog();
    hub.m_pRemovedTargetLog = &radar;
    // The hub outlives every object of the view: its end-of-run writer
    // must too, so it is never destroyed.
    static HubListFiles* const files = new HubListFiles("", "");
    files->SetPaths(WanListPath(), FriendsListPath());
    files->TakeReadResults(read.wan_entries, read.friends);
    hub.m_pShutdown = files;
    return read;
}
