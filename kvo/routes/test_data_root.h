#pragma once
// Test helper: a data root of its own (with "LogFiles", "Waypoints" and
// "Routes") that the program takes as its own for the test's lifetime, and
// the clock held at noon UTC on 5 March 2026.

#include <filesystem>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"
#include "testing/test_support.h"

namespace kvo::routes::testing {

inline constexpr int64_t kFifthOfMarch = 1772712000;  // 2026-03-05 12:00:00 UTC

class TempDataRoot {
  public:
    TempDataRoot() {
        for (const char* f : {"LogFiles", "Waypoints", "Routes"})
            std::filesystem::create_directories(m_Dir.path() / f);
        kvo::util::SetProgramPathForTests((m_Dir.path() / "KVO").string());
        CUtils::GetDataRootPath();
        SetUtcNowSource([] { return kFifthOfMarch; });
    }
    ~TempDataRoot() {
        SetUtcNowSource(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    std::filesystem::path Path(const std::string& relative = "") const {
        return relative.empty() ? m_Dir.path() : m_Dir.path() / relative;
    }

  private:
    kvo::testing::TempDir m_Dir;
};

}  // namespace kvo::routes::testing
