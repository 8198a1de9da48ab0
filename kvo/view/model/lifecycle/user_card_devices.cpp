#include "kvo/view/model/lifecycle/user_card_devices.h"

#include <cstdlib>
#include <filesystem>

#include "kvo/core/util/panel_messages.h"
#include "platform/cardsetup/card_setup.h"

void StartUserCardDevices(const std::string& data_root) {
    // cardstore reads the set-up itself; the demo set-up is named to it only
    // when the user has none, so that a fresh installation shows its cards.
    const std::filesystem::path demo = std::filesystem::path(data_root) / "Cards" / "cards.ini";
    std::error_code ec;
    if (kvo::cards::CardSetupFile().empty() && std::filesystem::exists(demo, ec))
        setenv(kvo::cards::kCardSetupVariable, demo.c_str(), 0);

    for (DeviceDescr*& d : g_UserCardDevices) d = nullptr;
    W32_Set_USER_DeviceType(USER_READER_USB);
    g_UserCardDevices[0] = W32_USER_GetDevicePtr(0);
    g_UserCardDevices[1] = W32_USER_GetDevicePtr(1);
    g_UserCardDevices[2] = W32_DISK_GetDevicePtr(0);
    FS_SetDeviceTable(g_UserCardDevices);
    // The card library reports its own errors to the user-card operations;
    // the start-up only leaves a trace of a card that did not mount.
    const FsResult r = FS_Init("B:");
    if (r != FS_OK) KvoTrace("StartUserCardDevices: user card B: gives %d", r);
}
