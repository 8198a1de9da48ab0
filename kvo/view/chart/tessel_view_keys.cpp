// The chart view's key-down handler: the key tables of the model decide;
// a key they do not stop gets the toolkit's default handling.

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/wx_key_codes.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"

namespace {

// A combination of the frame's accelerator table is the frame's alone: when
// the toolkit hands it on (the frame let it pass), the chart keys still
// never see it, so Ctrl+C is never C.
bool IsAccelerator(const wxKeyEvent& event, int key) {
    const int mods = (event.ControlDown() ? kModCtrl : 0) | (event.ShiftDown() ? kModShift : 0) |
                     (event.AltDown() ? kModAlt : 0);
    for (const AcceleratorRow& a : AcceleratorTable())
        if (a.key == key && a.modifiers == mods) return true;
    return false;
}

// A key of the chart's tables stays with the chart: the toolkit's default
// handling of an arrow key or Tab would move the keyboard focus away from
// the view, and the next press would never reach it.
bool IsChartKey(int key) {
    for (const auto* table : {&FirstKeyTable(), &SecondKeyTable()})
        for (const KeyRow& row : *table)
            if (row.key == key) return true;
    return false;
}

}  // namespace

void CTesselView::OnKeyDownEvent(wxKeyEvent& event) {
    // Keys pressed with Alt are the system's and never reach the chart keys.
    const int key = event.AltDown() ? 0 : VirtualKeyOf(event);
    if (key && !IsAccelerator(event, key)) {
        // A chart key while the start-up still runs finds the whole program up.
        FinishStartup();
        const bool stop = OnKeyDown(key);
        if (stop || IsChartKey(key)) return;
    }
    event.Skip();
}
