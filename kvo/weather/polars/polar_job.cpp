#include "kvo/weather/polars/polar_job.h"

#include "platform/uiqueue/ui_queue.h"

namespace kvo::polars {

PolarJob::PolarJob(PolarTable& live) : m_Live(live) {}

PolarJob::~PolarJob() {
    if (m_Thread.joinable()) m_Thread.join();
}

bool PolarJob::Start(bool fromLive, Work work, Done done) {
    if (m_State->busy) return false;
    if (m_Thread.joinable()) m_Thread.join();
    State& state = *m_State;
    if (fromLive)
        state.scratch.CopyFrom(m_Live);
    else
        state.scratch.ClearTable();
    state.percent = 0;
    state.busy = true;
    std::weak_ptr<int> alive = m_Alive;
    PolarTable* live = &m_Live;
    m_Thread = std::thread(
        [shared = m_State, work = std::move(work), done = std::move(done), alive, live]() mutable {
            const PolarProgress progress = [&shared](long long at, long long total) {
                if (total > 0) shared->percent = int(at * 100 / total);
            };
            const bool ok = work(shared->scratch, progress);
            kvo::uiqueue::PostToUi([shared, done = std::move(done), alive, live, ok] {
                if (alive.expired()) return;
                if (ok) live->Swap(shared->scratch);
                shared->busy = false;
                shared->percent = 100;
                if (done) done(ok);
            });
        });
    return true;
}

}  // namespace kvo::polars
