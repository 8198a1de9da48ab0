// The Manual Target form: the type and detail lists, the ship-type codes,
// the search lists, a shown target, and the position texts as they are left.
#include "kvo/view/dialogs/targets/manual_target_form.h"

#include <gtest/gtest.h>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/targets/targets.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"

namespace {

using Form = CDlgManualTarget;

TEST(ManualTargetForm, TheDetailListFollowsTheType) {
    std::vector<std::unique_ptr<CTargets>> none;
    Form form(none, nullptr);
    form.OnInitDialog();
    EXPECT_EQ(Form::TypeEntries()[static_cast<size_t>(form.m_TypeIndex)], "Vessel");
    EXPECT_EQ(form.m_Details[static_cast<size_t>(form.m_DetailIndex)], "Pleasure Craft");
    form.OnTypeChanged(4);
    ASSERT_EQ(form.m_Details.size(), 10u);
    EXPECT_EQ(form.m_Details[static_cast<size_t>(form.m_DetailIndex)], "Pilot");
    form.OnTypeChanged(6);
    EXPECT_EQ(form.m_Details.size(), 4u);
    EXPECT_EQ(form.m_DetailIndex, 0);
    form.OnTypeChanged(2);
    EXPECT_EQ(form.m_Details[static_cast<size_t>(form.m_DetailIndex)], "Pleasure Craft");
}

TEST(ManualTargetForm, AStoredShipTypeReadsBackToTheSameEntries) {
    for (int type = 0; type < static_cast<int>(Form::TypeEntries().size()); ++type) {
        for (int detail = 0; detail < static_cast<int>(Form::DetailEntries(type).size());
             ++detail) {
            if (type == 0 && detail > 0) break;
            const int code = Form::ShipTypeCode(type, detail);
            EXPECT_EQ(Form::TypeIndexOfCode(code), type) << code;
            EXPECT_EQ(Form::DetailIndexOfCode(code), type == 0 ? 0 : detail) << code;
        }
    }
    // AIS ships show their AIS category.
    EXPECT_EQ(Form::TypeEntries()[static_cast<size_t>(Form::TypeIndexOfCode(70))], "Cargo Ship");
    EXPECT_EQ(Form::TypeEntries()[static_cast<size_t>(Form::TypeIndexOfCode(36))], "Vessel");
    EXPECT_EQ(Form::DetailIndexOfCode(36), 6);  // Sailing
    EXPECT_EQ(Form::ShipTypeCode(2, 7), 37);
    EXPECT_EQ(Form::TypeIndexOfCode(5), 0);
}

TEST(ManualTargetForm, WithoutTargetsBothSearchListsSaySo) {
    std::vector<std::unique_ptr<CTargets>> none;
    Form form(none, nullptr);
    form.OnInitDialog();
    EXPECT_EQ(form.m_NameSearchText, "No targets");
    EXPECT_EQ(form.m_MmsiSearchText, "No targets");
}

TEST(ManualTargetForm, TheListsHoldTheTargetsAndTheManualOnes) {
    std::vector<std::unique_ptr<CTargets>> targets;
    targets.push_back(std::make_unique<CTargets>());  // a name not received
    targets[0]->m_Mmsi = 2440001;
    targets.push_back(std::make_unique<CTargets>());
    targets[1]->m_Mmsi = 1000000001;
    targets[1]->m_Name = "_MAN Dinghy";
    targets[1]->m_ClassLetter = 'M';
    targets[1]->m_Lat = 50.5;
    targets[1]->m_Lon = -4.25;
    targets[1]->m_ShipType = 52;
    targets[1]->m_DimBow = 8;
    targets[1]->m_DimStern = 2;
    Form form(targets, nullptr);
    form.OnInitDialog();
    ASSERT_EQ(form.m_MmsiSearch.size(), 2u);
    EXPECT_EQ(form.m_MmsiSearch[0].text, "002440001");
    ASSERT_EQ(form.m_NameSearch.size(), 1u);
    ASSERT_EQ(form.m_Rows.size(), 1u);
    EXPECT_EQ(form.m_Rows[0].mmsi, "1000000001");
    EXPECT_EQ(form.m_NameSearchText, "Select");
    form.OnRowClick(0);
    EXPECT_EQ(form.m_Name, "_MAN Dinghy");
    EXPECT_EQ(form.m_LengthText, "10");
    EXPECT_EQ(Form::TypeEntries()[static_cast<size_t>(form.m_TypeIndex)], "Special craft");
    EXPECT_EQ(form.m_Details[static_cast<size_t>(form.m_DetailIndex)], "Tug");
    EXPECT_DOUBLE_EQ(form.m_Latitude, 50.5);
    EXPECT_EQ(form.m_NameSearchText, "_MAN Dinghy");
    EXPECT_EQ(form.m_MmsiSearchText, "1000000001");
}

TEST(ManualTargetForm, ALatitudeLeftIsReformattedEchoedAndBeeped) {
    auto sink = std::make_shared<kvo::sound::RecordingSound>();
    WaitForSignals();  // an earlier test's beep still sounding would swallow this one
    kvo::sound::SetSoundOutput(sink);
    const int beeps = g_NavTools.TicsTocsAndBeeps;
    g_NavTools.TicsTocsAndBeeps = 1;
    std::vector<std::unique_ptr<CTargets>> none;
    Form form(none, nullptr);
    form.m_LatitudeText = "50.25";
    form.OnLatitudeLeft();
    WaitForSignals();
    EXPECT_DOUBLE_EQ(form.m_Latitude, 50.25);
    EXPECT_EQ(form.m_LatitudeLabel, "Latitude: 50.25");
    EXPECT_EQ(form.m_LatitudeText,
              CUtils::FormatCoordinate(50.25, "lat", g_NavTools.Coordinates, 2));
    EXPECT_EQ(sink->Events(), std::vector<kvo::sound::SoundEvent>{kvo::sound::ToneEvent(500, 30)});
    form.m_LatitudeText = "north";
    form.OnLatitudeLeft();
    EXPECT_DOUBLE_EQ(form.m_Latitude, 50.25) << "a text that is no latitude changes nothing";
    EXPECT_EQ(form.m_LatitudeLabel, "Latitude: north");
    g_NavTools.TicsTocsAndBeeps = beeps;
    kvo::sound::SetSoundOutput(nullptr);
}

}  // namespace
