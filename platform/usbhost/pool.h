#pragma once
// Non-paged pool: every block the driver, and the kernel on the driver's
// behalf, allocates. Counts what is outstanding so tests find leaks, and
// fails a chosen allocation so tests walk every out-of-memory path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace kvo::usbhost {

class Pool {
  public:
    // Who asked: the driver itself (ExAllocatePool*), the kernel on the
    // driver's behalf (both may be made to fail), or the host's own managers,
    // whose requests the real kernel must not fail either.
    enum class Origin { Driver, KernelForDriver, Host };

    ~Pool();

    // Fresh blocks are filled with 0xCD: pool memory is not zero on allocation.
    void* Allocate(size_t bytes, uint32_t tag, Origin origin);
    // Stops the host on a block it never handed out or already took back.
    void Free(void* block);

    // The n-th failable allocation from now (1 = the next) returns null.
    void FailAllocationNumber(int n);
    // Runs on the allocating thread before each failable allocation, outside
    // the pool's lock: a test stops one thread there to put another's work in
    // between. An empty function stops observing.
    using Observer = std::function<void(size_t bytes, Origin origin)>;
    void ObserveAllocations(Observer observer);
    // Failable allocations since the host started (failed ones included).
    int FailableAllocations() const;
    int FailedAllocations() const;

    size_t OutstandingBlocks() const;
    size_t OutstandingBytes() const;
    // The tags of the driver's own allocations, in order, as four characters.
    std::vector<std::string> DriverTags() const;
    // A description of each outstanding block, for a leak report.
    std::vector<std::string> Outstanding() const;

  private:
    struct Block {
        size_t bytes;
        uint32_t tag;
        Origin origin;
        int number;
    };
    mutable std::mutex m_Lock;
    std::unordered_map<void*, Block> m_Blocks;
    std::vector<uint32_t> m_DriverTags;
    int m_Failable = 0;
    int m_Failed = 0;
    int m_FailAt = 0;
    Observer m_Observer;
};

std::string TagText(uint32_t tag);

}  // namespace kvo::usbhost
