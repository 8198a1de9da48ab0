// Requests on several threads at once, as user-mode callers send them,
// while the reader is used, put to sleep or pulled out.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/reader_rig.h"
#include "platform/usbhost/wide_text.h"

namespace usbreader::testing {
namespace {

// Drives one simulated reader from several threads and checks that requests stay whole while
// something else changes the device under them. One test forces a single interleaving by halting a
// thread inside a driver allocation; the others start callers that loop while the main thread
// switches settings, restarts, unplugs or puts the reader to sleep. Threads count what went wrong
// in atomics, and the main thread checks the totals after joining them. Flags such as stop,
// started and go make the two sides overlap.
constexpr int kThreads = 6;
// An even number, so loops that choose setting round % 2 use both settings equally often and end
// on setting 1.
constexpr int kRounds = 40;

// Builds the ten-byte request block. The value lies in bytes 6 and 7, low byte first: 0x0010 gives
// 0x10, 0x00.
std::vector<uint8_t> Vendor(UCHAR direction, UCHAR request, USHORT value) {
    return {direction,
            2,
            0,
            0,
            request,
            0,
            static_cast<uint8_t>(value),
            static_cast<uint8_t>(value >> 8),
            0,
            0};
}

// Stops the one thread that asks, at its next allocation by the driver
// itself, until let go: another thread's request then runs in between.
class StopAtDriverAllocation {
  public:
    // The observer keeps a pointer to this object, which must therefore stay in place until the
    // destructor takes the observer away.
    explicit StopAtDriverAllocation(kvo::usbhost::Pool& pool) : m_Pool(pool) {
        m_Pool.ObserveAllocations([this](size_t, kvo::usbhost::Pool::Origin origin) {
            // Allocations made by anything but the driver pass without taking the lock.
            if (origin != kvo::usbhost::Pool::Origin::Driver) return;
            std::unique_lock<std::mutex> hold(m_Lock);
            // Until a thread has asked, m_Thread holds the id of no thread and nothing matches.
            // Once one stop has happened, all later allocations pass.
            if (m_Stopped || std::this_thread::get_id() != m_Thread) return;
            m_Stopped = true;
            m_Changed.notify_all();
            // The wait gives up m_Lock, so allocations on other threads can still run through the
            // observer and LetGo can set the flag.
            m_Changed.wait(hold, [this] { return m_GoOn; });
        });
    }
    ~StopAtDriverAllocation() {
        // Lets a halted thread go before the observer is removed, so that none is left waiting on
        // members about to be destroyed.
        LetGo();
        m_Pool.ObserveAllocations({});
    }
    // Must run on the thread to be halted, before the request whose allocation is meant.
    void StopThisThread() {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Thread = std::this_thread::get_id();
    }
    // Returns at once if the stop has already happened. It waits for ever if the chosen thread
    // never causes a driver allocation.
    void AwaitStopped() {
        std::unique_lock<std::mutex> hold(m_Lock);
        m_Changed.wait(hold, [this] { return m_Stopped; });
    }
    // The flag stays set, so a thread that arrives only after this call does not block. One object
    // serves for one stop.
    void LetGo() {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_GoOn = true;
        m_Changed.notify_all();
    }

