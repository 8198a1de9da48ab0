#pragma once
// The Garmin probe of a refresh, on a worker thread: a GPS that never
// answers costs its read time-outs (seconds), and the port list stays in
// the user's hands meanwhile. The answer reaches the UI thread through its
// queue (platform/uiqueue), where the row is added.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "linkscout/app/garmin_probe.h"

namespace linkscout {

class GarminProbeRun {
  public:
    // UI thread: the probe's answer.
    using Done = std::function<void(const GarminAnswer&)>;

    GarminProbeRun() = default;
    // Ends a probe still going before its next read and waits for it; its
    // answer is dropped.
    ~GarminProbeRun();
    GarminProbeRun(const GarminProbeRun&) = delete;
    GarminProbeRun& operator=(const GarminProbeRun&) = delete;

    // Probes `host` on the worker; false (and nothing started) while a probe
    // is still going, whose answer then serves.
    bool Start(std::unique_ptr<kvo::usb::UsbHost> host, Done done);
    bool Running() const { return m_Running; }

  private:
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Running{false};
    // Lets the posted answer find out that its owner is gone.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    std::thread m_Worker;
};

}  // namespace linkscout
