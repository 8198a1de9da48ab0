#pragma once
// The user-card devices of the running program: cardstore's device table
// and the card in the right-hand slot mounted, a step of the start-up
// queue once the chart library is open.

#include <string>

#include "cardstore/cardstore.h"
// The program-wide table g_UserCardDevices: user-card slots 0 and 1, floppy
// A:, two empty entries. Each user-card operation installs it again when it
// ends.
#include "kvo/usercard/user_card_io.h"

// Installs the table and mounts "B:". Without a card set-up of the user's
// own, the demo cards of the data root (ending in '/') are used.
void StartUserCardDevices(const std::string& data_root);
