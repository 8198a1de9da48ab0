// The "Ship's Position", "Ship Display" and "Custom Settings" pages.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/options/custom_settings_page.h"
#include "kvo/view/dialogs/options/options_test_support.h"
#include "kvo/view/dialogs/options/ship_display_page.h"
#include "kvo/view/dialogs/options/ship_position_page.h"
#include "platform/raster/raster.h"
#include "platform/sound/recording_sound.h"

namespace {

using kvo::raster::Rgb;
using optionstest::OptionsTest;

class ShipsPosition : public OptionsTest {
  protected:
    ShipsPosition() {
        kvo::sound::SetSoundOutput(sound);
        ShipAt(-33.86, 151.21);
        page.m_SavedLat = g_NMEA.m_Lat;
        page.m_SavedLon = g_NMEA.m_Lng;
    }
    ~ShipsPosition() override {
        WaitForSignals();
        kvo::sound::SetSoundOutput(nullptr);
    }
    CFrmShipForm page;
    std::shared_ptr<kvo::sound::RecordingSound> sound =
        std::make_shared<kvo::sound::RecordingSound>();
};

TEST_F(ShipsPosition, LeavingAnEditShowsTheParsedValueWithABeep) {
    const CFrmShipForm::EditLeft lat = page.OnKillFocusLatitude("-33.5");
    EXPECT_EQ(lat.edit, "-33.500000");
    EXPECT_EQ(lat.label, "Latitude: -33.5");
    EXPECT_DOUBLE_EQ(page.m_EntryLat, -33.5);
    const CFrmShipForm::EditLeft lon = page.OnKillFocusLongitude("151 12.6");
    EXPECT_EQ(lon.edit, "151.210000");
    EXPECT_EQ(lon.label, "Longitude: 151 12.6");
    WaitForSignals();
    // The same beep asked for while it sounds is merged into it.
    const auto events = sound->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], kvo::sound::ToneEvent(5000, 30));

    // Text that is no position shows the parser's failure value, which Set refuses.
    for (const char* typed : {"north", "", "95"}) {
        const CFrmShipForm::EditLeft bad = page.OnKillFocusLatitude(typed);
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.6f", CUtils::ParseLatLong(typed));
        EXPECT_EQ(bad.edit, shown) << typed;
        EXPECT_FALSE(page.OnSet()) << typed;
    }
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lat, -33.86);
}

TEST_F(ShipsPosition, SetMovesTheShipAndResetBringsItBack) {
    g_NavTools.Coordinates = 0;
    page.m_EntryLat = 0.0;  // the equator is "no position"
    page.m_EntryLon = 150.0;
    EXPECT_FALSE(page.OnSet());
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lat, -33.86);

    page.m_EntryLat = -34.5;
    page.m_EntryLon = 150.25;
    EXPECT_TRUE(page.OnSet());
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lat, -34.5);
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lng, 150.25);
    EXPECT_EQ(page.m_PositionText, "Position: Lat " + CUtils::FormatCoordinate(-34.5, "lat", 0, 6) +
                                       "   Long " + CUtils::FormatCoordinate(150.25, "long", 0, 6));

    page.OnReset();
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lat, -33.86);
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lng, 151.21);
    EXPECT_DOUBLE_EQ(page.m_EntryLat, -33.86);
    EXPECT_DOUBLE_EQ(page.m_EntryLon, 151.21);
}

TEST_F(ShipsPosition, ActivationRangeRingsAndDeadReckoning) {
    g_NavTools.RRings = 2;
    EXPECT_TRUE(page.OnSetActive());  // the first time: the tool tips are made
    EXPECT_FALSE(page.OnSetActive());
    EXPECT_NE(page.m_PositionText.find("Position: Lat "), std::string::npos);
    EXPECT_EQ(page.RangeRingState().enabled, true);
    EXPECT_EQ(page.RangeRingState().unit, "min");
    EXPECT_EQ(CFrmShipForm::RangeRings(1).unit, "nm");
    EXPECT_FALSE(CFrmShipForm::RangeRings(0).enabled);
    EXPECT_FALSE(CFrmShipForm::RangeRings(-1).enabled);
    page.m_DRMode = 0;
    EXPECT_FALSE(page.DrEditsEnabled());
    page.m_DRMode = 1;
    EXPECT_TRUE(page.DrEditsEnabled());
    EXPECT_EQ(page.OnManagePastTracks(), 12345);
    EXPECT_EQ(CFrmShipForm::ToolTips().size(), 6u);
    // The directly bound settings are the record's own fields.
    EXPECT_EQ(CFrmShipForm::Settings()[2].field(), &g_NavTools.RaceStart[0]);
}

