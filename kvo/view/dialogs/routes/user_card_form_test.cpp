// The user-card dialog's form: the targets a card file of each type offers,
// the other-slot button by the cards present, and the codes of its buttons.

#include "kvo/view/dialogs/routes/user_card_form.h"

#include <gtest/gtest.h>

#include "cardstore/testing/memory_card.h"
#include "kvo/usercard/user_card_io.h"

namespace {

using Form = CDlgUserCardForm;
using cardstore::testing::MemoryCard;
using cardstore::testing::Row;

struct UserCardDialog : ::testing::Test {
    ~UserCardDialog() override { FS_SetDeviceTable(g_UserCardDevices); }
    CUserCardIO Card(bool right) {
        return CUserCardIO(
            {left.device(), right ? this->right.device() : nullptr, nullptr, nullptr});
    }
    void Format() {
        CUserCardIO io({left.device(), right.device(), nullptr, nullptr});
        ASSERT_EQ(FS_Format("A:LEFT"), FS_OK);
        ASSERT_EQ(FS_Format("B:RIGHT"), FS_OK);
    }
    MemoryCard left{Row("PEROM 128 KB")};
    MemoryCard right{Row("PEROM 128 KB")};
};

TEST_F(UserCardDialog, TargetsByTheFilesType) {
    struct Case {
        int type;
        bool route, waypoint, track, text;
    } cases[] = {
        {1, false, true, false, true},    {2, false, true, false, true},
        {3, false, true, false, true},    {5, false, true, false, true},
        {6, false, true, false, true},    {7, false, true, false, true},
        {4, true, false, true, false},    {8, true, false, true, false},
        {9, false, false, false, true},   {12, false, false, false, true},
        {0, false, true, false, false},   {13, false, true, false, false},
        {999, false, true, false, false},
    };
    Format();
    CUserCardIO card = Card(false);
    for (const Case& c : cases) {
        Form form(card, "FILE.003", c.type);
        form.Init();
        EXPECT_EQ(form.Enabled(Form::kIdRouteFile), c.route) << c.type;
        EXPECT_EQ(form.Enabled(Form::kIdWaypointFile), c.waypoint) << c.type;
        EXPECT_EQ(form.Enabled(Form::kIdTrack), c.track) << c.type;
        EXPECT_EQ(form.Enabled(Form::kIdTextFile), c.text) << c.type;
        EXPECT_TRUE(form.Enabled(Form::kIdBackup)) << c.type;
    }
}

TEST_F(UserCardDialog, GroupTextAndButtonCodes) {
    Format();
    CUserCardIO card = Card(false);
    Form form(card, "ROUTE01.004", 4);
    form.Init();
    EXPECT_EQ(form.Caption(Form::kIdGroup), "Copy \"ROUTE01.004\" ...");
    const std::pair<int, int> codes[] = {
        {Form::kIdTrack, -1},       {Form::kIdRouteFile, -2},     {Form::kIdWaypointFile, -3},
        {Form::kIdTextFile, -4},    {Form::kIdOtherUserCard, -5}, {Form::kIdBackup, -6},
        {Form::kIdWaypointXml, -7},
    };
    for (const auto& [id, code] : codes) EXPECT_EQ(Form::ResultOf(id), code) << id;
}

TEST_F(UserCardDialog, OtherSlotButtonByTheCardsPresent) {
    Format();
    struct Case {
        bool right;
        int slot;
        bool enabled;
        std::string caption;
    } cases[] = {
        {true, 1, true, "Other UserCard\n >> Right Slot"},
        {true, 2, true, "Other UserCard\n >> Left Slot"},
        {true, 0, false, "Other UserCard\n(not available)"},
        {false, 1, false, "Other UserCard\n(Right-Side Slot)"},
    };
    for (const Case& c : cases) {
        CUserCardIO card = Card(c.right);
        if (c.slot) {
            ASSERT_TRUE(card.SelectSlot(c.slot));
        }
        Form form(card, "MARKS.003", 3);
        form.Init();
        EXPECT_EQ(form.Enabled(Form::kIdOtherUserCard), c.enabled) << c.slot;
        EXPECT_EQ(form.Caption(Form::kIdOtherUserCard), c.caption) << c.slot;
    }
}

}  // namespace
