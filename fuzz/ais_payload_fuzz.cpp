// AIS payload decoding: the input is "fill,payload" (the fill bits of the
// last sentence and the joined armoured payload). A decoded record must hold
// sane values, merge into a target and give its texts and its CPA.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "kvo/targets/targets.h"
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
    const std::string text = kvo::fuzz::Text(data, size);
    const size_t comma = text.find(',');
    const int fill = comma == 1 && text[0] >= '0' && text[0] <= '5' ? text[0] - '0' : 0;
    const std::string payload = comma == std::string::npos ? text : text.substr(comma + 1);

    CTargets report;
    const int type = report.DecodeAisPayload(payload, 0, fill);
    if (type == 0 || type == 999) return 0;
    KVO_FUZZ_CHECK(std::fabs(report.m_Lat) <= 91.0 && std::fabs(report.m_Lon) <= 181.0);
    KVO_FUZZ_CHECK(report.m_Rot >= -127 && report.m_Rot <= 128);
    // Names and call signs are at most 20 characters; a base station's name
    // is its time text.
    KVO_FUZZ_CHECK(report.m_Name.size() <= 40 && report.m_CallSign.size() <= 20);

    CTargets target;
    target.AddHistoryPoint(report);
    target.MergeStaticData(report);
    target.AddHistoryPoint(report);
    double lat, lon, run, dcpa;
    target.ComputeCpa(52.0, 4.0, 45.0f, 6.0f, lat, lon, run, dcpa);
    (void)target.GetInfoText(52.0, 4.0, 45.0f, 6.0f, 6.0, 1.0);
    (void)target.GetRateOfTurnText();
    (void)CTargets::GetShipTypeText(target.m_ShipType, 1);
    return 0;
}
