#pragma once
// One long operation on the wind polar table at a time (building from a
// track, loading, importing, interpolating), run on a thread of its own on
// a second table, so the window goes on painting and its progress bar
// moves. When the work is done its end is posted to the UI thread, where
// the finished table's block takes the live one's place (the wind dial
// reads the live table) and `done` runs. The two blocks are made once.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "kvo/weather/polars/polar_build.h"
#include "kvo/weather/polars/polar_table.h"

namespace kvo::polars {

class PolarJob {
  public:
    // Fills `scratch`; false leaves the live table as it was.
    using Work = std::function<bool(PolarTable& scratch, const PolarProgress& progress)>;
    using Done = std::function<void(bool ok)>;

    explicit PolarJob(PolarTable& live);
    ~PolarJob();  // waits for a running work
    PolarJob(const PolarJob&) = delete;
    PolarJob& operator=(const PolarJob&) = delete;

    // UI thread. The scratch table starts as a copy of the live one with
    // `fromLive`, else empty. False while another work runs.
    bool Start(bool fromLive, Work work, Done done);
    bool Busy() const { return m_State->busy; }
    // 0..100 of the running work.
    int Percent() const { return m_State->percent; }

  private:
    struct State {
        PolarTable scratch;
        std::atomic<bool> busy{false};
        std::atomic<int> percent{0};
    };
    PolarTable& m_Live;
    std::shared_ptr<State> m_State = std::make_shared<State>();
    // Lets a posted end know that its job is still there.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    std::thread m_Thread;
};

}  // namespace kvo::polars