  private:
    kvo::usbhost::Pool& m_Pool;
    // Guards the thread id and both flags; m_Changed announces either flag.
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::thread::id m_Thread;
    bool m_Stopped = false;
    bool m_GoOn = false;
};

// A transfer reads its pipe from the kept interface information after it
// has checked it; a new alternate setting chosen on another thread in
// between replaces that copy, and the transfer must still find its pipe.
TEST(SharedInterfaceCopy, ATransferKeepsThePipeItCheckedWhileAnotherCallerSelectsASetting) {
    for (const BuildInfo& build : kBuilds) {
        if (!build.vka2) continue;
        ReaderRig rig(DefaultConfig());
        PDEVICE_OBJECT pdo = rig.Plug(build.name, ReaderModel::Vka2());
        UserHandle h = rig.Open(build.baseName);
        // Declared after the rig so that it is destroyed before it, while the pool it refers to
        // still exists.
        StopAtDriverAllocation stop(rig.host().pool());
        // Pipe 1 is the bulk OUT endpoint in both settings: the transfer's
        // URB is the driver's first allocation for it.
        auto transfer = std::async(std::launch::async, [&] {
            stop.StopThisThread();
            return rig.Ioctl(h, 0x222051, ReaderRig::Index(1), 4);
        });
        stop.AwaitStopped();
        // Runs on the main thread, whose allocations the observer lets through, and completes
        // while the transfer is still halted. The two bytes are interface 0 and setting 1.
        EXPECT_EQ(rig.Ioctl(h, 0x222040, {0, 1}, 0).status, STATUS_SUCCESS);
        EXPECT_EQ(rig.Reader(pdo).AlternateSetting(0), 1) << build.name;
        // Keep the checks before this call non-fatal: an early return would destroy the future
        // first, and that waits for the halted thread.
        stop.LetGo();
        Reply sent = transfer.get();
        EXPECT_EQ(sent.status, STATUS_SUCCESS) << build.name;
        EXPECT_EQ(sent.information, 4u) << build.name;
        // The data must have gone out on the endpoint of pipe 1, once, although the setting
        // changed halfway through the transfer.
        EXPECT_EQ(rig.Reader(pdo).OutData(0x02).size(), 1u) << build.name;
        // Three pipes show that the kept copy is now the new setting's and that the resumed
        // transfer did not put the old one back.
        EXPECT_EQ(Extension(rig.Fdo(pdo))->InterfaceInformation->NumberOfPipes, 3u);
        rig.host().user().Close(h);
    }
}

TEST(SharedInterfaceCopy, CallersTransferWhileAnotherSwitchesSettings) {
    for (const BuildInfo& build : kBuilds) {
        if (!build.vka2) continue;
        ReaderRig rig(DefaultConfig());
        rig.Plug(build.name, ReaderModel::Vka2());
        std::atomic<bool> stop{false};
        std::atomic<int> failures{0};
        std::atomic<int> started{0};
        std::vector<std::thread> callers;
        // One fewer than kThreads, because the main thread is the sixth caller and does the
        // switching.
        for (int t = 0; t < kThreads - 1; ++t) {
            callers.emplace_back([&] {
                UserHandle h = rig.Open(build.baseName);
                ++started;
                while (!stop) {
                    // Pipes 0 and 1 are the same endpoints in both settings.
                    if (rig.Ioctl(h, 0x222051, ReaderRig::Index(1), 4).status != STATUS_SUCCESS)
                        ++failures;
                    if (rig.Ioctl(h, 0x22203D, ReaderRig::Index(0), 0).status != STATUS_SUCCESS)
                        ++failures;
                    Reply info = rig.Ioctl(h, 0x222000, 256);
                    auto* copy = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(info.output.data());
                    // The length inside the copy must equal the number of bytes returned; a copy
                    // taken halfway through a replacement could disagree. The status is tested
                    // first, so a refused reply is not judged by its contents.
                    if (info.status != STATUS_SUCCESS || info.information != copy->Length)
                        ++failures;
                }
                rig.host().user().Close(h);
            });
        }
        // The main thread waits until every caller has its handle open, so the forty switches do
        // not run before there is any traffic.
        UserHandle h = rig.Open(build.baseName);
        while (started < kThreads - 1) std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            std::vector<uint8_t> setting = {0, static_cast<uint8_t>(round % 2)};
            EXPECT_EQ(rig.Ioctl(h, 0x222040, setting, 0).status, STATUS_SUCCESS);
        }
        // The callers loop until this is set, so it has to come before the joins.
        stop = true;
        for (auto& caller : callers) caller.join();
        EXPECT_EQ(failures.load(), 0) << build.name;
        rig.host().user().Close(h);
    }
}

// A restart chooses the configuration again while a caller picks settings
// in it: each setting is asked for with a whole handle, the old or the new.
TEST(SharedInterfaceCopy, CallersSwitchSettingsWhileTheReaderIsRestarted) {
    for (const BuildInfo& build : kBuilds) {
        if (!build.vka2) continue;
        ReaderRig rig(DefaultConfig());
        PDEVICE_OBJECT pdo = rig.Plug(build.name, ReaderModel::Vka2());
        std::atomic<bool> stop{false};
        std::atomic<bool> started{false};
        std::thread caller([&] {
            UserHandle h = rig.Open(build.baseName);
            started = true;
            for (int round = 0; !stop; ++round) {
                std::vector<uint8_t> setting = {0, static_cast<uint8_t>(round % 2)};
                // The status is left unchecked, since a request may fall into the middle of a
                // restart. What counts is that each restart succeeds and the reader ends up
                // working.
                rig.Ioctl(h, 0x222040, setting, 0);
            }
            rig.host().user().Close(h);
        });
        while (!started) std::this_thread::yield();
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_EQ(rig.host().pnp().Rebalance(pdo), STATUS_SUCCESS) << build.name;
        }
        stop = true;
        caller.join();
        EXPECT_EQ(Extension(rig.Fdo(pdo))->PnpState, kWorking) << build.name;
    }
}

