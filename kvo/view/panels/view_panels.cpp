#include "kvo/view/panels/view_panels.h"

#include <cstdlib>

#include "kvo/core/util/str_printf.h"
#include "kvo/res/string_table.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAISAndARPATargets = 37029,
    kClear = 36251,
    kCompact = 36035,
    kDestination = 36045,
    kDestinationInfoHowTo = 37033,
    kDetail = 36047,
    kHideText = 36074,
    kMessages = 36109,
    kNavigation = 36117,
    kNormal = 36128,
    kRouteLeg = 36171,
    kShipsData = 36187,
    kSizeText = 36193,
    kStamp = 36300,
    kStartupTime = 36203,
    kTargetListEmptyNote = 37028,
    kTargetsString = 36214,
    kWindText = 36297,
};

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>(r | (g << 8) | (b << 16));
}
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kNavy = Rgb(0, 0, 128);
constexpr const char* kWindowsSection = "Settings\\Windows";
// A saved rectangle narrower or lower than this is no place of a panel.
constexpr int kSmallestSaved = 50;

// Buttons laid out along the bottom, by kind.
constexpr int kButtonCounts[kPanelCount] = {2, 3, 2, 1, 2, 2, 1};

}  // namespace

ViewPanels::ViewPanels(MessageLog& log, float text_scale) {
    for (int kind = 0; kind < kPanelCount; ++kind)
        m_Panels[kind] = std::make_unique<ViewPanelForm>(kind, log, text_scale);
}

int ViewPanels::CreateDataPanels(int width, int height, int button_height) {
    for (int kind = 0; kind < kPanelCount; ++kind) {
        ViewPanelForm& p = *m_Panels[kind];
        p.m_ButtonCount = kButtonCounts[kind];
        p.m_BaseWidth = width;
        p.m_BaseHeight = height;
        p.m_ButtonHeight = button_height;
    }
    m_Panels[kShipPanel]->m_BaseWidth = static_cast<int>(width * 0.9);
    m_Panels[kShipPanel]->m_BaseHeight = static_cast<int>(height * 0.6060606);
    m_Panels[kMessagesPanel]->m_BaseWidth = static_cast<int>(width * 1.3);
    m_Panels[kMessagesPanel]->m_BaseHeight = static_cast<int>(height * 1.5);

    // In the order the program has always set them up.
    ViewPanelForm& targets = *m_Panels[kTargetsPanel];
    targets.m_Title = ResString(kTargetsString);
    targets.m_BackColour = kWhite;
    targets.m_LastColour = kBlack;
    targets.SetAlignment(1);
    targets.PostPanelMessage(ResString(kAISAndARPATargets) + "\n\n", 10, kPreviousColour, true);
    targets.PostPanelMessage(ResString(kTargetListEmptyNote) + "\n\n", 8, kPreviousColour, false);
    targets.ShowListButton(true);
    targets.m_Button1.label = ResString(kDetail);
    targets.m_Hide.label = ResString(kHideText);

    ViewPanelForm& objects = *m_Panels[kChartObjectsPanel];
    objects.m_Title = "Chart Objects";
    objects.m_BackColour = kWhite;
    objects.m_LastColour = kBlack;
    objects.SetAlignment(1);
    objects.PostPanelMessage(
        "Hold down SHIFT key while in Object Info Mode \nto display chart objects here", 10,
        Rgb(50, 50, 50), false);
    objects.m_Button1.label = "Reset";

    ViewPanelForm& n2d = *m_Panels[kN2DPanel];
    n2d.m_Title = ResString(kDestination);
    n2d.m_BackColour = Rgb(255, 0, 0);
    n2d.m_LastColour = kBlack;
    n2d.SetAlignment(3);
    n2d.PostPanelMessage("N2D", 20, kWhite, true);
    n2d.AppendNewLine();
    n2d.AppendNewLine();
    n2d.PostPanelMessage(ResString(kDestinationInfoHowTo), 10, Rgb(180, 180, 180), false);
    n2d.m_Button1.label = ResString(kRouteLeg);

    ViewPanelForm& ship = *m_Panels[kShipPanel];
    ship.m_Title = ResString(kShipsData);
    ship.m_BackColour = kBlack;
    ship.m_LastColour = kWhite;
    ship.SetAlignment(3);
    ship.m_SizeButton = 1;
    ship.m_Button1.label = ResString(kCompact);
    ship.m_Hide.label = ResString(kSizeText);

    ViewPanelForm& messages = *m_Panels[kMessagesPanel];
    messages.m_Title = ResString(kMessages);
    messages.m_LastColour = kBlack;
    messages.SetAlignment(1);
    messages.PostPanelMessage(ResString(kStartupTime) + "\n", 10, kBlack, true);
    messages.PostTimeStamp(true);
    messages.PostTimeStamp(false);
    messages.m_Button1.label = ResString(kClear);
    messages.m_Extra.label = ResString(kStamp);

    ViewPanelForm& wind = *m_Panels[kWindPanel];
    wind.m_Title = ResString(kWindText);
    wind.m_BackColour = kWhite;
    wind.m_LastColour = kNavy;
    wind.SetAlignment(3);
    wind.m_Button1.label = "Settings";

    ViewPanelForm& nav = *m_Panels[kNavPanel];
    nav.m_Title = ResString(kNavigation);
    nav.m_BackColour = Rgb(192, 255, 255);
    nav.m_LastColour = kNavy;
    nav.SetAlignment(3);
    return 1;
}

PanelRect ViewPanels::DefaultPlace(int kind, const PanelRect& r) const {
    const ViewPanelForm& p = *m_Panels[kind];
    const int x = kind == 0 ? r.left + 35 : r.right - p.m_BaseWidth - 10 * (kind + 1);
    const int y = kind == 0 ? r.top + 80 : 20 * (kind + 1);
    return {x, y, x + p.m_BaseWidth, y + p.m_BaseHeight};
}

PanelPlacements ViewPanels::RestorePanelLayout(const kvo::profile::ProfileStore& profile,
                                               const PanelRect& main_window) {
    ViewPanelForm& ship = *m_Panels[kShipPanel];
    ship.m_Scale = static_cast<float>(profile.GetInt(kWindowsSection, "VP0_size", 1));
    const int compact = profile.GetInt(kWindowsSection, "VP_SHIP_compact", 0);
    ship.m_Mode = 4 * compact;
    if (compact != 0) ship.m_Button1.label = ResString(kNormal);

    PanelPlacements places;
    for (int kind = 0; kind < kPanelCount; ++kind) {
        const auto value = [&](const char* what, int def) {
            return profile.GetInt(kWindowsSection, StrPrintf("VP%i_%s", kind, what), def);
        };
        const PanelRect r{value("left", 0), value("top", 0), value("right", 20),
                          value("bottom", 20)};
        if (std::abs(r.right - r.left) < kSmallestSaved ||
            std::abs(r.bottom - r.top) < kSmallestSaved) {
            const PanelRect d = DefaultPlace(kind, main_window);
            places[kind] = {d.left, d.top, d.Width() + 1, d.Height()};
            continue;
        }
        // Saved with its right edge outside the window (left + width), so
        // the width is read back as it was; one more would grow it each run.
        places[kind] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    return places;
}

PanelPlacements ViewPanels::ArrangePanels(const PanelRect& main_window) {
    m_Panels[kShipPanel]->m_Scale = 1.0f;
    PanelPlacements places;
    for (int kind = 0; kind < kPanelCount; ++kind) {
        const PanelRect r = DefaultPlace(kind, main_window);
        places[kind] = {r.left, r.top, r.Width() + 1, r.Height()};
    }
    return places;
}
