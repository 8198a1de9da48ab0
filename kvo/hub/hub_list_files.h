#pragma once
// The hub's end as the program has it, once its network threads have ended:
// the WAN and friends lists written below the data root
// ("LogFiles\\!WAN_list.txt", "LogFiles\\!FRIENDS_list.txt"); an empty
// list that had no file leaves none, and a file that was there but could
// not be read at the start is left as it is. The chart view's start-up installs it
// (StartTargetServices); tests build hubs without it, which write nothing.

#include <string>

#include "kvo/hub/hub.h"

class HubListFiles : public HubShutdownLink {
  public:
    // The files' full paths are taken here, at the start: when the hub
    // ends, after main() has returned, the data root's own objects are gone.
    HubListFiles(std::string wanListPath, std::string friendsListPath);
    void SetPaths(std::string wanListPath, std::string friendsListPath);
    // The lists as they were read at the start (below 0: the file is there
    // but could not be read, so this run's list is not what it holds and
    // must not replace it). Each unread file is said once in the Messages
    // panel.
    void TakeReadResults(int wan_entries, int friends);

    // Every entry leaves its connection id behind (no thread serves it any
    // more); then the file is replaced.
    void WriteWanList(const std::vector<std::unique_ptr<CWanTarget>>& list) override;
    void WriteFriendsList(const std::vector<std::unique_ptr<CAisFriend>>& list) override;

  private:
    std::string m_WanListPath;
    std::string m_FriendsListPath;
    bool m_KeepWanFile = false;
    bool m_KeepFriendsFile = false;
};

// The list files' full paths below the data root.
std::string WanListPath();
std::string FriendsListPath();
std::string AisDataLogPath();