class Together : public ::testing::TestWithParam<BuildInfo> {};

TEST_P(Together, ManyCallersUseOneReaderAtOnce) {
    ReaderRig rig(DefaultConfig());
    const BuildInfo& build = GetParam();
    PDEVICE_OBJECT pdo =
        rig.Plug(build.name, build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
    SimulatedReader& reader = rig.Reader(pdo);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            UserHandle h = rig.host().user().Open(DosPath(build.baseName, 0)).handle;
            auto& user = rig.host().user();
            for (int round = 0; round < kRounds; ++round) {
                // Each caller owns four registers of the firmware.
                auto offset = static_cast<USHORT>(t * 4);
                // Thread and round are part of the data, so bytes from another caller or an
                // earlier round do not pass as this one's. Offsets are four apart: thread 5 owns
                // 20 to 23.
                std::vector<uint8_t> mine = {static_cast<uint8_t>(t), static_cast<uint8_t>(round),
                                             0xA5, 0x5A};
                std::vector<uint8_t> write =
                    Vendor(0, kvo::usbhost::kFirmwareWriteRegisters, offset);
                ULONG moved = 0;
                if (user.DeviceIoControl(h, 0x222059, write.data(), 10, mine.data(), 4, &moved) !=
                    STATUS_SUCCESS) {
                    ++failures;
                }
                Reply back = rig.Ioctl(h, 0x222059,
                                       Vendor(1, kvo::usbhost::kFirmwareReadRegisters, offset), 4);
                // Compares the whole register block, so a write mixed with a neighbour's is caught
                // even when both requests report success.
                if (back.status != STATUS_SUCCESS || back.output != mine) ++failures;
                std::vector<uint8_t> pipe1 = ReaderRig::Index(1);
                if (user.DeviceIoControl(h, 0x22204E, pipe1.data(), 4, mine.data(), 4, &moved) !=
                    STATUS_SUCCESS) {
                    ++failures;
                }
                // Every caller queues a packet before it reads one: none waits for ever.
                reader.QueueInData(0x81, {static_cast<uint8_t>(t)});
                // The packet may be one that another caller queued, so only its length is checked:
                // one byte, though eight are asked for.
                if (rig.Ioctl(h, 0x222051, ReaderRig::Index(0), 8).information != 1) ++failures;
                if (rig.Ioctl(h, 0x222004, 18).information != 18) ++failures;
                if (rig.Ioctl(h, 0x22208C, 4).status != STATUS_SUCCESS) ++failures;
                // The number of open handles changes as other threads come and go, so there is no
                // fixed answer to compare with; the call only adds to the load.
                rig.Ioctl(h, 0x222084, 4);
            }
            user.Close(h);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Six threads with forty rounds each must leave exactly 240 packets, none lost and none sent
    // twice.
    EXPECT_EQ(reader.OutData(0x02).size(), static_cast<size_t>(kThreads * kRounds));
    EXPECT_EQ(Extension(rig.Fdo(pdo))->OpenHandles, 0);
    // One use is left once all requests are over; a higher count would mean that a request did not
    // give its use back.
    EXPECT_EQ(Extension(rig.Fdo(pdo))->UsageCount, 1);
}

TEST_P(Together, TheReaderIsPulledOutWhileCallersUseIt) {
    ReaderRig rig(DefaultConfig());
    const BuildInfo& build = GetParam();
    PDEVICE_OBJECT pdo =
        rig.Plug(build.name, build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
    std::atomic<int> unexpected{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    std::vector<UserHandle> handles;
    // Opened before the threads start and closed only after they are joined, so the handles
    // outlive the reader's removal.
    for (int t = 0; t < kThreads; ++t) handles.push_back(rig.Open(build.baseName));
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < kRounds; ++round) {
                NTSTATUS s = rig.Ioctl(handles[t], 0x222059,
                                       Vendor(1, kvo::usbhost::kFirmwareReadRegisters, 0), 4)
                                 .status;
                // A request may finish before the removal, find the reader gone, or be turned away
                // while the device is being deleted. Any other status is counted as unexpected.
                if (s != STATUS_SUCCESS && s != STATUS_DEVICE_NOT_CONNECTED &&
                    s != STATUS_DELETE_PENDING) {
                    ++unexpected;
                }
                s = rig.Ioctl(handles[t], 0x22208C, 4).status;
                // The state query has a shorter list: a missing connection is not accepted as its
                // answer.
                if (s != STATUS_SUCCESS && s != STATUS_DELETE_PENDING) ++unexpected;
            }
        });
    }
    // Releases all threads together just before the unplugging, so that their requests run into
    // it.
    go = true;
    rig.host().pnp().Unplug(pdo);
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(unexpected.load(), 0);
    for (UserHandle h : handles) rig.host().user().Close(h);
    // Checked only after the last handle is closed, as open handles can keep a removed device's
    // object alive.
    EXPECT_FALSE(rig.host().io().NameExists(
        kvo::usbhost::Wide("\\Device\\" + std::string(build.baseName) + "-0")));
}

