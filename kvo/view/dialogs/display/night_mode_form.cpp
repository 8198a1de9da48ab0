/*
 * Keeps the night mode choices in the view itself: a click writes the level or scheme there, and
 * ApplyNightMode then derives the palette, window colours and panel backgrounds from what the view
 * holds. The constructor remembers the level and scheme it finds, and OnEnd puts those two back
 * when the dialog was not accepted. Window colours come from one table, whose first entry is read
 * from the system. OnCustom stands apart and only offers to open a theme file.
 */
#include "kvo/view/dialogs/display/night_mode_form.h"

#include <algorithm>
#include <filesystem>

#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/display/display_view_link.h"
#include "platform/raster/raster.h"
#include "platform/shell/shell_open.h"

using kvo::raster::Rgb;

namespace {

// A scheme from the colours of its parts.
struct SchemeParts {
    // NightColourSchemes fills these eleven by position, so a change of order here needs the same
    // change in each scheme there.
    uint32_t face, window, text, title, title_text, highlight, highlight_text, shadow, dark, light,
        grey_text;
};

// Spreads the eleven parts over thirty elements, so many elements share a part. In the red scheme
// entry 5 is the window colour, Rgb(32, 0, 0), and entry 15 the face, Rgb(64, 0, 0).
WindowColourSet Scheme(const SchemeParts& p) {
    // In the order of SystemColourElements.
    return {p.face,   p.face,      p.title,          p.shadow,     p.face,      p.window,
            p.dark,   p.text,      p.text,           p.title_text, p.face,      p.face,
            p.face,   p.highlight, p.highlight_text, p.face,       p.shadow,    p.grey_text,
            p.text,   p.grey_text, p.light,          p.dark,       p.face,      p.text,
            p.window, p.title,     p.shadow,         p.highlight,  p.highlight, p.face};
}

WindowColourSet UserColours() {
    WindowColourSet colours{};
    CUtils::ReadSystemColours(colours.data(), kSystemColourCount);
    return colours;
}

}  // namespace

const std::vector<WindowColourSet>& NightColourSchemes() {
    // Built once, on the first call. ColoursOf comes here before its result is passed to
    // ApplySystemColours, so entry 0 is read before this form has applied any colours, and
    // "Normal" can give them back.
    static const std::vector<WindowColourSet> schemes = {
        UserColours(),
        Scheme({Rgb(128, 128, 128), Rgb(160, 160, 160), Rgb(0, 0, 0), Rgb(96, 96, 96),
                Rgb(200, 200, 200), Rgb(64, 64, 64), Rgb(220, 220, 220), Rgb(64, 64, 64),
                Rgb(32, 32, 32), Rgb(176, 176, 176), Rgb(80, 80, 80)}),
        Scheme({Rgb(64, 0, 0), Rgb(32, 0, 0), Rgb(200, 0, 0), Rgb(96, 0, 0), Rgb(255, 64, 64),
                Rgb(128, 0, 0), Rgb(255, 96, 96), Rgb(32, 0, 0), Rgb(0, 0, 0), Rgb(96, 0, 0),
                Rgb(128, 0, 0)}),
        Scheme({Rgb(24, 24, 24), Rgb(0, 0, 0), Rgb(140, 140, 140), Rgb(40, 40, 40),
                Rgb(170, 170, 170), Rgb(64, 64, 64), Rgb(200, 200, 200), Rgb(16, 16, 16),
                Rgb(0, 0, 0), Rgb(48, 48, 48), Rgb(90, 90, 90)}),
    };
    return schemes;
}

const std::vector<const char*>& CDlgNightModeForm::LevelLabels() {
    // The ampersand marks the access key. The first label starts with the digit zero, so the keys
    // run from 0 to 9 like the steps.
    static const std::vector<const char*> labels = {"&0ff", "&1", "&2", "&3", "&4",
                                                    "&5",   "&6", "&7", "&8", "&9"};
    return labels;
}

const std::vector<const char*>& CDlgNightModeForm::SchemeLabels() {
    static const std::vector<const char*> labels = {"Normal", "Grey", "Red", "Black"};
    return labels;
}

// The palette is not saved, since PaletteOf works it out again from the level.
CDlgNightModeForm::CDlgNightModeForm(DisplayViewLink& view)
    : m_View(view),
      m_SavedLevel(view.DisplaySettings().m_NightLevel),
      m_SavedScheme(view.ColourScheme()) {}

void CDlgNightModeForm::OnInitDialog() {
    const int level = m_View.DisplaySettings().m_NightLevel;
    const int* found = std::find(std::begin(kLevels), std::end(kLevels), level);
    // A level that is not in the table gives -1, which leaves no button checked.
    m_LevelRadio = found == std::end(kLevels) ? -1 : static_cast<int>(found - kLevels);
    m_SchemeRadio = m_View.ColourScheme();
}

