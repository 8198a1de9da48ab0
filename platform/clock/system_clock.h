#pragma once
// Setting the computer's clock. The real back-end calls clock_settime, which
// needs the CAP_SYS_TIME capability (root, or a time service's rights); an
// ordinary user's request is refused and reported as such.

#include <cstdint>
#include <string>
#include <vector>

namespace kvo::clock {

class SystemClock {
  public:
    virtual ~SystemClock() = default;
    // Sets the clock to `utcSeconds` since 1970; false (with a reason) when refused.
    virtual bool SetUtc(int64_t utcSeconds, std::string* reason) = 0;
};

class RealSystemClock : public SystemClock {
  public:
    bool SetUtc(int64_t utcSeconds, std::string* reason) override;
};

// Records the requests and answers with `result`.
class RecordingSystemClock : public SystemClock {
  public:
    bool SetUtc(int64_t utcSeconds, std::string* reason) override {
        requests.push_back(utcSeconds);
        if (!result && reason) *reason = "refused by the test";
        return result;
    }
    std::vector<int64_t> requests;
    bool result = true;
};

// The clock the program sets (RealSystemClock unless replaced); nullptr restores it.
SystemClock& Clock();
void SetClock(SystemClock* clock);

}  // namespace kvo::clock
