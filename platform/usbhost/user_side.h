#pragma once
// What a user-mode program does with a reader: opens it by its DOS name
// ("\\\\.\\ORVANE_TRX-0") or a device interface path, sends device I/O
// control requests with the buffered or direct methods, and closes it.
// Calls may come from several threads at once, each served in its own
// thread as the kernel serves them.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

using UserHandle = int;
constexpr UserHandle kInvalidHandle = -1;

class UserSide {
  public:
    struct Opened {
        NTSTATUS status;
        UserHandle handle;
    };
    Opened Open(const std::u16string& path);
    Opened Open(const std::string& path);
    NTSTATUS Close(UserHandle handle);
    // `returned` gets the information of the completed request.
    NTSTATUS DeviceIoControl(UserHandle handle, ULONG code, const void* input, ULONG inputLength,
                             void* output, ULONG outputLength, ULONG* returned);
    // The enabled interfaces of a class, as paths Open takes.
    std::vector<std::u16string> InterfacePaths(const GUID& guid);
    int OpenHandles();
    void CloseAll();

  private:
    struct Handle {
        FILE_OBJECT* file;
        PDEVICE_OBJECT named;  // the device the path led to, which the file references
        int stack;
    };
    NTSTATUS SendFileRequest(const Handle& handle, UCHAR major);

    std::mutex m_Lock;
    std::map<UserHandle, Handle> m_Handles;
    UserHandle m_Next = 1;
};

}  // namespace kvo::usbhost
