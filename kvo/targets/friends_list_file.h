#pragma once
// The friends list file "LogFiles\\!FRIENDS_list.txt": one CAisFriend a
// line, "%i~%s~%i~%i~%i~\n" (MMSI, nick name or remembered ship name,
// colour 0x00BBGGRR as a decimal number, hide flag, remembered flag).

#include <memory>
#include <string>
#include <vector>

#include "kvo/targets/ais_friend.h"

using FriendsList = std::vector<std::unique_ptr<CAisFriend>>;

// Appends the records of the file to `list`. A missing file leaves the list
// as it is and gives 0; a line that is exactly "~" or holds fewer than four
// "~" is skipped, and numbers that do not parse read 0. The number of
// records read; -1 when the file is there but cannot be read.
int ReadFriendsListFile(const std::string& path, FriendsList& list);

// The file's text for the records, in list order.
std::string FriendsListText(const FriendsList& list);
// Replaces the file with one line per record. False when it could not be
// written (the old file is then left as it was).
bool WriteFriendsListFile(const std::string& path, const FriendsList& list);

// A nick name as the friends dialog takes it: "~" and line breaks would
// split the record in the file, so they are refused (left out).
std::string NickNameFromEntry(const std::string& typed);
bool IsRefusedNickNameChar(char c);
