// The host's objects: names and links that refuse duplicates, device
// interfaces, device objects kept while referenced, drivers kept while
// held, and the pool.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/pool.h"
#include "platform/usbhost/test_driver.h"
#include "platform/usbhost/wide_text.h"
#include "platform/usbhost/work_queue.h"

namespace kvo::usbhost::testing {
namespace {

// Compares what a driver gets back from the kernel routines with the host's own records. Each
// fixture test starts with a fresh host and one loaded driver, makes devices and names through the
// routines a driver calls, then asks the host's I/O, pool, work and driver parts what is left.
// Deleting, detaching, dereferencing and releasing are separate steps, because the tests compare
// what the host still keeps between them. The last two tests build their own host, so that they
// control the holds and allocations themselves.
class Objects : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Driver = LoadTestDriver(
            m_Host, [](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS); });
    }
    // Checks the status itself and returns the device, which stays null when creation is refused.
    // An empty name makes an unnamed device. The counted string only points into `name`, so it
    // must not be used after that text is gone.
    PDEVICE_OBJECT Create(const std::u16string& name, NTSTATUS expected = STATUS_SUCCESS) {
        PDEVICE_OBJECT device = nullptr;
        UNICODE_STRING text;
        RtlInitUnicodeString(&text, name.c_str());
        EXPECT_EQ(IoCreateDevice(m_Driver, 16, &text, FILE_DEVICE_UNKNOWN, 0, FALSE, &device),
                  expected);
        return device;
    }
    // Hands the status back unchecked, since callers expect a collision as well as success.
    NTSTATUS Link(const std::u16string& link, const std::u16string& target) {
        UNICODE_STRING l, t;
        RtlInitUnicodeString(&l, link.c_str());
        RtlInitUnicodeString(&t, target.c_str());
        return IoCreateSymbolicLink(&l, &t);
    }
    KernelHost m_Host{HostConfig{}};
    // The fixture holds this driver from SetUp on and never releases it, so the pointer stays
    // valid even when a test deletes the driver's last device.
    PDRIVER_OBJECT m_Driver = nullptr;
};

TEST_F(Objects, NamesAndLinksRefuseDuplicatesAndResolveWithoutCase) {
    PDEVICE_OBJECT device = Create(u"\\Device\\READER-0");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Flags & DO_DEVICE_INITIALIZING, DO_DEVICE_INITIALIZING);
    EXPECT_EQ(device->StackSize, 1);
    auto* extension = static_cast<unsigned char*>(device->DeviceExtension);
    // Fresh pool starts out as 0xCD, not zero, so the zeros here come from device creation.
    EXPECT_EQ(std::count(extension, extension + 16, 0), 16) << "extensions start zero-filled";
    Create(u"\\device\\reader-0", STATUS_OBJECT_NAME_COLLISION);
    EXPECT_EQ(Link(u"\\DosDevices\\READER-0", u"\\Device\\READER-0"), STATUS_SUCCESS);
    EXPECT_EQ(Link(u"\\??\\Reader-0", u"\\Device\\READER-0"), STATUS_OBJECT_NAME_COLLISION);
    // The first four spellings reach the device through the link; the last names the device
    // directly.
    for (const char16_t* path : {u"\\\\.\\READER-0", u"\\\\?\\reader-0", u"\\??\\READER-0",
                                 u"\\DosDevices\\Reader-0", u"\\Device\\READER-0"}) {
        EXPECT_EQ(m_Host.io().Resolve(path), device);
    }
    EXPECT_EQ(m_Host.io().Resolve(u"\\\\.\\READER-1"), nullptr);
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, u"\\DosDevices\\READER-0");
    EXPECT_EQ(IoDeleteSymbolicLink(&link), STATUS_SUCCESS);
    EXPECT_EQ(IoDeleteSymbolicLink(&link), STATUS_OBJECT_NAME_NOT_FOUND);
    IoDeleteDevice(device);
    EXPECT_NE(Create(u"\\Device\\READER-0"), nullptr) << "the name is free again";
}

