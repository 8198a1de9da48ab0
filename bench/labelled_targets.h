#pragma once
// The targets of the drawing benchmarks: AIS ships whose static report came
// in, so each is drawn with its name and call sign as a label.

#include <memory>
#include <string>

#include "kvo/targets/targets.h"

inline std::unique_ptr<CTargets> LabelledAisTarget(int i, double lat, double lon) {
    auto t = std::make_unique<CTargets>();
    t->m_Mmsi = 211000000 + i;
    t->m_Name = "VESSEL " + std::to_string(i);
    t->m_CallSign = "DA" + std::to_string(1000 + i);
    t->m_StaticReceived = 1;
    t->m_Kind = kTargetKindAis;
    t->m_Lat = lat;
    t->m_Lon = lon;
    return t;
}
