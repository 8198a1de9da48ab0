#pragma once
// The navigational status texts by their AIS code: what a target's status
// reads as, and the list the own ship's transponder data is picked from.

#include <array>

inline constexpr std::array<const char*, 16> kNavStatusTexts = {"Motoring",
                                                                "Anchored",
                                                                "Not under command",
                                                                "Restricted Manoeuvrability",
                                                                "Constrained by draught",
                                                                "Moored",
                                                                "Aground",
                                                                "Fishing",
                                                                "Sailing",
                                                                "High Speed Craft",
                                                                "Wing In Ground",
                                                                "Reserved",
                                                                "Reserved",
                                                                "Reserved",
                                                                "Reserved",
                                                                "Default (not defined)"};
// Codes 0 to 10 name a status of their own, 11 to 14 are reserved and 15
// is the undefined status.
inline constexpr int kFirstReservedNavStatus = 11;
inline constexpr int kUndefinedNavStatus = 15;
