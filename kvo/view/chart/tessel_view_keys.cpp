// The chart view's key-down handler: the key tables of the model decide;
// a key they do not stop gets the toolkit's default handling.

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/wx_key_codes.h"

void CTesselView::OnKeyDownEvent(wxKeyEvent& event) {
    // Keys pressed with Alt are the system's and never reach the chart keys.
    const int key = event.AltDown() ? 0 : VirtualKeyOf(event);
    if (key && OnKeyDown(key)) return;
    event.Skip();
}
