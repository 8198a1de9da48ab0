#pragma once
// The plain half of the options sheet's "Ship Display" page
// (CDlgOptions_Tools): how the own ship is drawn. Every control but the
// scale list binds a field of g_NavTools directly, and each click reads the
// controls into those fields and repaints the preview, so a later Cancel
// keeps them. The scale list's position is the page's own (m_ScaleIndex),
// turned back into a scale by the sheet. UI thread only.

#include <string>
#include <vector>

#include "platform/raster/dc.h"

class OptionsViewLink;

// The own-ship drawing record of the preview's sample ship: degrees, knots.
struct OwnShipSample {
    double longitude = 0.0;
    double latitude = 0.0;
    float heading = 150.0f;
    float speed_through_water = 6.0f;
    float speed_over_ground = 5.0f;
    float course_over_ground = 165.0f;
    float apparent_wind_speed = 14.0f;
    float apparent_wind_angle = 250.0f;
    float true_wind_speed = 11.0f;
    float true_wind_direction = 5.0f;
    double spare[2] = {0.0, 0.0};
};

class CDlgOptions_ToolsForm {
  public:
    enum Control : int {
        kHollow = 2201,
        kLubberLineHdg,
        kLubberLineCog,
        kCourseLine,
        kShipShape,
        kShipShapeUsesCog,
        kScaleList,
        kVectorHidden,  // radios 0-3
        kVectorShort,
        kVectorStretchy,
        kVectorSuperSize,
        kSpdHdgPointer,
        kWind,
        kWindShadow,
        kWindLaylines,
        kWindAlpha,
        kApparentOff,  // radios 0-2
        kApparentLong,
        kApparentHuge,
        kTrueOff,  // radios 0-2
        kTrueLong,
        kTrueHuge,
        kPreview,
    };

    // A check box, or a radio group from its first radio, bound to a field.
    struct Binding {
        int id;
        std::vector<const char*> labels;  // one for a check box, one per radio
        int* (*field)();
        bool erase;  // its click repaints the page with erasing
    };
    static const std::vector<Binding>& Bindings();
    // "Angle (½)", the layline angle edit, binds g_NavTools.WindAlpha.
    static constexpr const char* kWindAlphaLabel = "Angle (½)";
    static constexpr const char* kShipShapeNote = "* * * Uses dimensions on AIS page * * *";
    static constexpr const char* kSpdHdgNote =
        "Requires an electronic compass and a water-speed (log) device";

    // The scale list, and the scales its positions stand for.
    static const std::vector<std::string>& ScaleTexts();
    static int ScaleIndexOf(int scale);  // 50000 0, 15000 2, 10000 3, 5000 4, other 1
    static int ScaleOfIndex(int index);  // 0 50000 ... 4 5000, any other 20000

    // The data exchange's load: the scale list's position from the setting.
    void OnLoadControls();

    // The preview: the frame filled white, the sample label box while the
    // position label is on, then the own ship and its wind tools through
    // the view (`view` may be null). `frame` is the preview's client area.
    void PaintPreview(kvo::raster::DC& dc, const kvo::raster::Rect& frame,
                      OptionsViewLink* view) const;

    int m_ScaleIndex = 1;
};
