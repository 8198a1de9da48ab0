/*
 * Serves the driver's ExAllocatePool calls and the host's own requests from malloc, with a record
 * in m_Blocks for each live block. Allocate counts a request and may fail it before touching the
 * heap; Free looks the block up, drops its record and gives the memory back. What remains in
 * m_Blocks is the leak report. m_Lock guards records and counters but is not held while the
 * observer runs.
 */
#include "platform/usbhost/pool.h"

#include <cstdlib>
#include <cstring>

#include "platform/usbhost/host.h"

namespace kvo::usbhost {

namespace {

constexpr unsigned char kFreshFill = 0xCD;
constexpr unsigned char kFreedFill = 0xDD;

}  // namespace

// Takes the lowest byte first, as a four-character tag lies in little-endian memory: 0x656E6F4E
// gives "None".
std::string TagText(uint32_t tag) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[i] = static_cast<char>(tag >> (8 * i) & 0xFF);
    return text;
}

Pool::~Pool() {
    for (auto& [block, info] : m_Blocks) std::free(block);
}

void* Pool::Allocate(size_t bytes, uint32_t tag, Origin origin) {
    Observer observer;
    if (origin != Origin::Host) {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Copied so that the observer runs without the lock and may call the pool itself.
        observer = m_Observer;
    }
    if (observer) observer(bytes, origin);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Recorded before the failure check, so the tags of allocations made to fail are listed
        // too.
        if (origin == Origin::Driver) m_DriverTags.push_back(tag);
        if (origin != Origin::Host) {
            ++m_Failable;
            // With m_FailAt at 3, two requests bring it to 1 and the third to 0, and that one
            // fails. Zero then means disarmed, so one call to FailAllocationNumber fails a single
            // request.
            if (m_FailAt > 0 && --m_FailAt == 0) {
                ++m_Failed;
                return nullptr;
            }
        }
    }
    // A zero-byte request still gets a distinct block, as the kernel's does.
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) return nullptr;
    std::memset(block, kFreshFill, bytes);
    std::lock_guard<std::mutex> hold(m_Lock);
    // A zero-byte block is recorded with its requested size, so it adds 1 to OutstandingBlocks and
    // nothing to OutstandingBytes.
    m_Blocks[block] = Block{bytes, tag, origin, m_Failable};
    return block;
}

void Pool::Free(void* block) {
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto it = m_Blocks.find(block);
        if (it == m_Blocks.end()) {
            // The lines below need a valid iterator, so this call must not return.
            KeBugCheckEx(BUGCHECK_BAD_POOL_CALLER, reinterpret_cast<ULONG_PTR>(block), 0, 0, 0);
        }
        bytes = it->second.bytes;
        m_Blocks.erase(it);
    }
    std::memset(block, kFreedFill, bytes);
    std::free(block);
}

void Pool::FailAllocationNumber(int n) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_FailAt = n;
}

void Pool::ObserveAllocations(Observer observer) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Observer = std::move(observer);
}

int Pool::FailableAllocations() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Failable;
}

int Pool::FailedAllocations() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Failed;
}

size_t Pool::OutstandingBlocks() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Blocks.size();
}

size_t Pool::OutstandingBytes() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    size_t total = 0;
    for (const auto& [block, info] : m_Blocks) total += info.bytes;
    return total;
}

std::vector<std::string> Pool::DriverTags() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<std::string> tags;
    for (uint32_t tag : m_DriverTags) tags.push_back(TagText(tag));
    return tags;
}

std::vector<std::string> Pool::Outstanding() const {
    // Indexed by the value of Origin, so the order must match the enum. The map is unordered, and
    // so are the report's lines.
    static const char* const kOrigins[] = {"driver", "kernel for the driver", "host"};
    std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<std::string> report;
    for (const auto& [block, info] : m_Blocks) {
        report.push_back(std::to_string(info.bytes) + " bytes, tag \"" + TagText(info.tag) +
                         "\", " + kOrigins[static_cast<int>(info.origin)] + ", allocation " +
                         std::to_string(info.number));
    }
    return report;
}

}  // namespace kvo::usbhost

using kvo::usbhost::KernelHost;
using kvo::usbhost::Pool;

namespace {

// What ExAllocatePool without a tag records, as the kernel does.
constexpr ULONG kUntagged = PoolTag("None");

// A wrong pool type is reported as a violation; the block itself comes from the same pool whatever
// the type.
void* DriverAllocation(POOL_TYPE type, SIZE_T bytes, ULONG tag) {
    if (type != NonPagedPool)
        KernelHost::Current().Violation("allocation from a pool other than non-paged");
    return KernelHost::Current().pool().Allocate(bytes, tag, Pool::Origin::Driver);
}

}  // namespace

extern "C" PVOID ExAllocatePoolWithTag(POOL_TYPE type, SIZE_T bytes, ULONG tag) {
    return DriverAllocation(type, bytes, tag);
}

extern "C" PVOID ExAllocatePool(POOL_TYPE type, SIZE_T bytes) {
    return DriverAllocation(type, bytes, kUntagged);
}

extern "C" void ExFreePool(PVOID block) {
    KernelHost::Current().pool().Free(block);
}
