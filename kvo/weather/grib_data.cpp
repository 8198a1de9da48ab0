// The kind table, the shading colours and the persistent display settings.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kvo/weather/grib.h"
#include "platform/profile/profile_store.h"

namespace {

// Maps GRIB parameter numbers to a name and the setting that switches their display, builds the
// shading palette, and turns the display settings into a fixed-position string and back.
// SaveGribSettings stores the string made by FormatGribDisplayString in the profile, with the
// lengths, split height and folder under keys of their own. FormatGribDisplayString and
// ParseGribDisplayString are tied only by character positions 0 to 32, so a change to the layout
// in one needs the same change in the other.
struct KindRow {
    int parameter;
    const char* name;
    // A pointer to member, bound to no settings object: it is applied to one with .* and lets
    // several parameters share a switch, as 33 and 34 share m_Wind.
    int GribDisplaySettings::*flag;
};

// WMO code table 2 parameters the overlay knows.
const KindRow kKinds[] = {
    {2, "Pressure", &GribDisplaySettings::m_Pressure},
    {7, "500mb", &GribDisplaySettings::m_Height500},
    {11, "Temperature", &GribDisplaySettings::m_Temperature},
    {80, "Temperature", &GribDisplaySettings::m_Temperature},
    {33, "Wind", &GribDisplaySettings::m_Wind},
    {34, "Wind", &GribDisplaySettings::m_Wind},
    {49, "Current", &GribDisplaySettings::m_CurrentSeaLevel},
    {50, "Current", &GribDisplaySettings::m_CurrentSeaLevel},
    {59, "Rain (Rate)", &GribDisplaySettings::m_RainRate},
    {61, "Rain (Total)", &GribDisplaySettings::m_RainTotal},
    {82, "Mean Sea Level", &GribDisplaySettings::m_CurrentSeaLevel},
    {91, "Ice Cover [#91]", &GribDisplaySettings::m_IceSnow},
    {100, "Waves (Height)", &GribDisplaySettings::m_WavesHeight},
    {101, "Waves (Direct)", &GribDisplaySettings::m_WavesDirection},
    {103, "Waves (Period)", &GribDisplaySettings::m_WavesPeriod},
    {238, "Snow Cover [#238]", &GribDisplaySettings::m_IceSnow},
};

const char* kSection = "Settings\\GRIBS";

}  // namespace

GribKind GribKindOf(int parameter) {
    for (const KindRow& k : kKinds)
        if (k.parameter == parameter) return {parameter, k.name, k.flag};
    // The unknown number is handed back with a null flag, so a caller has to test the flag before
    // applying it to a settings object.
    return {parameter, "unknown data", nullptr};
}

std::vector<uint32_t> BuildGribColourTable() {
    std::vector<uint32_t> colours(kGribColours);
    const float n = static_cast<float>(kGribColours);
    for (int i = 0; i < kGribColours; ++i) {
        const float fi = static_cast<float>(i);
        // Red falls from 255 at i = 0 and is cut to 0 from i = 140; green peaks at 255 at i = 85;
        // blue stays 0 up to i = 10 and then climbs.
        const int red = i < 140 ? static_cast<int>((n - 10 - fi) / (n - 10) * 255.0f) : 0;
        const int green = static_cast<int>((n - std::abs(fi - 85.0f) * (n + 20) / n) / n * 255.0f);
        const int blue = i > 10 ? static_cast<int>((fi - 10) / (n - 10) * 255.0f) : 0;
        // The ramp is stored backwards, so i = 0, the full red end, lands in the last entry. Red
        // takes the low byte, green the next and blue the third.
        colours[static_cast<size_t>(kGribColours - 1 - i)] = static_cast<uint32_t>(red) |
                                                             (static_cast<uint32_t>(green) << 8) |
                                                             (static_cast<uint32_t>(blue) << 16);
    }
    return colours;
}

namespace {

// A two-digit field of the string: a text of 100 or more (or a sign) would
// print wider and shift every later position on the next read.
int TwoDigits(const std::string& text) {
    // atoi gives 0 for text that does not start with a number. So "6" becomes 6 and prints as 06,
    // "120" becomes 99 and "-3" becomes 0.
    return std::clamp(std::atoi(text.c_str()), 0, 99);
}

}  // namespace

