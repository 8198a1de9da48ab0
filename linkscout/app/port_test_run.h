#pragma once
// "Test for Data": every listed port probed in turn on a worker thread, so
// the dialog keeps answering and its button or Esc can stop the run. The
// worker hands every log line and row result to the UI thread
// (platform/uiqueue); the form applies them there.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "linkscout/app/linkscout_dlg_form.h"
#include "linkscout/app/port_probe.h"

namespace linkscout {

// What one row's test gave; applied to the row of that index.
struct RowResult {
    size_t index = 0;
    bool tick_skip = false;  // the user chose not to test it again
    bool nmea = false;
    std::string baud;
    std::string identified;
};

struct TestRunHooks {
    // UI thread.
    std::function<void(const std::string&)> log;
    std::function<void(const RowResult&)> row;
    std::function<void(int nmea_rows, bool aborted)> finished;
    // Worker thread: a test of this port never finished last time; true
    // when the user would rather skip it. Empty: it is tested again.
    std::function<bool(int com)> skip_unfinished;
    std::function<void()> beep;
    // A fresh port object for each test (the real port, or a test's double).
    std::function<std::unique_ptr<kvo::serial::SerialLine>()> make_port;
    ProbeClock clock = ProbeClock::Real();
};

class PortTestRun {
  public:
    PortTestRun(kvo::profile::ProfileStore& store, TestRunHooks hooks);
    // Stops a run still going and waits for its worker.
    ~PortTestRun();
    PortTestRun(const PortTestRun&) = delete;
    PortTestRun& operator=(const PortTestRun&) = delete;

    // Tests a copy of `rows`; false while a run is going.
    bool Start(const std::vector<PortRow>& rows);
    bool Running() const { return m_Running; }
    // Asks the run to end at the next rate; the finish comes as usual.
    void Stop() { m_Stop = true; }

  private:
    void Run(std::vector<PortRow> rows);

    kvo::profile::ProfileStore& m_Store;
    TestRunHooks m_Hooks;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Running{false};
    // Lets posted results find out that the run's owner is gone.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    std::thread m_Worker;
};

// The result applied to the form's row.
void ApplyRowResult(LinkscoutDlgForm& form, const RowResult& result);

}  // namespace linkscout
