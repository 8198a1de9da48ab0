#pragma once
// The main window's title and the ship's data View Panel, rewritten every
// 1999 ms from the hub: speed and course over ground in the title; in the
// panel where the data come from (dead reckoning, a replayed voyage, a
// network peer, a valid or an invalid GPS fix) with its background colour,
// then speed, course, magnetic course and depth in large type. The compact
// form drops the header and the magnetic course and uses short unit words.

#include <string>

class CNavTools;
class ViewPanelForm;
class kvoNMEA;

struct ShipDataView {
    // The ship's data panel, null before the panels exist; `shown` its
    // window shown, `switched_on` its "VP_SHIP" switch.
    ViewPanelForm* panel = nullptr;
    bool shown = false;
    bool switched_on = false;
    int colour_scheme = 0;  // night-mode window colours: 0 normal, 1 grey, 2 red, 3 black
    std::string version;    // the document's version text
};

// The title text, after rewriting the panel (when it is shown and on).
std::string UpdateWindowTitle(const ShipDataView& view, const kvoNMEA& hub, const CNavTools& nav);
