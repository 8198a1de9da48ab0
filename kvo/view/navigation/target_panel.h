#pragma once
// The targets View Panel in its detail mode: one selected target's name,
// identity, position, type, status, voyage, motion, range and bearing, the
// collision potential with CPA, TCPA, DCPA and distance to go, the age of
// its last message and its source. The text is centred.

#include <cstdint>
#include <functional>

#include "kvo/view/panels/view_panel.h"

class CNavTools;
class CTargets;
class kvoNMEA;

struct TargetPanelInput {
    const kvoNMEA& hub;
    const CNavTools& nav;
    int cpa_dist_nm;       // "TRGTS_CPA_dist"
    int cpa_time_minutes;  // "TRGTS_CPA_time"
    // The MMSI of the target last shown; a target the hub replaced is
    // found again by it.
    int32_t& shown_mmsi;
    // The targets form's selection (CRadar::SetSelectedTarget).
    std::function<void(CTargets*)> setSelected;
};

// The panel's selected target (m_pTarget) is looked up in the hub's target
// table first, by identity, then by the MMSI last shown; a target that has
// gone clears the selection and the panel shows its hint. 1 after writing
// the details; 0 when the panel is off or no target is selected.
int UpdateTargetPanel(ViewPanelForm& panel, TargetPanelInput in);
