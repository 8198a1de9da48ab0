// The options sheet's window: through the modal answerer, the sheet's form
// gets the answer and the take-back runs as after the user's OK; and in the
// user's hands, the Ship's Position page's edits, Set and Reset move the
// own ship at once, and its check boxes and radios enable what they govern.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <map>

#include "kvo/view/dialogs/options/dlg_fuel_settings.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/options_test_support.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"
#include "testing/test_support.h"

namespace {

using F = CFrmShipForm;
using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class OptionsSheetWindow : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        optionstest::FreshSheetSettings();
        optionstest::FreshHub();
        // The own ship, and the chart centred on it.
        g_NMEA.m_Lat = -33.8;
        g_NMEA.m_Lng = 151.3;
        int north = 0, east = 0;
        ovDegree2Merc(-33.8, 151.3, &north, &east);
        ovHome(north, east);
    }
    void TearDown() override {
        optionstest::FreshSheetSettings();
        optionstest::FreshHub();
        GuiTest::TearDown();
    }

    // Runs the sheet with `steps` done in the user's place once it shows;
    // the steps end it.
    int RunByHand(CDlgBase& dialog, std::function<void()> steps) {
        kvo::view::SetModalAnswerer(nullptr);
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!dialog.IsModal()) return;
            timer.Stop();
            // Off the screen: the tests running beside this one take
            // pictures of their own windows.
            dialog.Move(-3000, -3000);
            steps();
        });
        timer.Start(50);
        return dialog.RunModal();
    }
    template <typename T>
    static T* Control(wxWindow& in, int id) {
        auto* w = dynamic_cast<T*>(in.FindWindow(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    static void Click(wxWindow* w, wxEventType type = wxEVT_BUTTON) {
        wxCommandEvent e(type, w->GetId());
        e.SetEventObject(w);
        if (type == wxEVT_CHECKBOX) e.SetInt(dynamic_cast<wxCheckBox*>(w)->GetValue());
        w->GetEventHandler()->ProcessEvent(e);
    }
    static void LeaveEdit(wxTextCtrl* edit, const char* typed) {
        edit->ChangeValue(typed);
        wxFocusEvent left(wxEVT_KILL_FOCUS, edit->GetId());
        left.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(left);
    }

    optionstest::RecordingView view;
};

TEST_F(OptionsSheetWindow, TheAnswererFillsTheSheetAndOkTakesItBack) {
    g_NMEA.m_SimCourse = 400.0f;  // out of range: the copy-in repairs it
    Answer(CDlgOptionsForm::kCaption, kResultOk, [](DialogForm& form) {
        CDlgOptionsForm& sheet = dynamic_cast<OptionsSheetDialogForm&>(form).Sheet();
        EXPECT_FLOAT_EQ(sheet.m_ShipPage.m_DRHeading, 45.0f);
        sheet.m_ShipPage.m_DRMode = 1;
        sheet.m_ShipPage.m_DRHeading = 270.0f;
        sheet.m_ShipPage.m_DRSpeed = 6.5f;
    });
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    const int result = dialog.RunModal();
    EXPECT_EQ(result, kResultOk);
    sheet.Finish(result);
    EXPECT_EQ(g_NMEA.m_bSimulate, 1);
    EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 270.0f);
    EXPECT_FLOAT_EQ(g_NMEA.m_Hdg, 270.0f) << "dead reckoning switched on takes its heading";
    EXPECT_FLOAT_EQ(g_NMEA.m_Sog, 6.5f);
    EXPECT_TRUE(sheet.PageOpened(CDlgOptionsForm::kShipsPosition));
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "Ship's Form");
}

TEST_F(OptionsSheetWindow, CancelTakesNothingBackButTheRepairs) {
    g_NMEA.m_SimCourse = 400.0f;
    Answer(CDlgOptionsForm::kCaption, kResultCancel, [](DialogForm& form) {
        dynamic_cast<OptionsSheetDialogForm&>(form).Sheet().m_ShipPage.m_DRMode = 1;
    });
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    sheet.Finish(dialog.RunModal());
    EXPECT_EQ(g_NMEA.m_bSimulate, 0);
    EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 45.0f);
}

