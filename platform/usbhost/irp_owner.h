#pragma once
// Who gets a request back once every stack location has completed it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "platform/usbhost/kernel.h"

struct IRP_OWNER {
    // Runs in the thread that completed the last stack location.
    virtual void Finished(PIRP irp) = 0;

  protected:
    ~IRP_OWNER() = default;
};

namespace kvo::usbhost {

// An originator in the host (a user-mode call, the plug-and-play or power
// manager) that waits for its request and frees it itself.
class WaitingOwner final : public IRP_OWNER {
  public:
    void Finished(PIRP irp) override;
    // False when the request was not finished within `limit` of real time.
    bool WaitFor(std::chrono::milliseconds limit);
    bool Done();

  private:
    std::mutex m_Lock;
    std::condition_variable m_Done;
    bool m_Finished = false;
};

// Sends a request the host built (`send` hands it to the stack), waits for
// it and checks that what the dispatch returned matches the completion.
// False when it never completed: a violation is recorded and the packet is
// left alone. `returned` gets the dispatch's own answer.
bool SendAndWait(PIRP irp, const std::function<NTSTATUS()>& send, const std::string& kind,
                 NTSTATUS* returned = nullptr);

}  // namespace kvo::usbhost
