// The sentence intake: the input is a run of received lines ("$" and "!"
// sentences, garbage), fed as a serial port and the replay feed them. No
// line may crash the hub, hold it (a timeout under libFuzzer) or leave a
// value that is no number.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/targets_panel.h"

namespace {
// New targets announce themselves in the Targets panel: not what is fuzzed.
class QuietTargets : public TargetsPanelSink {
  public:
    void Post(const std::string&, uint32_t) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kvo::fuzz::Quiet();
    static QuietTargets targets;
    SetTargetsPanelSink(&targets);
    g_NavTools.NewTarget = 0;  // no signals for the fuzzed ships
    DampenFilters filters;
    kvoNMEA hub;
    hub.m_pFilters = &filters;
    const std::string text = kvo::fuzz::Text(data, size);
    int port = 1;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end + 1;
        hub.ReceiveText(text.substr(start, stop - start), port);
        port = port == 1 ? 0 : 1;
        start = stop;
    }
    for (double v : {hub.m_Lat, hub.m_Lng, double(hub.m_Hdg), double(hub.m_Cog), double(hub.m_Sog),
                     double(hub.m_Stw), double(hub.m_WindAppAngle), double(hub.m_WindAppSpeed),
                     double(hub.m_DepthWater), double(hub.m_WaterTemp)})
        KVO_FUZZ_CHECK(std::isfinite(v));
    KVO_FUZZ_CHECK(std::fabs(hub.m_Lat) <= 90.0 && std::fabs(hub.m_Lng) <= 180.0);
    KVO_FUZZ_CHECK(hub.m_SentenceCounts.size() <= kvoNMEA::kMaxSentenceAddresses + 1);
    return 0;
}
