// The hub's target intake is built with the targets (AIS sentences, radar
// targets, remote ships). Until it is, these say so once and drop the data.
// This file goes when the AIS and radar intake lands.

#include "kvo/core/nmea/hub.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/targets/targets.h"

int kvoNMEA::OnAisSentence(const std::string&) {
    static bool told = false;
    if (!told) {
        told = true;
        PostMessagesPanel("AIS intake is not built yet: AIS sentences are not decoded.\n", 9,
                          0x0000FF, true);
    }
    return 0;
}

int kvoNMEA::UpdateTarget(std::unique_ptr<CTargets> report, const std::string& tag) {
    static bool told = false;
    if (!told) {
        told = true;
        KvoTrace("kvoNMEA::UpdateTarget: the target list is not built yet; [%s] report dropped",
                 tag.c_str());
    }
    report.reset();
    return 1;
}

void kvoNMEA::ClearTargets() {
    m_TargetList.clear();
}
