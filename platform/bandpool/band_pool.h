#pragma once
// A small fixed set of helper threads for fork-join work split in bands:
// Run calls the work once for every band and returns when all are done.
// The caller and the helpers take the bands one at a time, so a helper the
// system is slow to wake leaves its share to the others. The caller waits
// only for that bounded computation, never for input or output.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kvo::bands {

class BandPool {
  public:
    explicit BandPool(int helpers);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // The helpers and the caller.
    int Threads() const { return static_cast<int>(m_Helpers.size()) + 1; }
    // work(band) for band 0 .. bands - 1, each once, on any of the threads,
    // at most `threads` of them (0: all) with the caller. Work that waits on
    // memory gets little from more threads than a few, which only wait
    // longer each. One Run at a time (the UI thread's).
    void Run(int bands, const std::function<void(int band)>& work, int threads = 0);
    // As Run, but the bands are shared out in contiguous regions, one for
    // each thread, which works through its own in order and then helps with
    // the others' from where they are: work on neighbouring bands that
    // reads the same data finds it in the cache of the thread that did the
    // band before. A thread the system is slow to wake still leaves its
    // region to the others.
    void RunInRegions(int bands, const std::function<void(int band)>& work, int threads = 0);

    // The program's pool, made at first use: one helper fewer than there
    // are processors the process may run on, at most seven; none (null) on
    // one processor.
    static BandPool* Shared();
    // The processors the process may run on (its affinity mask), which a
    // pinned process has fewer of than the machine.
    static int UsableProcessors();

  private:
    void Serve();
    // Takes bands until none is left; the number done.
    int Take(const std::function<void(int)>& work, int bands);
    void Finished(int done);

    std::vector<std::thread> m_Helpers;
    std::mutex m_Mutex;
    std::condition_variable m_Start, m_Done;
    const std::function<void(int)>* m_Work = nullptr;  // null between rounds
    int m_Bands = 0;
    std::atomic<int> m_Next{0};  // the next band to take
    int m_Left = 0;              // bands not done yet
    int m_InHand = 0;            // helpers that took this round's work
    int m_Wanted = 0;            // helpers this round may have
    uint64_t m_Round = 0;
    bool m_Stopping = false;
};

}  // namespace kvo::bands
