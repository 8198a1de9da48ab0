/*
 * Describes the page's controls as tables and passes the buoyage choice to the chart library. Each
 * table row pairs a label with a pointer to the form member behind it, so controls can be built
 * and read in a loop. The tables are built on the first call and shared afterwards.
 */
#include "kvo/view/dialogs/options/custom_settings_page.h"

#include "chartlib/ovlib.h"

using F = CDlgOptions_DisplayForm;

// The position of a choice is the value its member holds, so reordering choices changes what a
// stored number means. The doubled ampersands show as one in a control label.
const std::vector<F::RadioGroup>& F::RadioGroups() {
    static const std::vector<RadioGroup> groups = {
        {"Nav Aids display", {"USA - IALA", "INT - IALA"}, &F::m_NavAids},
        {"Distances",
         {"metres && kilometres", "metres && nautical miles", "feet && nautical miles"},
         &F::m_Distances},
        {"Compass Angles", {"whole numbers", "1 decimal place"}, &F::m_CompassDecimal},
        {"Depth units", {"Metres", "Feet"}, &F::m_Depths},
        {"Speeds", {"m/s", "knots", "km/h", "mph"}, &F::m_Speeds},
        {"Coordinate display",
         {"DD.ddd°         (decimal degrees)", "DD°MM.mm'   (deg, dec minutes)",
          "DD°MM'SS\"    (deg, min, seconds)"},
         &F::m_Coordinates},
    };
    return groups;
}

const std::vector<F::Toggle>& F::Toggles() {
    static const std::vector<Toggle> toggles = {
        {"Depth Contour Labels", &F::m_ShowDepthContourLabels, true},
        {"Depth Spot Soundings", &F::m_ShowDepthSoundings, true},
        {"Chart Boundary Boxes", &F::m_ShowBoundingBoxes, true},
        {"Tides && Currents", &F::m_ShowTidesCurrents, true},
        {"Sea Bed Types", &F::m_ShowSeaBed, true},
        {"Graticule", &F::m_ShowGraticule, true},
        {"Restricted Areas", &F::m_RestrictedAreas, true},
        {"Text", &F::m_Text, true},
        {"Airports", &F::m_Airports, true},
        {"Roads", &F::m_Roads, true},
        {"Buoy Names", &F::m_BuoyNames, true},
        {"Submerged Objects Depths", &F::m_SubmergedObjectsDepths, true},
        {"3D View", &F::m_3DView, false},
        {"Perspective View", &F::m_Perspective, true},
        {"Light Animation", &F::m_LightAnimate, true},
        {"Restricted Zones", &F::m_RestrictedZones, true},
        {"MultiMedia Icons", &F::m_MultiMediaIcons, true},
    };
    return toggles;
}

void F::OnApply() {
    // The library's mode runs opposite to the member: 0 (USA) is passed as 1, and 1 (INT) as 0.
    ovSetMarinePresentationMode(m_NavAids == 0 ? 1 : 0);
}
