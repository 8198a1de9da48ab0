#include "linkscout/app/garmin_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "linkscout/app/garmin_probe_run.h"
#include "platform/uiqueue/ui_queue.h"

namespace linkscout {
namespace {

using kvo::usb::Bytes;
using kvo::usb::SimulatedUsbDevice;
using kvo::usb::SimulatedUsbHost;

std::shared_ptr<SimulatedUsbDevice> Garmin() {
    auto d = std::make_shared<SimulatedUsbDevice>();
    d->vendor = kGarminVendor;
    d->product = kGarminProduct;
    return d;
}

Bytes ProductData(const std::string& description, bool zero = true) {
    Bytes data = {0x37, 0x01, 0x2c, 0x01};  // product 311, software 3.00
    for (char c : description) data.push_back(static_cast<uint8_t>(c));
    if (zero) data.push_back(0);
    return data;
}

// The packet cut into the 64-byte chunks the interrupt pipe delivers.
void Interrupt(SimulatedUsbDevice& d, const Bytes& packet) {
    for (size_t at = 0; at < packet.size(); at += 64)
        d.interrupt_in.emplace_back(
            packet.begin() + static_cast<long>(at),
            packet.begin() + static_cast<long>(std::min(packet.size(), at + 64)));
    if (packet.size() % 64 == 0) d.interrupt_in.emplace_back();
}

TEST(GarminProbe, ProductDescriptionInChunks) {
    auto d = Garmin();
    Interrupt(*d, GarminPacket(0, 6, {1, 2, 3, 4}));
    const std::string description =
        "GPSmap 76CSx Software Version 3.00 with a name long enough for two chunks";
    Interrupt(*d, GarminPacket(20, 255, ProductData(description)));
    SimulatedUsbHost host(d);
    const GarminAnswer a = GarminIdentify(host);
    EXPECT_EQ(description, a.product);
    EXPECT_EQ("", a.error);
    EXPECT_FALSE(d->open) << "closed after the probe";
    ASSERT_EQ(2u, d->bulk_out.size());
    EXPECT_EQ(Bytes({0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), d->bulk_out[0]);
    EXPECT_EQ(Bytes({20, 0, 0, 0, 254, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), d->bulk_out[1]);
}

TEST(GarminProbe, DataAvailableFetchesThePacketFromTheBulkPipe) {
    auto d = Garmin();
    Interrupt(*d, GarminPacket(0, 6));
    Interrupt(*d, GarminPacket(0, 2));
    d->bulk_in.push_back(GarminPacket(20, 255, ProductData("eTrex Legend")));
    SimulatedUsbHost host(d);
    EXPECT_EQ("eTrex Legend", GarminIdentify(host).product);
}

TEST(GarminProbe, BadDevicesGiveNoRowOrABoundedText) {
    {
        auto silent = Garmin();
        SimulatedUsbHost host(silent);
        EXPECT_EQ("", GarminIdentify(host).product);
        EXPECT_LE(silent->reads, 16) << "every read times out, and there are few";
        EXPECT_FALSE(silent->open);
    }
    {
        auto truncated = Garmin();
        Interrupt(*truncated, GarminPacket(0, 6));
        Bytes cut = GarminPacket(20, 255, ProductData("Foretrex 401 and more"));
        cut.resize(20);  // announces 26 bytes of data, sends 8
        truncated->interrupt_in.push_back(cut);
        SimulatedUsbHost host(truncated);
        EXPECT_EQ("Fore", GarminIdentify(host).product);
    }
    {
        auto unterminated = Garmin();
        Interrupt(*unterminated, GarminPacket(0, 6));
        Interrupt(*unterminated, GarminPacket(20, 255, ProductData("GPS 18 USB", false)));
        SimulatedUsbHost host(unterminated);
        EXPECT_EQ("GPS 18 USB", GarminIdentify(host).product);
    }
    {
        auto scrap = Garmin();
        scrap->interrupt_in.push_back({0xff, 0x00, 0x13});  // no header at all
        SimulatedUsbHost host(scrap);
        EXPECT_EQ("", GarminIdentify(host).product);
    }
    SimulatedUsbHost nothing;
    EXPECT_EQ("", GarminIdentify(nothing).product);
    EXPECT_EQ("", GarminIdentify(nothing).error);
}

TEST(GarminProbe, AnUnopenableDeviceIsSaid) {
    auto held = Garmin();
    held->open_error = "held by the kernel's garmin_gps driver";
    SimulatedUsbHost host(held);
    const GarminAnswer a = GarminIdentify(host);
    EXPECT_EQ("", a.product);
    EXPECT_EQ("held by the kernel's garmin_gps driver", a.error);
}

TEST(GarminProbe, AZeroLengthWriteEndsAWholeUsbPacket) {
    auto d = Garmin();
    d->packet_size = 15;
    SimulatedUsbHost host(d);
    kvo::usb::UsbOpen open = host.Open(kGarminVendor, kGarminProduct);
    ASSERT_TRUE(GarminWritePacket(*open.link, 20, 254));
    ASSERT_EQ(2u, d->bulk_out.size());
    EXPECT_TRUE(d->bulk_out[1].empty());
    d->packet_size = 64;
    d->bulk_out.clear();
    ASSERT_TRUE(GarminWritePacket(*open.link, 20, 254));
    EXPECT_EQ(1u, d->bulk_out.size());
}

TEST(GarminProbe, AStopEndsTheExchangeBeforeItsNextRead) {
    auto d = Garmin();
    std::atomic<bool> stop{false};
    d->before_read = [&] { stop = true; };
    Interrupt(*d, GarminPacket(0, 6));
    Interrupt(*d, GarminPacket(20, 255, ProductData("eTrex")));
    SimulatedUsbHost host(d);
    EXPECT_EQ("", GarminIdentify(host, &stop).product);
    EXPECT_EQ(1, d->reads);
    EXPECT_FALSE(d->open);
}

// The probe on its worker: Start returns while the device is still
// answering, and the answer comes through the UI queue.
TEST(GarminProbeRun, TheAnswerComesThroughTheUiQueueWhenTheDeviceHasAnswered) {
    kvo::uiqueue::DrainUiQueue();
    auto d = Garmin();
    std::promise<void> answer_now;
    std::shared_future<void> gate = answer_now.get_future().share();
    d->before_read = [gate] { gate.wait(); };
    Interrupt(*d, GarminPacket(0, 6));
    Interrupt(*d, GarminPacket(20, 255, ProductData("GPSmap 60")));
    std::vector<GarminAnswer> answers;
    GarminProbeRun run;
    ASSERT_TRUE(run.Start(std::make_unique<SimulatedUsbHost>(d),
                          [&](const GarminAnswer& a) { answers.push_back(a); }));
    EXPECT_TRUE(run.Running());
    EXPECT_FALSE(run.Start(std::make_unique<SimulatedUsbHost>(d), [](const GarminAnswer&) {}))
        << "one probe at a time";
    EXPECT_EQ(0, kvo::uiqueue::DrainUiQueue());
    answer_now.set_value();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answers.empty() && std::chrono::steady_clock::now() < deadline) {
        kvo::uiqueue::DrainUiQueue();
        std::this_thread::yield();
    }
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ("GPSmap 60", answers[0].product);
    EXPECT_FALSE(run.Running());
    EXPECT_FALSE(d->open);
}

TEST(GarminProbeRun, AnAnswerAfterItsOwnerHasGoneIsDropped) {
    kvo::uiqueue::DrainUiQueue();
    auto d = Garmin();
    Interrupt(*d, GarminPacket(0, 6));
    Interrupt(*d, GarminPacket(20, 255, ProductData("GPSmap 60")));
    bool answered = false;
    {
        GarminProbeRun run;
        run.Start(std::make_unique<SimulatedUsbHost>(d),
                  [&](const GarminAnswer&) { answered = true; });
    }
    kvo::uiqueue::DrainUiQueue();
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace linkscout
