#include "linkscout/app/garmin_probe_run.h"

#include "platform/uiqueue/ui_queue.h"

namespace linkscout {

GarminProbeRun::~GarminProbeRun() {
    m_Stop = true;
    if (m_Worker.joinable()) m_Worker.join();
}

bool GarminProbeRun::Start(std::unique_ptr<kvo::usb::UsbHost> host, Done done) {
    if (m_Running) return false;
    if (m_Worker.joinable()) m_Worker.join();
    m_Running = true;
    const std::weak_ptr<int> alive = m_Alive;
    m_Worker = std::thread([this, alive, host = std::move(host), done = std::move(done)] {
        const GarminAnswer answer = host ? GarminIdentify(*host, &m_Stop) : GarminAnswer{};
        kvo::uiqueue::PostToUi([this, alive, answer, done] {
            if (!alive.lock()) return;
            m_Running = false;
            done(answer);
        });
    });
    return true;
}

}  // namespace linkscout
