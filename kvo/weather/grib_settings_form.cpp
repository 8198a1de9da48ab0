// The GRIB View Settings dialog's controls, pictures, preview and placement.

#include "kvo/weather/grib_settings_form.h"

#include "platform/profile/profile_store.h"

namespace {

const char* kWindowPos = "Settings\\GRIBS\\WindowPos";
using S = GribDisplaySettings;

}  // namespace

const std::vector<GribSettingsForm::CheckBox>& GribSettingsForm::CheckBoxes() {
    static const std::vector<CheckBox> kBoxes = {
        {kColouredPoles, "Coloured Poles", &S::m_ColouredPoles},
        {kShowFlags, "Show flags", &S::m_ShowFlags},
        {kColouredFlags, "Coloured Flags", &S::m_ColouredFlags},
        {kDitherShade, "Dither/shade", &S::m_DitherShade},
        {kLarge, "Large", &S::m_Large},
        {kShowLegend, "Show Colour Scale Legend", &S::m_ShowLegend},
        {kShowBoxes, "Show Bounding Boxes", &S::m_ShowBoxes},
    };
    return kBoxes;
}

const std::vector<GribSettingsForm::RadioGroup>& GribSettingsForm::RadioGroups() {
    static const std::vector<RadioGroup> kGroups = {
        {&S::m_PressureSolid, {kIsobars, kSolidColours}, {"isobars", "solid colours"}},
        {&S::m_Fahrenheit, {kCelsius, kFahrenheit}, {"°Celsius", "°Fahrenheit"}},
    };
    return kGroups;
}

const std::vector<GribSettingsForm::Picture>& GribSettingsForm::Pictures() {
    static const std::vector<Picture> kPictures = {
        {1108, 135, &S::m_ColouredPoles, 1}, {1109, 462, &S::m_ColouredPoles, 0},
        {1110, 462, &S::m_ShowFlags, 1},     {1111, 140, &S::m_ShowFlags, 0},
        {1122, 227, &S::m_ColouredFlags, 1}, {1123, 462, &S::m_ColouredFlags, 0},
        {1120, 463, &S::m_DitherShade, -1},  {1112, 137, &S::m_PressureSolid, 0},
        {1113, 463, &S::m_PressureSolid, 1}, {1114, 145, &S::m_Fahrenheit, 0},
        {1115, 147, &S::m_Fahrenheit, 1},
    };
    return kPictures;
}

GribSettingsForm::GribSettingsForm(GribDisplaySettings& record, const GribWindowRect& viewer,
                                   std::function<void()> preview)
    : m_Record(record), m_Viewer(viewer), m_Preview(std::move(preview)) {}

bool GribSettingsForm::OnPictureClick(int control) {
    for (const Picture& p : Pictures()) {
        if (p.m_Control != control) continue;
        int& field = m_Record.*p.m_Field;
        field = p.m_Value < 0 ? !field : p.m_Value;
        return true;
    }
    return false;
}

void GribSettingsForm::OnPreview() {
    if (m_Preview) m_Preview();
}

GribSettingsForm::Position GribSettingsForm::InitialPosition(
    const kvo::profile::ProfileStore& profile) const {
    GribWindowRect saved;
    if (ParseGribWindowRect(profile.GetString(kWindowPos, "S Win", "no default"), saved))
        return {saved.m_Left, saved.m_Top};
    return {m_Viewer.m_Right, m_Viewer.m_Top};
}

void GribSettingsForm::SavePlacement(kvo::profile::ProfileStore& profile,
                                     const GribWindowRect& rect) const {
    profile.WriteString(kWindowPos, "S Win", FormatGribWindowRect(rect));
}
