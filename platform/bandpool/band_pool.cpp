#include "platform/bandpool/band_pool.h"

#include <sched.h>

#include <algorithm>
#include <memory>

namespace kvo::bands {

BandPool::BandPool(int helpers) {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { Serve(); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

int BandPool::Take(const std::function<void(int)>& work, int bands) {
    int done = 0;
    for (int band = next_.fetch_add(1); band < bands; band = next_.fetch_add(1)) {
        work(band);
        ++done;
    }
    return done;
}

void BandPool::Finished(int done) {
    if (done == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    left_ -= done;
    if (left_ == 0) done_.notify_all();
}

void BandPool::Serve() {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        int bands = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            // Woken after the round was done by the others: nothing to do.
            if (!work_) continue;
            work = work_;
            bands = bands_;
            ++inHand_;
        }
        Finished(Take(*work, bands));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --inHand_;
        }
        done_.notify_all();
    }
}

void BandPool::Run(int bands, const std::function<void(int)>& work) {
    if (bands <= 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        bands_ = bands;
        next_ = 0;
        left_ = bands;
        ++round_;
    }
    start_.notify_all();
    Finished(Take(work, bands));
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return left_ == 0; });
    // A helper still holding the work only finds no band left.
    work_ = nullptr;
    done_.wait(lock, [this] { return inHand_ == 0; });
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
        if (helpers < 1) return nullptr;
        return std::make_unique<BandPool>(helpers);
    }();
    return pool.get();
}

}  // namespace kvo::bands
