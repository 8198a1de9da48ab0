// The lists the hub keeps between runs (network connections, friends and
// remembered AIS names), the look-ups on them, and the AIS data log.

#include "kvo/hub/hub_list_files.h"

#include <utility>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/friends_list_file.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_list_file.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAISLogFileNotAvailable = 37056,
    kAISLogPathNotFound = 37055,
    kNoName = 36125,
};

}  // namespace

std::string WanListPath() {
    return CUtils::DataRootFile("LogFiles/!WAN_list.txt");
}

std::string FriendsListPath() {
    return CUtils::DataRootFile("LogFiles/!FRIENDS_list.txt");
}

std::string AisDataLogPath() {
    return CUtils::DataRootFile("logfiles/!AIS_DATA.txt");
}

// Gives the reader's count of entries, or 0 without a path. A result below 0 is passed on
// unchanged, since TakeReadResults takes it to mean that the file must not be replaced.
int kvoNMEA::WANList_ReadFile() {
    const std::string path = WanListPath();
    if (path.empty()) return 0;
    return ReadWanListFile(path, m_WanList);
}

int kvoNMEA::FriendsList_ReadFile() {
    const std::string path = FriendsListPath();
    if (path.empty()) return 0;
    return ReadFriendsListFile(path, m_FriendsList);
}

void kvoNMEA::OpenAisDataLog() {
    const std::string path = AisDataLogPath();
    if (path.empty()) return;
    // A hub without a clock hook takes the system time; a test sets the hook to fix the time
    // handed to the log.
    const int64_t now = m_pWallClock ? m_pWallClock() : SystemUtcSeconds();
    // A missing folder is the one result told to the user; after the others this method ends
    // silently.
    if (m_AisLog.Open(path, LocalCtimeText(now)) == AisDataLog::OpenResult::kFolderMissing) {
        AskUser(ResString(kAISLogPathNotFound) + ":\n" + path, ResString(kAISLogFileNotAvailable));
    }
}

// Gives the number of targets looked at, not of those marked: three targets with one friend among
// them give 3. A target without a friend record keeps the marks it has.
int kvoNMEA::ApplyFriendsToTargets() {
    int examined = 0;
    for (const auto& target : m_TargetList) {
        if (!target) continue;
        ++examined;
        // The 0 leaves remembered names out, so a record that merely stores an AIS name marks
        // nothing.
        const int at = FindFriend(target->m_Mmsi, 0);
        if (at < 0) continue;
        const CAisFriend& f = *m_FriendsList[static_cast<size_t>(at)];
        target->m_IsFriend = 1;
        target->m_FriendName = f.m_Name;
        target->m_FriendColour = f.m_Colour;
        target->m_Visible = f.m_Hide == 0 ? 1 : 0;
    }
    return examined;
}

CWanTarget* kvoNMEA::FindWanEntry(uint32_t connectionId) const {
    const int at = FindWanEntryIndex(connectionId);
    return at < 0 ? nullptr : m_WanList[static_cast<size_t>(at)].get();
}

// Null slots are passed over but still counted, so the index is the position in m_WanList and
// holds until the list changes.
int kvoNMEA::FindWanEntryIndex(uint32_t connectionId) const {
    for (size_t i = 0; i < m_WanList.size(); ++i)
        if (m_WanList[i] && m_WanList[i]->m_ConnectionId == connectionId)
            return static_cast<int>(i);
    return -1;
}

// The first entry with both flags set and a nonzero connection id gives the name, the same three
// conditions as in HasActiveWanEntry.
std::string kvoNMEA::ActiveWanEntryName() const {
    for (const auto& wan : m_WanList)
        if (wan && wan->m_OwnShip && wan->m_Connect && wan->m_ConnectionId) return wan->m_Name;
    return "{" + ResString(kNoName) + "}";
}

HubListFiles::HubListFiles(std::string wanListPath, std::string friendsListPath)
    : m_WanListPath(std::move(wanListPath)), m_FriendsListPath(std::move(friendsListPath)) {}

void HubListFiles::SetPaths(std::string wanListPath, std::string friendsListPath) {
    m_WanListPath = std::move(wanListPath);
    m_FriendsListPath = std::move(friendsListPath);
    // The marks belong to the files read before, so new paths drop them. TakeReadResults has to
    // come after this call, or its marks are lost.
    m_KeepWanFile = m_KeepFriendsFile = false;
}

namespace {
void SayKept(const std::string& path) {
    PostMessagesPanel(path + " could not be read: it is kept as it is and not saved by this run", 0,
                      0x000000FF, false);
}
}  // namespace

void HubListFiles::TakeReadResults(int wan_entries, int friends) {
    m_KeepWanFile = wan_entries < 0;
    m_KeepFriendsFile = friends < 0;
    if (m_KeepWanFile) SayKept(m_WanListPath);
    if (m_KeepFriendsFile) SayKept(m_FriendsListPath);
}

namespace {
// An empty list is written only over a file that holds entries to remove.
bool Worth(const std::string& path, bool empty) {
    // With entries, a path is enough. Without entries the file must exist: an emptied list then
    // empties its old file, while a list that never had one creates none.
    return !path.empty() && (!empty || CUtils::FileExists(path));
}
}  // namespace

void HubListFiles::WriteWanList(const std::vector<std::unique_ptr<CWanTarget>>& list) {
    // Comes before the early return, so the ids are cleared even when the file is kept. The list
    // is const, but the entries it points to are not.
    for (const auto& entry : list)
        if (entry) entry->m_ConnectionId = 0;
    if (m_KeepWanFile) return;
    if (Worth(m_WanListPath, list.empty()) && !WriteWanListFile(m_WanListPath, list))
        KvoTrace("HubListFiles::WriteWanList: %s could not be written", m_WanListPath.c_str());
}

void HubListFiles::WriteFriendsList(const std::vector<std::unique_ptr<CAisFriend>>& list) {
    if (m_KeepFriendsFile) return;
    if (Worth(m_FriendsListPath, list.empty()) && !WriteFriendsListFile(m_FriendsListPath, list))
        KvoTrace("HubListFiles::WriteFriendsList: %s could not be written",
                 m_FriendsListPath.c_str());
}