TEST_F(OptionsSheetWindow, TypedPositionsSetAndResetMoveTheOwnShip) {
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    std::string edit_after, label_after, line_after_set;
    double lat_after_set = 0, lon_after_set = 0, lat_after_zero = 0, lat_after_reset = 0;
    std::string edit_after_reset;
    const int result = RunByHand(dialog, [&] {
        wxWindow& page = *dialog.PageWindow(CDlgOptionsForm::kShipsPosition);
        auto* lat = Control<wxTextCtrl>(page, F::kLatitude);
        auto* lon = Control<wxTextCtrl>(page, F::kLongitude);
        LeaveEdit(lat, "-33.5");
        edit_after = lat->GetValue().utf8_string();
        label_after = Control<wxStaticText>(page, F::kLatitudeLabel)->GetLabel().utf8_string();
        LeaveEdit(lon, "151 15.0");
        Click(Control<wxButton>(page, F::kSet));
        lat_after_set = g_NMEA.m_Lat;
        lon_after_set = g_NMEA.m_Lng;
        line_after_set = Control<wxTextCtrl>(page, F::kPositionLine)->GetValue().utf8_string();
        LeaveEdit(lat, "0.0");
        LeaveEdit(lon, "0.0");
        Click(Control<wxButton>(page, F::kSet));
        lat_after_zero = g_NMEA.m_Lat;
        Click(Control<wxButton>(page, F::kReset));
        lat_after_reset = g_NMEA.m_Lat;
        edit_after_reset = lat->GetValue().utf8_string();
        Click(Control<wxButton>(dialog, wxID_CANCEL));
    });
    EXPECT_EQ(result, kResultCancel);
    EXPECT_EQ(edit_after, "-33.500000");
    EXPECT_EQ(label_after, "Latitude: -33.5");
    EXPECT_DOUBLE_EQ(lat_after_set, -33.5);
    EXPECT_DOUBLE_EQ(lon_after_set, 151.25);
    EXPECT_NE(line_after_set.find("Position: Lat "), std::string::npos) << line_after_set;
    EXPECT_DOUBLE_EQ(lat_after_zero, -33.5) << "0.0, 0.0 is no position: Set does nothing";
    EXPECT_DOUBLE_EQ(lat_after_reset, -33.8);
    EXPECT_EQ(edit_after_reset, "-33.8");
}

TEST_F(OptionsSheetWindow, ChecksAndRadiosEnableWhatTheyGovern) {
    g_NavTools.RRings = 0;
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    bool ring_edit_off = false, ring_edit_time = false, dr_edits_on = false,
         dr_edits_off_again = true;
    std::string unit_time;
    const int result = RunByHand(dialog, [&] {
        wxWindow& page = *dialog.PageWindow(CDlgOptionsForm::kShipsPosition);
        ring_edit_off = page.FindWindow(F::kRingSetting)->IsEnabled();
        auto* time = Control<wxRadioButton>(page, F::kRingsTime);
        time->SetValue(true);
        Click(time, wxEVT_RADIOBUTTON);
        ring_edit_time = page.FindWindow(F::kRingSetting)->IsEnabled();
        unit_time = Control<wxStaticText>(page, F::kRingUnit)->GetLabel().utf8_string();
        auto* dr = Control<wxCheckBox>(page, F::kDeadReckoning);
        dr->SetValue(true);
        Click(dr, wxEVT_CHECKBOX);
        dr_edits_on = page.FindWindow(F::kDrHeading)->IsEnabled();
        dr->SetValue(false);
        Click(dr, wxEVT_CHECKBOX);
        dr_edits_off_again = page.FindWindow(F::kDrHeading)->IsEnabled();
        Click(Control<wxButton>(dialog, wxID_OK));
    });
    sheet.Finish(result);
    EXPECT_EQ(result, kResultOk);
    EXPECT_FALSE(ring_edit_off);
    EXPECT_TRUE(ring_edit_time);
    EXPECT_EQ(unit_time, "min");
    EXPECT_TRUE(dr_edits_on);
    EXPECT_FALSE(dr_edits_off_again);
    EXPECT_EQ(g_NavTools.RRings, 2) << "the range rings bind the setting directly";
    EXPECT_EQ(g_NMEA.m_bSimulate, 0);
}

