#pragma once
// The common end of FS_OpenR and the descriptor opens. Internal.

#include <cstdint>

#include "cardstore/cardstore.h"

namespace cardstore {

// With the entry found (`found` FS_OK, the file's cursor on it), checks the
// chain when asked and enters the first block; frees the handle on failure.
int16_t OpenFound(int handle, OpenFile* f, FsResult found, bool checkChain);

}  // namespace cardstore
