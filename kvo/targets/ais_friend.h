#pragma once
// One record of the friends list: a vessel the user names (a friend, drawn
// in its colour or hidden), or a ship name the AIS intake remembered. The
// ship-state hub owns every record in its m_FriendsList and keeps them in
// "LogFiles\\!FRIENDS_list.txt" between runs.

#include <cstdint>
#include <string>

#include "kvo/targets/targets.h"

class CAisFriend {
  public:
    CAisFriend() = default;
    virtual ~CAisFriend() = default;
    CAisFriend(const CAisFriend&) = delete;
    CAisFriend& operator=(const CAisFriend&) = delete;

    int32_t m_Mmsi = 0;
    std::string m_Name;  // the friend's nick name, or the remembered ship name
    uint32_t m_Colour = TargetRgb(234, 234, 0);
    int32_t m_Hide = 1;  // non-zero: the friend's target is not drawn
    // Non-zero: only a ship name remembered from AIS, no friend.
    int32_t m_Remembered = 0;
};
