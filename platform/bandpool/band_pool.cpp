#include "platform/bandpool/band_pool.h"

#include <algorithm>
#include <memory>

namespace kvo::bands {

BandPool::BandPool(int helpers) {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this, i] { Serve(i + 1); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& t : helpers_) t.join();
}

void BandPool::Serve(int band) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            work = work_;
        }
        (*work)(band);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

void BandPool::Run(const std::function<void(int)>& work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        pending_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    start_.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

BandPool* BandPool::Shared() {
    static const std::unique_ptr<BandPool> pool = []() -> std::unique_ptr<BandPool> {
        const int processors = static_cast<int>(std::thread::hardware_concurrency());
        const int helpers = std::min(4, processors - 1);
        if (helpers < 1) return nullptr;
        return std::make_unique<BandPool>(helpers);
    }();
    return pool.get();
}

}  // namespace kvo::bands