TEST_F(OptionsSheetWindow, ManagePastTracksEndsTheSheetAndOpensThePastTrackWindow) {
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    const int result = RunByHand(dialog, [&] {
        wxWindow& page = *dialog.PageWindow(CDlgOptionsForm::kShipsPosition);
        Control<wxCheckBox>(page, F::kShowPastTrack)->SetValue(false);
        Click(Control<wxButton>(page, F::kManagePastTracksButton));
    });
    EXPECT_EQ(result, CDlgOptionsForm::kResultManagePastTracks);
    sheet.Finish(result);
    EXPECT_EQ(g_ShowPastTrack, 0) << "the page's values are taken back as after OK";
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "past track window"),
              view.calls.end());
}

TEST_F(OptionsSheetWindow, ShipDisplayClicksBindTheSettingsAndRepaintThePreview) {
    using T = CDlgOptions_ToolsForm;
    g_NavTools.Wind = 1;
    g_NavTools.Label = 2;
    g_NavTools.ShipShapeScale = 7000;
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    int wind_after = -1;
    size_t previews_before = 0, previews_after = 0;
    uint32_t label_box_on = 0, label_box_off = 0;
    std::string scale_shown;
    const int result = RunByHand(dialog, [&] {
        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kShipDisplay));
        COptionsPageWindow& page = *dialog.PageWindow(CDlgOptionsForm::kShipDisplay);
        page.Update();
        // A loaded machine paints late: wait for the preview's first picture.
        PumpUntil([&page] { return page.PreviewPicture().Width() > 0; });
        scale_shown = Control<wxChoice>(page, T::kScaleList)->GetStringSelection().utf8_string();
        // Inside the box, left of its text (whose glyphs depend on the fonts).
        label_box_on = page.PreviewPicture().Pixel(17, 150);
        previews_before = view.calls.size();
        auto* wind = Control<wxCheckBox>(page, T::kWind);
        wind->SetValue(false);
        Click(wind, wxEVT_CHECKBOX);
        wind_after = g_NavTools.Wind;
        // The position label off: the sample label box goes from the preview.
        g_NavTools.Label = 0;
        page.FindWindow(T::kPreview)->Refresh();
        page.FindWindow(T::kPreview)->Update();
        PumpUntil([&page] {
            return page.PreviewPicture().Pixel(17, 150) == kvo::raster::Rgb(255, 255, 255);
        });
        previews_after = view.calls.size();
        label_box_off = page.PreviewPicture().Pixel(17, 150);
        Click(Control<wxButton>(dialog, wxID_CANCEL));
    });
    EXPECT_EQ(result, kResultCancel);
    EXPECT_EQ(scale_shown, "1:20000");
    EXPECT_EQ(wind_after, 0) << "a click takes the check box into the setting at once";
    EXPECT_EQ(g_NavTools.Wind, 0) << "and Cancel keeps it";
    EXPECT_GT(previews_after, previews_before) << "each click repaints the preview";
    EXPECT_EQ(label_box_on, kvo::raster::Rgb(128, 40, 40));
    EXPECT_EQ(label_box_off, kvo::raster::Rgb(255, 255, 255));
}

TEST_F(OptionsSheetWindow, CustomSettingsReachTheProgramOnlyThroughOk) {
    RecordingPrompt prompt;
    g_NavTools.NavAids = 0;
    view.settings.m_ScreenWidth = 30.48;
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    int nav_aids_before_ok = -1;
    const int result = RunByHand(dialog, [&] {
        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kCustomSettings));
        wxWindow& page = *dialog.PageWindow(CDlgOptionsForm::kCustomSettings);
        auto* intl = dynamic_cast<wxRadioButton*>(wxWindow::FindWindowByLabel("INT - IALA", &page));
        ASSERT_NE(intl, nullptr);
        intl->SetValue(true);
        auto* width = dynamic_cast<wxTextCtrl*>(page.FindWindow(2380));
        ASSERT_NE(width, nullptr);
        EXPECT_EQ(width->GetValue().utf8_string(), "30.48");
        width->ChangeValue("150");
        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kShipsPosition));
        nav_aids_before_ok = g_NavTools.NavAids;
        Click(Control<wxButton>(dialog, wxID_OK));
    });
    EXPECT_EQ(result, kResultOk);
    sheet.Finish(result);
    EXPECT_EQ(nav_aids_before_ok, 0) << "leaving the page changes no setting";
    EXPECT_EQ(g_NavTools.NavAids, 1);
    EXPECT_DOUBLE_EQ(view.settings.m_ScreenWidth, 30.48) << "150 cm is no monitor";
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("\"150\" is no width of a screen"), std::string::npos);
}