void CDlgNightModeForm::OnLevel(int step) {
    if (step < 0 || step >= kLevelCount) return;
    m_LevelIndex = step;
    // Stored before ApplyNightMode, which reads the level back from the view. Step 5 stores 60,
    // and that gives palette 3.
    m_View.DisplaySettings().m_NightLevel = kLevels[step];
    m_LevelRadio = step;
    ApplyNightMode();
}

void CDlgNightModeForm::OnScheme(int scheme) {
    if (scheme < 0 || scheme > 3) return;
    m_SchemeIndex = scheme;
    m_View.ColourScheme() = scheme;
    m_SchemeRadio = scheme;
    ApplyNightMode();
}

namespace {

// The palette of a night level, and the colours of a scheme (normal for
// any value that is none).
int PaletteOf(int level) {
    // The level alone decides, whatever the scheme: 120 gives palette 0, and 60 or any other level
    // gives 3.
    return level == 120 ? 0 : 3;
}
const WindowColourSet& ColoursOf(int scheme) {
    const std::vector<WindowColourSet>& schemes = NightColourSchemes();
    return schemes[scheme >= 0 && scheme <= 3 ? size_t(scheme) : 0];
}

}  // namespace

void CDlgNightModeForm::ApplyNightMode() {
    ChartViewStoredValues& v = m_View.DisplaySettings();
    v.m_Palette = PaletteOf(v.m_NightLevel);
    const int scheme = m_View.ColourScheme();
    CUtils::ApplySystemColours(ColoursOf(scheme).data());
    // The panels follow the scheme and not the level: level 60 with scheme 0 keeps the targets
    // panel white, while scheme 2 turns it to Rgb(192, 192, 192).
    const bool night = scheme != 0;
    m_View.SetPanelBackground(DisplayViewLink::kTargetsPanel,
                              night ? Rgb(192, 192, 192) : Rgb(255, 255, 255));
    m_View.SetPanelBackground(DisplayViewLink::kNavigationPanel,
                              night ? Rgb(128, 170, 170) : Rgb(192, 255, 255));
    m_View.SetPanelBackground(DisplayViewLink::kDestinationPanel,
                              night ? Rgb(128, 40, 40) : Rgb(255, 0, 0));
    m_View.RefreshDestinationPanel();
    m_View.SetRedrawChart();
    m_View.RepaintNow();
}

void CDlgNightModeForm::OnCustom() {
    namespace fs = std::filesystem;
    const std::string root = CUtils::GetDataRootPath();
    std::vector<fs::path> themes;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and ends in the same message as one without themes. Subfolders are not searched.
    for (const auto& entry : fs::directory_iterator(root, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".theme")
            themes.push_back(entry.path());
    if (themes.empty()) {
        AskUser("No Window's Theme file found in KVO folder", kThemeCaption);
        return;
    }
    // Directory order is unspecified, so sorting makes the choice of the first file repeatable.
    std::sort(themes.begin(), themes.end());
    const fs::path& theme = themes.front();
    const std::string text =
        "\"" + theme.filename().string() + "\"" + "\n\n" +
        "The 'Display Properties' utility will now load,\nallowing customising of the Window's "
        "colour scheme.\n(Change to the 'Appearance' page and select the 'Advanced' "
        "button)\n\nSave your settings to the '.theme' file in the KVO folder for \nyour "
        "convenience for the next use.";
    if (!AskUser(text, kThemeCaption, UserPrompt::kOkCancel)) return;
    // The file may have gone while the prompt was open; then nothing is opened.
    if (CUtils::FileExists(theme.string()))
        kvo::shell::Opener().Open(theme.string(), theme.parent_path().string());
}

void CDlgNightModeForm::OnEnd(bool ok) {
    ChartViewStoredValues& v = m_View.DisplaySettings();
    // OK has nothing to copy, as the clicks already wrote to the view. Cancel restores before the
    // palette and colours are derived below, so going back from level 60 to 120 also gives palette
    // 0.
    if (!ok) {
        v.m_NightLevel = m_SavedLevel;
        m_View.ColourScheme() = m_SavedScheme;
    }
    v.m_Palette = PaletteOf(v.m_NightLevel);
    const int scheme = m_View.ColourScheme();
    CUtils::ApplySystemColours(ColoursOf(scheme).data());
    // A night scheme leaves this panel at a darker grey than the dialog showed while open, 100
    // instead of 192.
    m_View.SetPanelBackground(DisplayViewLink::kTargetsPanel,
                              scheme != 0 ? Rgb(100, 100, 100) : Rgb(255, 255, 255));
    m_View.SetWindPanelNightColours(scheme > 0);
    m_View.SetRedrawChart();
    m_View.InvalidateView();
}
