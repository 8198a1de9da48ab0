#pragma once
// The plain half of "Night Mode Settings" (CDlgNightMode) and of the view's
// run of it (CTesselView::RunNightModeForm): the chart's brightness step
// and the window colour scheme, each applied the moment it is chosen; a
// Cancel gives back what was there before. Window colours go through the
// system-colour layer (kvo/core/util/system_colours.h), which recolours
// our own windows only. UI thread only.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kvo/core/util/system_colours.h"

class DisplayViewLink;

using WindowColourSet = std::array<uint32_t, kSystemColourCount>;

// The four schemes: 0 the user's own colours (read once, when first asked
// for), 1 grey, 2 red, 3 black.
const std::vector<WindowColourSet>& NightColourSchemes();

class CDlgNightModeForm {
  public:
    static constexpr int kLevelCount = 10;
    // Dimming levels by brightness step "&0ff", "&1" ... "&9".
    static constexpr int kLevels[kLevelCount] = {120, 108, 96, 84, 72, 60, 48, 36, 24, 12};
    static const std::vector<const char*>& LevelLabels();
    static const std::vector<const char*>& SchemeLabels();  // "Normal", "Grey", "Red", "Black"
    static constexpr const char* kThemeCaption = "Customise Windows Theme";

    explicit CDlgNightModeForm(DisplayViewLink& view);

    // The radios of the view's level (none when it is no step) and scheme.
    void OnInitDialog();
    // A brightness step or a scheme chosen: it acts at once.
    void OnLevel(int step);
    void OnScheme(int scheme);
    void ApplyNightMode();
    // "Custom ...": the first "*.theme" file of the data root, opened with
    // the desktop's program for it once the user agrees.
    void OnCustom();
    // The view's side after the run: a Cancel restores the level and the
    // scheme it had before, then the palette, colours and panels follow.
    void OnEnd(bool ok);

    int m_LevelIndex = 0;
    int m_SchemeIndex = 0;
    int m_LevelRadio = -1;
    int m_SchemeRadio = -1;

  private:
    DisplayViewLink& m_View;
    int m_SavedLevel;
    int m_SavedScheme;
};