// The AIS page's controls carry its checks and its upload: the lists by
// the ship's type, the length and beam as A to D are typed, the refusal of
// incomplete data, and a confirmed upload taken into the hub after OK.
TEST_F(OptionsSheetWindow, AisPageListsLabelsChecksAndUpload) {
    RecordingPrompt prompt;
    view.ais_com = 3;
    ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    ship.ShipType = 26;
    ship.EtaMonth = 0;  // the copy-in repairs it to January
    ship.EtaDay = 31;
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    size_t details_special = 0;
    std::string first_detail_cargo, length, beam, refusal;
    int month_shown = 0, day_shown = 0;
    const int result = RunByHand(dialog, [&] {
        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kAisStaticData));
        wxWindow& page = *dialog.PageWindow(CDlgOptionsForm::kAisStaticData);
        auto* date = dynamic_cast<wxDatePickerCtrl*>(page.FindWindow(2407));
        ASSERT_NE(date, nullptr);
        month_shown = static_cast<int>(date->GetValue().GetMonth()) + 1;
        day_shown = date->GetValue().GetDay();
        auto* category = Control<wxChoice>(page, 2409);
        auto* detail = Control<wxChoice>(page, 2410);
        EXPECT_EQ(category->GetSelection(), 2);
        EXPECT_EQ(detail->GetSelection(), 6);
        category->SetSelection(4);
        Click(category, wxEVT_CHOICE);
        details_special = detail->GetCount();
        category->SetSelection(6);
        Click(category, wxEVT_CHOICE);
        first_detail_cargo = detail->GetString(0).utf8_string();
        detail->SetSelection(2);
        auto type = [&](int id, const char* text) {
            Control<wxTextCtrl>(page, id)->SetValue(text);  // SetValue sends the change
        };
        type(2416, "10");
        type(2417, "5");
        type(2418, "0");
        type(2419, "0");
        length = Control<wxStaticText>(page, 2413)->GetLabel().utf8_string();
        beam = Control<wxStaticText>(page, 2414)->GetLabel().utf8_string();
        type(2403, "12345678");
        Click(Control<wxButton>(page, 2420));
        refusal = prompt.messages.empty() ? "" : prompt.messages.back();
        type(2401, "Windrose");
        type(2402, "VK2ABC");
        type(2403, "503123456");
        type(2404, "1234567");
        type(2406, "Lord Howe");
        type(2415, "1.8");
        type(2418, "2");
        type(2419, "2");
        Click(Control<wxButton>(page, 2420));
        Click(Control<wxButton>(dialog, wxID_OK));
    });
    EXPECT_EQ(result, kResultOk);
    sheet.Finish(result);
    EXPECT_EQ(month_shown, 1);
    EXPECT_EQ(day_shown, 31);
    EXPECT_EQ(details_special, 10u);
    EXPECT_EQ(first_detail_cargo, "");
    EXPECT_EQ(length, "Length = 15");
    EXPECT_EQ(beam, "Beam = 0");
    EXPECT_NE(refusal.find("Static Data Incomplete:"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(" * MMSI must be 9-digits\n"), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find(" * MMSI number invalid"), std::string::npos) << refusal;
    EXPECT_NE(prompt.messages.back().find("COM3,"), std::string::npos) << prompt.messages.back();
    EXPECT_EQ(ship.ShipType, 62);
    EXPECT_EQ(ship.MMSI, 503123456);
    EXPECT_EQ(ship.Name, "Windrose");
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 1) << "the confirmed upload waits for the hub";
}

