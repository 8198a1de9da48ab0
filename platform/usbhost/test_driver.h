#pragma once
// A minimal driver for the host's own tests (header only, included by them
// alone): every request to its devices goes to the function the test sets,
// so a test builds one- and two-level stacks without the card-reader driver.

#include <functional>

#include "platform/usbhost/driver_loader.h"
#include "platform/usbhost/host.h"

namespace kvo::usbhost::testing {

using Dispatch = std::function<NTSTATUS(PDEVICE_OBJECT, PIRP)>;

inline Dispatch& TestDispatch() {
    static Dispatch dispatch;
    return dispatch;
}

inline NTSTATUS TestDriverDispatch(PDEVICE_OBJECT device, PIRP irp) {
    return TestDispatch()(device, irp);
}

inline NTSTATUS TestDriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING) {
    for (auto& major : driver->MajorFunction) major = TestDriverDispatch;
    return STATUS_SUCCESS;
}

// The test holds the driver until the host ends, as a loaded service stays loaded.
inline PDRIVER_OBJECT LoadTestDriver(KernelHost& host, Dispatch dispatch) {
    TestDispatch() = std::move(dispatch);
    host.drivers().AddBuiltIn("testdriver", TestDriverEntry);
    return host.drivers().Load("testdriver");
}

inline NTSTATUS Complete(PIRP irp, NTSTATUS status) {
    irp->IoStatus.Status = status;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

}  // namespace kvo::usbhost::testing
