#pragma once
// A small fixed set of helper threads for fork-join work split in bands:
// Run calls the work once for every band, the caller doing one band
// itself, and returns when all are done. The caller waits only for that
// bounded computation, never for input or output.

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
    int Bands() const { return static_cast<int>(helpers_.size()) + 1; }
    // work(band) for band 0 .. Bands() - 1, band 0 on the calling thread.
    // One Run at a time (the UI thread's).
    void Run(const std::function<void(int band)>& work);

    // The program's pool, made at first use: one helper fewer than there
    // are processors, at most four; none (null) on one processor.
    static BandPool* Shared();

  private:
    void Serve(int band);

    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    const std::function<void(int)>* work_ = nullptr;
    uint64_t round_ = 0;
    int pending_ = 0;
    bool stopping_ = false;
};

}  // namespace kvo::bands