std::string FormatGribDisplayString(const GribDisplaySettings& s, int showGribs) {
    char buf[160];
    // The dashes fall at positions 7, 16 and 22, and the two-digit fields start at 8, 11 and 13.
    // The on/off flags have to be 0 or 1, because the parser finds fields by position and takes
    // only the character 1 as on.
    std::snprintf(
        buf, sizeof buf, "%i%i%i%i%i%i%i-%02i%i%02i%02i%i-%i%i%i%i%i-%i%i%i%i%i%i%i%i%i%i",
        showGribs, s.m_Wind, s.m_Pressure, s.m_Temperature, s.m_WavesHeight, s.m_Height500,
        s.m_RainRate, TwoDigits(s.m_HoursForCurrent), s.m_SpareValue & 0xFF,
        TwoDigits(s.m_SpareText), TwoDigits(s.m_AnimateSeconds), s.m_Animate, s.m_ColouredPoles,
        s.m_ColouredFlags, s.m_ShowFlags, s.m_Large, s.m_DitherShade, s.m_ShowBoxes, s.m_ShowLegend,
        s.m_PressureSolid, s.m_Fahrenheit, s.m_RainTotal, s.m_SpareFlag, s.m_WavesDirection,
        s.m_WavesPeriod, s.m_IceSnow, s.m_CurrentSeaLevel);
    return buf;
}

void ParseGribDisplayString(const std::string& text, GribDisplaySettings& s, int& showGribs) {
    // A short string still yields the positions up to 32.
    const std::string t = text + "111";
    // For a string cut to 30 characters, the added ones supply positions 30 to 32, which then read
    // as on. A full string of 33 characters is not affected, since they land behind position 32.
    auto set = [&](size_t pos) { return pos < t.size() && t[pos] == '1' ? 1 : 0; };
    // The size test comes first because substr throws when the start lies beyond the end. The
    // field stays text, leading zero included.
    auto two = [&](size_t pos) { return pos < t.size() ? t.substr(pos, 2) : std::string(); };
    showGribs = set(0);
    s.m_Wind = set(1);
    s.m_Pressure = set(2);
    s.m_Temperature = set(3);
    s.m_WavesHeight = set(4);
    s.m_Height500 = set(5);
    s.m_RainRate = set(6);
    s.m_HoursForCurrent = two(8);
    s.m_SpareValue = set(10);
    s.m_SpareText = two(11);
    s.m_AnimateSeconds = two(13);
    s.m_Animate = set(15);
    s.m_ColouredPoles = set(17);
    s.m_ColouredFlags = set(18);
    s.m_ShowFlags = set(19);
    s.m_Large = set(20);
    s.m_DitherShade = set(21);
    s.m_ShowBoxes = set(23);
    s.m_ShowLegend = set(24);
    s.m_PressureSolid = set(25);
    s.m_Fahrenheit = set(26);
    s.m_RainTotal = set(27);
    s.m_SpareFlag = set(28);
    s.m_WavesDirection = set(29);
    s.m_WavesPeriod = set(30);
    s.m_IceSnow = set(31);
    s.m_CurrentSeaLevel = set(32);
}

void SaveGribSettings(const GribDisplaySettings& s, int showGribs, int splitHeight,
                      const std::string& airmailFolder) {
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    // Declared before the first write and alive until the function returns, so the six writes
    // below all fall within the batch's lifetime.
    kvo::profile::ProfileBatch batch(profile);
    profile.WriteString(kSection, "Set_Display", FormatGribDisplayString(s, showGribs));
    profile.WriteInt(kSection, "Set_polelen", s.m_PoleLength);
    profile.WriteInt(kSection, "Set_flaglen", s.m_FlagLength);
    profile.WriteInt(kSection, "Set_flagangle", s.m_FlagAngle);
    profile.WriteInt(kSection, "Files_SplitHgt", splitHeight);
    profile.WriteString(kSection, "Files_Airmail", airmailFolder);
}