// Typing in the calculators and converters gives the page's figures; the
// edit typed in keeps what was typed.
TEST_F(OptionsSheetWindow, CalculatorsAndConversionsAsTheUserTypes) {
    CDlgOptions_CalcForm::ForgetPresetsForTests();
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    std::map<std::string, std::string> seen;
    bool seconds_enabled = true;
    const int result = RunByHand(dialog, [&] {
        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kCalculators));
        wxWindow& calc = *dialog.PageWindow(CDlgOptionsForm::kCalculators);
        auto edit = [&](wxWindow& page, int id) { return Control<wxTextCtrl>(page, id); };
        auto label = [&](wxWindow& page, int id) {
            return Control<wxStaticText>(page, id)->GetLabel().utf8_string();
        };
        using C = CDlgOptions_CalcForm;
        seen["preset feet"] = edit(calc, 2501 + C::kHeightFeet)->GetValue().utf8_string();
        edit(calc, 2501 + C::kHeightFeet)->SetValue("9");
        seen["eye metres"] = edit(calc, 2501 + C::kHeightMetres)->GetValue().utf8_string();
        seen["horizon nm"] = label(calc, 2521);
        edit(calc, 2501 + C::kWaterlineFeet)->SetValue("30");
        seen["waterline metres"] = edit(calc, 2501 + C::kWaterlineMetres)->GetValue().utf8_string();
        seen["hull light"] = label(calc, 2526);
        edit(calc, 2501 + C::kAirF)->SetValue("41");
        edit(calc, 2501 + C::kWindMph)->SetValue("20");
        seen["chill F"] = label(calc, 2530);
        seen["air C"] = edit(calc, 2501 + C::kAirC)->GetValue().utf8_string();

        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kConversions));
        wxWindow& conv = *dialog.PageWindow(CDlgOptionsForm::kConversions);
        using V = CDlgConversionsForm;
        edit(conv, 2611 + V::kNauticalMiles)->SetValue("1");
        seen["nm"] = edit(conv, 2611 + V::kNauticalMiles)->GetValue().utf8_string();
        seen["metres"] = edit(conv, 2611 + V::kMetres)->GetValue().utf8_string();
        seen["km"] = edit(conv, 2611 + V::kKilometres)->GetValue().utf8_string();
        seen["fathoms"] = edit(conv, 2611 + V::kFathoms)->GetValue().utf8_string();
        edit(conv, 2601)->SetValue("-33");
        edit(conv, 2602)->SetValue("30.5");
        seconds_enabled = conv.FindWindow(2603)->IsEnabled();
        seen["angle"] = edit(conv, 2604)->GetValue().utf8_string();
        Click(Control<wxButton>(dialog, wxID_CANCEL));
    });
    EXPECT_EQ(result, kResultCancel);
    EXPECT_EQ(seen["preset feet"], "9") << "the first activation presets 9 ft";
    EXPECT_EQ(seen["eye metres"], "2");
    EXPECT_EQ(seen["horizon nm"], "3.5 nm");
    EXPECT_EQ(seen["waterline metres"], "9");
    EXPECT_EQ(seen["hull light"], "7.1 kn");
    EXPECT_EQ(seen["chill F"], "19.7 °F");
    EXPECT_EQ(seen["air C"], "5");
    EXPECT_EQ(seen["nm"], "1") << "the edit typed in keeps what was typed";
    EXPECT_EQ(seen["metres"], "1852.0");
    EXPECT_EQ(seen["km"], "1.852");
    EXPECT_EQ(seen["fathoms"], "1012.7");
    EXPECT_FALSE(seconds_enabled);
    EXPECT_EQ(seen["angle"], "-33.50833333");
}

TEST_F(OptionsSheetWindow, FuelPageShowsTheTanksAndFollowsTheEngine) {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    fuel.m_Tanks[0].capacity = 200.0f;
    fuel.m_Tanks[0].remaining = 50.0f;
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    CDlgOptions dialog(nullptr, sheet);
    int bar = -1, rpm_after = 0;
    std::string percent, level_gallons, rpm_shown, name;
    bool name_clear_of_capacity = false;
    const int result = RunByHand(dialog, [&] {
        ASSERT_TRUE(dialog.ShowPage(CDlgOptionsForm::kFuelEngine));
        wxWindow& page = *dialog.PageWindow(CDlgOptionsForm::kFuelEngine);
        // The tank's name and its capacity side by side, neither over the other.
        auto* name_label = Control<wxStaticText>(page, 2741);
        name = name_label->GetLabel().utf8_string();
        name_clear_of_capacity =
            !name_label->GetRect().Intersects(Control<wxStaticText>(page, 2742)->GetRect()) &&
            name_label->GetBestSize().x <= name_label->GetSize().x;
        bar = Control<wxGauge>(page, 2711)->GetValue();
        percent = Control<wxStaticText>(page, 2744)->GetLabel().utf8_string();
        auto* volume = Control<wxChoice>(page, 2701);
        volume->SetSelection(1);
        Click(volume, wxEVT_CHOICE);
        level_gallons = Control<wxStaticText>(page, 2743)->GetLabel().utf8_string();
        Control<wxTextCtrl>(page, 2721)->SetValue("2200");
        rpm_after = g_NMEA.m_EngineRPM;
        // The page's own refresh shows it.
        auto* rpm_label = Control<wxStaticText>(page, 2723);
        PumpUntil([&] { return rpm_label->GetLabel() == "2200"; });
        rpm_shown = rpm_label->GetLabel().utf8_string();
        Click(Control<wxButton>(dialog, wxID_OK));
    });
    EXPECT_EQ(result, kResultOk);
    sheet.Finish(result);
    EXPECT_EQ(name, "Tank 1");
    EXPECT_TRUE(name_clear_of_capacity);
    EXPECT_EQ(bar, 25);
    EXPECT_EQ(percent, "25%");
    EXPECT_EQ(level_gallons, "50 Gal");
    EXPECT_EQ(fuel.m_VolumeUnits, 1);
    EXPECT_EQ(rpm_after, 2200);
    EXPECT_EQ(fuel.m_ManualRpmSet, 1);
    EXPECT_EQ(rpm_shown, "2200");
}

