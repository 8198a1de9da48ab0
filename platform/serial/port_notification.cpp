// What every port back-end shares: notifications posted to the UI thread
// and the read from the input queue that posts the next one.

#include "platform/serial/serial_port.h"
#include "platform/uiqueue/ui_queue.h"

namespace kvo::serial {

void PostPortNotification(const std::weak_ptr<PortNotify>& notify, uint32_t wparam, int lparam) {
    kvo::uiqueue::PostToUi([notify, wparam, lparam] {
        if (std::shared_ptr<PortNotify> handler = notify.lock()) (*handler)(wparam, lparam);
    });
}

int ReadInbox(PortInbox& inbox, char* buffer, int size, const std::weak_ptr<PortNotify>& notify,
              int user) {
    if (size <= 0) return 0;
    size_t taken = 0;
    uint32_t wparam = 0;
    if (inbox.Take(buffer, static_cast<size_t>(size), &taken, &wparam))
        PostPortNotification(notify, wparam, user);
    return static_cast<int>(taken);
}

}  // namespace kvo::serial
