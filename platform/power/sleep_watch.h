#pragma once
// The machine going to sleep and waking up, as the desktop announces it, so
// that the main frame can close the serial ports before and re-open them
// after. Where the machine offers no such signal the watch does not start;
// the ports' keep-alive then finds the lost ports after a resume.

#include <functional>

namespace kvo::power {

using SleepHandler = std::function<void()>;

class SleepWatch {
  public:
    virtual ~SleepWatch() = default;
    // Starts watching. `before_sleep` and `after_resume` run on the UI
    // thread (through the UI queue). False when there is nothing to watch.
    virtual bool Start(SleepHandler before_sleep, SleepHandler after_resume) = 0;
    // Stops; a handler already on its way is dropped.
    virtual void Stop() = 0;
};

// logind's PrepareForSleep signal on the system bus. While it watches it
// holds a "delay" inhibitor lock, so the machine waits (a few seconds at
// most) until before_sleep has run on the UI thread; the lock is released
// then and taken again after the resume. Signals from any other sender than
// logind itself are ignored.
class LogindSleepWatch : public SleepWatch {
  public:
    LogindSleepWatch();
    ~LogindSleepWatch() override;
    LogindSleepWatch(const LogindSleepWatch&) = delete;
    LogindSleepWatch& operator=(const LogindSleepWatch&) = delete;

    bool Start(SleepHandler before_sleep, SleepHandler after_resume) override;
    void Stop() override;

  private:
    struct Watch;
    Watch* m_Watch;
};

// The test double: says whether a watch is available and lets the test
// play the machine's sleep and resume.
class RecordingSleepWatch : public SleepWatch {
  public:
    bool Start(SleepHandler before_sleep, SleepHandler after_resume) override;
    void Stop() override;
    // Posts the handlers as the real watch does; nothing while not started.
    void Sleep();
    void Resume();

    bool available = true;
    int starts = 0;
    int stops = 0;

  private:
    SleepHandler m_Before;
    SleepHandler m_After;
};

}  // namespace kvo::power
