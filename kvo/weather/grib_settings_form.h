#pragma once
// The window-free half of "GRIB View Settings" (CDlgGribSettings, template
// 143), the modal dialog behind the viewer's "Se&ttings...": it edits the
// viewer's display settings record in place. Each check box and picture
// click writes the controls into the record at once, "Preview" redraws the
// chart with the record as it stands, and there is no cancel. The record
// reaches the profile when the GRIB data object saves its settings at the
// chart view's end.

#include <functional>
#include <string>
#include <vector>

#include "kvo/weather/grib.h"
#include "kvo/weather/grib_viewer_form.h"

namespace kvo::profile {
class ProfileStore;
}

class GribSettingsForm {
  public:
    // Control ids of the template.
    enum : int {
        kLarge = 1099,
        kColouredPoles = 1100,
        kShowFlags = 1101,
        kDitherShade = 1102,
        kHoursForCurrent = 1103,
        kAnimateSeconds = 1104,
        kShowBoxes = 1105,
        kShowLegend = 1106,
        kPreview = 1107,
        kCelsius = 1116,
        kIsobars = 1117,
        kSolidColours = 1118,
        kFahrenheit = 1119,
        kColouredFlags = 1121,
    };

    // The check boxes and the record field each edits.
    struct CheckBox {
        int m_Control;
        const char* m_Label;
        int GribDisplaySettings::*m_Field;
    };
    static const std::vector<CheckBox>& CheckBoxes();
    // The two radio groups: the control of each value.
    struct RadioGroup {
        int GribDisplaySettings::*m_Field;
        int m_Controls[2];
        const char* m_Labels[2];
    };
    static const std::vector<RadioGroup>& RadioGroups();
    // The clickable pictures: the bitmap shown and the field each sets (or,
    // for the dither picture, toggles).
    struct Picture {
        int m_Control;
        int m_Bitmap;
        int GribDisplaySettings::*m_Field;
        int m_Value;  // -1: toggles the field
    };
    static const std::vector<Picture>& Pictures();

    // The viewer's record, its window rectangle (for the first placement)
    // and the chart view's redraw for "Preview" (none: Preview does nothing).
    GribSettingsForm(GribDisplaySettings& record, const GribWindowRect& viewer,
                     std::function<void()> preview);

    // "Coloured Flags" can be changed only while flags are shown.
    bool ColouredFlagsEnabled() const { return m_Record.m_ShowFlags != 0; }
    // A picture click (after the window read its controls into the record);
    // false for a control that is no picture.
    bool OnPictureClick(int control);
    void OnPreview();

    // Where the window opens (its own size kept): the saved "S Win" left
    // and top, else beside the viewer, its top level with the viewer's.
    struct Position {
        int m_X = 0, m_Y = 0;
    };
    Position InitialPosition(const kvo::profile::ProfileStore& profile) const;
    void SavePlacement(kvo::profile::ProfileStore& profile, const GribWindowRect& rect) const;

    GribDisplaySettings& m_Record;
    GribWindowRect m_Viewer;

  private:
    std::function<void()> m_Preview;
};
