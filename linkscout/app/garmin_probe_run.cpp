#include "linkscout/app/garmin_probe_run.h"

#include "platform/uiqueue/ui_queue.h"

namespace linkscout {

GarminProbeRun::~GarminProbeRun() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

bool GarminProbeRun::Start(std::unique_ptr<kvo::usb::UsbHost> host, Done done) {
    if (running_) return false;
    if (worker_.joinable()) worker_.join();
    running_ = true;
    const std::weak_ptr<int> alive = alive_;
    worker_ = std::thread([this, alive, host = std::move(host), done = std::move(done)] {
        const GarminAnswer answer = host ? GarminIdentify(*host, &stop_) : GarminAnswer{};
        kvo::uiqueue::PostToUi([this, alive, answer, done] {
            if (!alive.lock()) return;
            running_ = false;
            done(answer);
        });
    });
    return true;
}

}  // namespace linkscout