TEST_P(Together, SleepAndWakeWhileCallersUseTheReader) {
    ReaderRig rig(DefaultConfig());
    const BuildInfo& build = GetParam();
    auto reader =
        std::make_shared<SimulatedReader>(build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
    // Connected and started in two steps, so that the bus's power behaviour is in place before the
    // driver's start begins.
    PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, build.name);
    rig.host().bus().Behaviour(pdo).completePowerLater = true;
    rig.host().bus().Behaviour(pdo).completePowerAtDispatch = true;
    rig.host().pnp().Start(pdo);
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::thread caller([&] {
        UserHandle h = rig.host().user().Open(DosPath(build.baseName, 0)).handle;
        while (!stop) {
            // Any status but success counts, so a request that meets the sleeping reader must not
            // be refused because of it.
            if (rig.Ioctl(h, 0x222004, 18).status != STATUS_SUCCESS) ++failures;
        }
        rig.host().user().Close(h);
    });
    // Sleep and wake alternate on the main thread, and the last round ends awake, so the caller's
    // final request can finish before the join.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rig.host().power().Sleep(pdo, PowerSystemSleeping3), STATUS_SUCCESS);
        EXPECT_EQ(rig.host().power().Wake(pdo), STATUS_SUCCESS);
    }
    stop = true;
    caller.join();
    EXPECT_EQ(failures.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, Together, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace usbreader::testing