TEST_F(OptionsTest, ShipDisplayScalesAndBindings) {
    struct Case {
        int scale;
        int index;
        int back;
    };
    for (const Case& c : {Case{50000, 0, 50000}, Case{20000, 1, 20000}, Case{15000, 2, 15000},
                          Case{10000, 3, 10000}, Case{5000, 4, 5000}, Case{7000, 1, 20000},
                          Case{25000, 1, 20000}}) {
        g_NavTools.ShipShapeScale = c.scale;
        CDlgOptions_ToolsForm page;
        page.OnLoadControls();
        EXPECT_EQ(page.m_ScaleIndex, c.index) << c.scale;
        EXPECT_EQ(CDlgOptions_ToolsForm::ScaleOfIndex(page.m_ScaleIndex), c.back);
        EXPECT_EQ(CDlgOptions_ToolsForm::ScaleTexts()[size_t(c.index)],
                  "1:" + std::to_string(c.back));
    }
    EXPECT_EQ(CDlgOptions_ToolsForm::ScaleOfIndex(-1), 20000);
    // Every binding names a field of its own; the three look-ahead lines erase.
    std::set<int*> fields;
    int erasing = 0;
    for (const auto& b : CDlgOptions_ToolsForm::Bindings()) {
        fields.insert(b.field());
        erasing += b.erase;
    }
    EXPECT_EQ(fields.size(), CDlgOptions_ToolsForm::Bindings().size());
    EXPECT_EQ(erasing, 3);
}

TEST_F(OptionsTest, TheShipDisplayPreviewShowsTheLabelBoxWhileTheLabelIsOn) {
    kvo::raster::Raster picture(200, 200);
    kvo::raster::DC dc(picture);
    dc.FillSolidRect({0, 0, 200, 200}, Rgb(0, 0, 0));
    const kvo::raster::Rect frame{10, 10, 110, 190};
    CDlgOptions_ToolsForm page;
    g_NavTools.Label = 2;
    page.PaintPreview(dc, frame, &view);
    EXPECT_EQ(picture.Pixel(5, 5), Rgb(0, 0, 0));                   // outside the frame
    EXPECT_EQ(picture.Pixel(15, 15), Rgb(255, 255, 255));           // the frame is white
    EXPECT_EQ(picture.Pixel(10 + 16, 10 + 150), Rgb(128, 40, 40));  // the label box
    EXPECT_EQ(view.calls, (std::vector<std::string>{"preview"}));
    ASSERT_NE(view.sample, nullptr);

    g_NavTools.Label = 0;
    page.PaintPreview(dc, frame, nullptr);
    EXPECT_EQ(picture.Pixel(10 + 16, 10 + 150), Rgb(255, 255, 255));
}

TEST_F(OptionsTest, CustomSettingsTablesAndBuoyage) {
    CDlgOptions_DisplayForm page;
    EXPECT_EQ(CDlgOptions_DisplayForm::RadioGroups().size(), 6u);
    EXPECT_EQ(CDlgOptions_DisplayForm::Toggles().size(), 17u);
    int hidden = 0;
    for (const auto& t : CDlgOptions_DisplayForm::Toggles()) hidden += !t.shown;
    EXPECT_EQ(hidden, 1);  // "3D View"
    page.OnIntPicture();
    EXPECT_EQ(page.m_NavAids, 1);
    kvo::chartlib::StartRecording();
    page.OnApply();
    page.OnUsaPicture();
    page.OnApply();
    EXPECT_EQ(kvo::chartlib::RecordedCalls(),
              (std::vector<std::string>{"ovSetMarinePresentationMode(0)",
                                        "ovSetMarinePresentationMode(1)"}));
}

}  // namespace