// The Fuel Settings window takes each typed value at once, so a Cancel
// keeps it; its calibration table lists the data root's rate file.
TEST_F(OptionsSheetWindow, FuelSettingsTakeWhatIsTypedAndTheTableListsTheRateFile) {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    fuel.LoadRateFile("");
    Answer(FuelCalibrateDialogForm::kName, kResultOk);
    CDlgFuelCalibrate table(nullptr);
    EXPECT_EQ(table.RunModal(), kResultOk);
    auto* list = Control<wxListCtrl>(table, CDlgFuelCalibrate::kList);
    ASSERT_GT(list->GetItemCount(), 0);
    EXPECT_EQ(static_cast<size_t>(list->GetItemCount()), table.Calibrate().m_RateList.size());
    EXPECT_EQ(list->GetItemText(0, 0).utf8_string(), table.Calibrate().m_RateList[0][0]);

    // By hand (no answerer from here on).
    fuel.m_FuelRateReceived = 1;
    CDlgFuelSettings settings(nullptr);
    std::string total;
    const int result = RunByHand(settings, [&] {
        Control<wxTextCtrl>(settings, CDlgFuelSettings::kFirstCapacity)->SetValue("300");
        total = Control<wxStaticText>(settings, CDlgFuelSettings::kTotalCapacity)
                    ->GetLabel()
                    .utf8_string();
        Control<wxTextCtrl>(settings, CDlgFuelSettings::kRate)->SetValue("12.5");
        Click(Control<wxButton>(settings, wxID_CANCEL));
    });
    EXPECT_EQ(result, kResultCancel);
    EXPECT_FLOAT_EQ(fuel.m_Tanks[0].capacity, 300.0f) << "Cancel keeps what was typed";
    EXPECT_EQ(total, "300.0") << "the total follows at once";
    EXPECT_FLOAT_EQ(fuel.m_BurnRate, 12.5f);
    EXPECT_EQ(fuel.m_FuelRateReceived, 0) << "a typed rate is no longer the measured one";
}

// OK without touching the rate keeps the stored rate: the edit shows a
// look-up (here 0, no table and no speed), and that is no rate the user gave.
TEST_F(OptionsSheetWindow, FuelSettingsOkWithoutTypingARateKeepsTheStoredRate) {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    for (FuelRateRow& row : fuel.m_FuelRates) row = FuelRateRow{};
    fuel.m_BurnRate = 8.5f;
    fuel.m_FuelRateReceived = 0;
    fuel.m_ManualRpmSet = 0;
    g_NMEA.m_Sog = 0.0f;
    CDlgFuelSettings settings(nullptr);
    std::string shown;
    const int result = RunByHand(settings, [&] {
        shown = Control<wxTextCtrl>(settings, CDlgFuelSettings::kRate)->GetValue().utf8_string();
        // Typing a remaining volume saves the controls too.
        Control<wxTextCtrl>(settings, CDlgFuelSettings::kFirstRemaining)->SetValue("40");
        Click(Control<wxButton>(settings, wxID_OK));
    });
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(shown, "0");
    EXPECT_FLOAT_EQ(fuel.m_Tanks[0].remaining, 40.0f);
    EXPECT_FLOAT_EQ(fuel.m_BurnRate, 8.5f);
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store(dir.path() / "kvo.ini");
    ASSERT_TRUE(SaveFuelSettings(store, fuel));
    EXPECT_EQ(store.GetInt(kFuelEngineSection, "MANUALBurnRate", 0), 85);
}

}  // namespace
