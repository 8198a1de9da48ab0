// Key 0, the zoom expansion reset, and key 6, the chart datum shift: on
// when no shift is applied, else off; the result goes to the Messages
// panel in blue. The shift itself is the chart scale controller's.

#include <cstdio>

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {

constexpr int kDatumReset = 35665;
constexpr int kDatumApplied = 35666;
constexpr int kDatumNoValues = 35667;
constexpr Colour kBlue = 0xFF0000;  // RGB(0, 0, 255) as 0x00BBGGRR

}  // namespace

std::string DatumShiftAppliedText(double lat, double lng) {
    char buf[96];
    std::snprintf(buf, sizeof buf, ":\n\tlat= %.2f  lng= %.2f  (minutes)\n", lat * 60, lng * 60);
    return ResString(kDatumApplied) + buf;
}

void PostDatumShiftApplied() {
    PostMessagesPanel(DatumShiftAppliedText(g_NMEA.m_DatumLatOffset, g_NMEA.m_DatumLngOffset), 8,
                      kBlue, false);
}

void KeyResetExpansion(ChartViewModel& view, const KeyRow&) {
    ResetExpansion();
    view.FullRedraw();
}

void KeyDatumShift(ChartViewModel& view, const KeyRow&) {
    double& lat = g_NMEA.m_DatumLatOffset;
    double& lng = g_NMEA.m_DatumLngOffset;
    std::string report;
    if (lat == 0.0 && lng == 0.0) {
        // A shift the chart refuses was said "not applied" by its box.
        if (ApplyDatumOffset(&lat, &lng, false) != 0) {
            view.FullRedraw();
            return;
        }
        if (lat == 0.0 && lng == 0.0) {
            report = ResString(kDatumNoValues) + ".\n";
        } else {
            report = DatumShiftAppliedText(lat, lng);
        }
    } else {
        ApplyDatumOffset(&lat, &lng, true);
        report = ResString(kDatumReset) + "\n";
    }
    view.FullRedraw();
    PostMessagesPanel(report, 8, kBlue, false);
}
