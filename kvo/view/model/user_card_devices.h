#pragma once
// The user-card devices of the running program: cardstore's device table
// and the card in the right-hand slot mounted, at chart-library start-up.

#include <string>

#include "cardstore/cardstore.h"

// The program-wide table: user-card slots 0 and 1, floppy A:, two empty entries.
extern DeviceDescr* g_UserCardDevices[5];

// Installs the table and mounts "B:". Without a card set-up of the user's
// own, the demo cards of the data root (ending in '/') are used.
void StartUserCardDevices(const std::string& data_root);
