#pragma once
// The WAN list file "LogFiles\\!WAN_list.txt": one CWanTarget a line,
// "%s~%s~%i~%i~%i~%f~%f~%f~%f~%i~\n" (display name, host, port, own-ship
// flag, connect flag, latitude, longitude, SOG, COG, time-out in seconds).
// The connection id is never stored: every entry read starts with 0.

#include <memory>
#include <string>
#include <vector>

#include "kvo/targets/wan_target.h"

using WanList = std::vector<std::unique_ptr<CWanTarget>>;

// Appends the entries of the file to `list`: 0 and the list unchanged when
// there is no file, -1 when it exists but cannot be read. An empty line, or
// one that lacks any of the nine separators before the time-out, is
// skipped. The number of entries read.
int ReadWanListFile(const std::string& path, WanList& list);

std::string WanListText(const WanList& list);
// Replaces the file with one line per entry; false when it could not be
// written.
bool WriteWanListFile(const std::string& path, const WanList& list);