TEST_F(Objects, ADeletedDeviceStaysWhileReferencedOrHeldBelowAnother) {
    PDEVICE_OBJECT lower = Create(u"\\Device\\LOWER");
    PDEVICE_OBJECT upper = Create(u"");
    m_Host.io().Reference(upper);
    ASSERT_EQ(IoAttachDeviceToDeviceStack(upper, lower), lower);
    EXPECT_EQ(upper->StackSize, 2);
    // Counted after both devices exist, so each later drop is one device's memory: no change when
    // the lower is deleted, one less after the detach, no change when the upper is deleted, two
    // less after the last dereference.
    size_t blocks = m_Host.pool().OutstandingBlocks();
    IoDeleteDevice(lower);
    EXPECT_EQ(m_Host.pool().OutstandingBlocks(), blocks) << "the upper device still holds it";
    // Deleting gives up the name at once, although the memory stays until the detach.
    EXPECT_FALSE(m_Host.io().NameExists(u"\\Device\\LOWER"));
    IoDetachDevice(lower);
    EXPECT_EQ(m_Host.pool().OutstandingBlocks(), blocks - 1);
    IoDeleteDevice(upper);
    EXPECT_EQ(m_Host.pool().OutstandingBlocks(), blocks - 1) << "an open file keeps it";
    m_Host.io().Dereference(upper);
    EXPECT_EQ(m_Host.pool().OutstandingBlocks(), blocks - 2);
}

TEST_F(Objects, InterfacesNeedAPhysicalDeviceAndListOnlyWhileEnabled) {
    const GUID guid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    PDEVICE_OBJECT pdo = Create(u"\\Device\\PDO-1");
    UNICODE_STRING name;
    // Without an instance path the device does not count as a physical one, so registration is
    // refused.
    EXPECT_EQ(IoRegisterDeviceInterface(pdo, &guid, nullptr, &name), STATUS_INVALID_DEVICE_REQUEST);
    m_Host.io().SetInstancePath(pdo, u"USB#VID_0001&PID_0002#7");
    ASSERT_EQ(IoRegisterDeviceInterface(pdo, &guid, nullptr, &name), STATUS_SUCCESS);
    EXPECT_EQ(FromCounted(&name),
              u"\\??\\USB#VID_0001&PID_0002#7#{12345678-9abc-def0-0102-030405060708}");
    UNICODE_STRING again;
    ASSERT_EQ(IoRegisterDeviceInterface(pdo, &guid, nullptr, &again), STATUS_SUCCESS);
    EXPECT_EQ(FromCounted(&again), FromCounted(&name)) << "one interface, the same name";
    // Each registration returned a buffer of its own, so both are freed; the interface itself
    // outlives this one.
    RtlFreeUnicodeString(&again);
    // Registering alone does not list the interface; it must be enabled first.
    EXPECT_TRUE(m_Host.io().EnabledInterfaces(guid).empty());
    EXPECT_EQ(IoSetDeviceInterfaceState(&name, TRUE), STATUS_SUCCESS);
    auto paths = m_Host.io().EnabledInterfaces(guid);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(m_Host.io().Resolve(paths[0]), pdo);
    EXPECT_EQ(IoSetDeviceInterfaceState(&name, FALSE), STATUS_SUCCESS);
    // Disabling is not repeatable: the second call finds nothing enabled and says so.
    EXPECT_EQ(IoSetDeviceInterfaceState(&name, FALSE), STATUS_OBJECT_NAME_NOT_FOUND);
    EXPECT_EQ(m_Host.io().Resolve(paths[0]), nullptr);
    RtlFreeUnicodeString(&name);
    IoDeleteDevice(pdo);
}

