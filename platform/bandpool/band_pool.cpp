/*
 * Spreads numbered bands of work over the calling thread and a fixed set of helpers. Run publishes
 * a round under the mutex, wakes helpers, takes bands itself, and returns once all bands are done
 * and no helper holds the work. RunInRegions puts neighbouring bands on one thread by running
 * whole regions through Run. The pool holds the state of one round, so a second Run must not
 * begin, even from inside a band, before the first returns.
 */
#include "platform/bandpool/band_pool.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <memory>

namespace kvo::bands {

BandPool::BandPool(int helpers) {
    for (int i = 0; i < helpers; ++i) m_Helpers.emplace_back([this] { Serve(); });
}

BandPool::~BandPool() {
    {
        // Set under the lock, so a helper about to sleep cannot miss it.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Start.notify_all();
    for (std::thread& t : m_Helpers) t.join();
}

// The atomic step gives each band to one thread. The counter may run past the end; the next round
// resets it.
int BandPool::Take(const std::function<void(int)>& work, int bands) {
    int done = 0;
    for (int band = m_Next.fetch_add(1); band < bands; band = m_Next.fetch_add(1)) {
        work(band);
        ++done;
    }
    return done;
}

void BandPool::Finished(int done) {
    if (done == 0) return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Left -= done;
    if (m_Left == 0) m_Done.notify_all();
}

void BandPool::Serve() {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        int bands = 0;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Start.wait(lock, [&] { return m_Stopping || m_Round != seen; });
            if (m_Stopping) return;
            seen = m_Round;
            // Woken after the round was done by the others, or one helper
            // more than the round wants: nothing to do.
            if (!m_Work || m_InHand >= m_Wanted) continue;
            work = m_Work;
            bands = m_Bands;
            // Counted under the same lock that read m_Work, so Run cannot see zero while a helper
            // holds the pointer.
            ++m_InHand;
        }
        Finished(Take(*work, bands));
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            --m_InHand;
        }
        m_Done.notify_all();
    }
}

void BandPool::Run(int bands, const std::function<void(int)>& work, int threads) {
    if (bands <= 0) return;
    // The caller works too, hence the minus ones: 7 helpers, 4 threads and 3 bands give 2.
    const int helpers = std::min(
        {static_cast<int>(m_Helpers.size()), (threads > 0 ? threads : Threads()) - 1, bands - 1});
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Work = &work;
        m_Bands = bands;
        m_Next = 0;
        m_Left = bands;
        m_Wanted = helpers;
        ++m_Round;
    }
    // A helper not waiting yet finds the new round by itself.
    for (int i = 0; i < helpers; ++i) m_Start.notify_one();
    Finished(Take(work, bands));
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Done.wait(lock, [this] { return m_Left == 0; });
    // A helper still holding the work only finds no band left.
    m_Work = nullptr;
    m_Done.wait(lock, [this] { return m_InHand == 0; });
}

void BandPool::RunInRegions(int bands, const std::function<void(int)>& work, int threads) {
    if (bands <= 0) return;
    constexpr int kMostRegions = 16;
    const int regions =
        std::min({bands, Threads(), threads > 0 ? threads : Threads(), kMostRegions});
    // Each region's next band, and its end; a band is taken once, by its
    // region's thread or a helping one.
    std::array<std::atomic<int>, kMostRegions> next;
    std::array<int, kMostRegions> end{};
    for (int r = 0; r < regions; ++r) {
        // With 10 bands in 4 regions the starts are 0, 2, 5 and 7, and the last end is 10.
        next[static_cast<size_t>(r)] = bands * r / regions;
        end[static_cast<size_t>(r)] = bands * (r + 1) / regions;
    }
    const std::function<void(int)> region = [&](int own) {
        for (int k = 0; k < regions; ++k) {
            // Own region first, then the following ones round the ring: region 2 of 4 visits 2, 3,
            // 0, 1.
            const size_t r = static_cast<size_t>((own + k) % regions);
            for (int band = next[r].fetch_add(1); band < end[r]; band = next[r].fetch_add(1))
                work(band);
        }
    };
    Run(regions, region, regions);
}

int BandPool::UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

BandPool* BandPool::Shared() {
    static const std::unique_ptr<BandPool> pool = []() -> std::unique_ptr<BandPool> {
        const int processors = UsableProcessors();
        const int helpers = std::min(7, processors - 1);
        // With a single processor there is no pool, so callers must expect null.
        if (helpers < 1) return nullptr;
        return std::make_unique<BandPool>(helpers);
    }();
    return pool.get();
}

}  // namespace kvo::bands
