#pragma once
// The data root beyond what CUtils offers: the last root found, and the
// program path that tests put in place of the real one.

#include <string>

namespace kvo::util {

// The last data root GetDataRootPath found, without its trailing '/'; empty before.
std::string CachedDataRoot();

// Makes GetProgramFolder answer with the folder of `programFile` instead of
// the running program's own (tests); empty restores the real one.
void SetProgramPathForTests(const std::string& programFile);

}  // namespace kvo::util