// The system worker unloads a driver whose last device went, unless someone
// holds it: here the test does, and makes a device for it again.
TEST_F(Objects, AHeldDriverStaysLoadedWhenItsLastDeviceGoes) {
    IoDeleteDevice(Create(u"\\Device\\ONLY"));
    // An unload would run on the worker, so the queue is emptied first; otherwise the checks below
    // could pass merely because it had not run yet.
    m_Host.work().Drain();
    EXPECT_EQ(m_Host.drivers().Unloads("testdriver"), 0);
    ASSERT_EQ(m_Host.drivers().Find("testdriver"), m_Driver);
    PDEVICE_OBJECT again = Create(u"\\Device\\ONLY");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m_Driver->DeviceObject, again);
    IoDeleteDevice(again);
}

TEST(DriverHolds, UnloadOnlyOnceNoHolderAndNoDeviceIsLeft) {
    KernelHost host{HostConfig{}};
    PDRIVER_OBJECT driver = LoadTestDriver(
        host, [](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS); });
    // LoadTestDriver took the first hold. Loading the same name again returns the same object and
    // adds a hold, so two releases are due.
    ASSERT_EQ(host.drivers().Load("testdriver"), driver) << "a second hold on the one driver";
    PDEVICE_OBJECT device = nullptr;
    ASSERT_EQ(IoCreateDevice(driver, 0, nullptr, FILE_DEVICE_UNKNOWN, 0, FALSE, &device),
              STATUS_SUCCESS);
    host.drivers().Release(driver);
    host.drivers().Release(driver);
    host.work().Drain();
    EXPECT_EQ(host.drivers().Find("testdriver"), driver) << "its device is left";
    IoDeleteDevice(device);
    host.work().Drain();
    EXPECT_EQ(host.drivers().Find("testdriver"), nullptr);
    EXPECT_EQ(host.drivers().Unloads("testdriver"), 1);
    // The driver object is gone: the host compares the pointer, never follows it.
    EXPECT_EQ(IoCreateDevice(driver, 0, nullptr, FILE_DEVICE_UNKNOWN, 0, FALSE, &device),
              STATUS_INVALID_PARAMETER);
    // The variable still held the deleted device's address before the call, so null here shows
    // that a refused creation clears the output.
    EXPECT_EQ(device, nullptr);
    // The third release against two holds; it is recorded as a violation, after the one from the
    // refused creation.
    host.drivers().Release(driver);
    EXPECT_EQ(host.TakeViolations(),
              (std::vector<std::string>{"a device was made for a driver that is not loaded",
                                        "a driver was released more often than it was held"}));
}

TEST(PoolTest, FailsTheChosenAllocationAndCountsWhatIsLeft) {
    KernelHost host{HostConfig{}};
    Pool& pool = host.pool();
    pool.FailAllocationNumber(2);
    void* a = ExAllocatePoolWithTag(NonPagedPool, 10, PoolTag("Abcd"));
    void* b = ExAllocatePool(NonPagedPool, 10);
    // A request for zero bytes still gets a block of its own, which must be freed like the others.
    void* c = ExAllocatePool(NonPagedPool, 0);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr) << "only the chosen one fails";
    EXPECT_EQ(pool.FailedAllocations(), 1);
    EXPECT_EQ(pool.OutstandingBlocks(), 2u);
    // Three tags for two blocks: the failed request is listed too, and requests without a tag
    // appear as None.
    EXPECT_EQ(pool.DriverTags(), (std::vector<std::string>{"Abcd", "None", "None"}));
    // Fresh pool is not zero.
    EXPECT_EQ(static_cast<unsigned char*>(a)[0], 0xCD);
    ExFreePool(a);
    ExFreePool(c);
    EXPECT_EQ(pool.OutstandingBlocks(), 0u);
    // The host's own requests never fail.
    pool.FailAllocationNumber(1);
    void* own = pool.Allocate(8, 0, Pool::Origin::Host);
    EXPECT_NE(own, nullptr);
    pool.Free(own);
}

}  // namespace
}  // namespace kvo::usbhost::testing
