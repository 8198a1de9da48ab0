// The Target Friends form: its list and total, the rules of Add, Apply and
// Delete, and the nick names the file can hold.
#include "kvo/view/dialogs/targets/friends_form.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CAisFriend> Record(int32_t mmsi, const std::string& name, int remembered) {
    auto f = std::make_unique<CAisFriend>();
    f->m_Mmsi = mmsi;
    f->m_Name = name;
    f->m_Hide = 0;
    f->m_Remembered = remembered;
    return f;
}

struct FriendsFormTest : ::testing::Test {
    void SetUp() override {
        list.push_back(Record(244000001, "Puffin", 0));
        list.push_back(Record(244000002, "SEA FOX", 1));
        list.push_back(Record(244000003, "Tern", 0));
        form.OnInitDialog();
    }
    FriendsList list;
    CDlgFriends form{&list};
};

TEST_F(FriendsFormTest, TheColumnsAndTheListWithoutTheAutoSavedNames) {
    EXPECT_EQ(form.HeaderText(0), "MMSI");
    EXPECT_EQ(form.HeaderText(1), "Name");
    EXPECT_EQ(form.HeaderText(2), "Colour");
    EXPECT_EQ(form.HeaderText(3), "Hide");
    ASSERT_EQ(form.m_Rows.size(), 2u);
    EXPECT_EQ(form.m_Rows[1].name, "Tern");
    EXPECT_EQ(form.m_Rows[0].colour, "60138");
    EXPECT_EQ(form.m_Rows[0].hide, "-");
    EXPECT_EQ(form.m_TotalText, "Total = 2");
    form.OnShowAutoSavedNames(1);
    EXPECT_EQ(form.m_Rows.size(), 3u);
    EXPECT_EQ(form.m_TotalText, "Total = 3");
    EXPECT_FALSE(form.m_AddEnabled);
    EXPECT_FALSE(form.m_DeleteEnabled);
}

TEST_F(FriendsFormTest, ChangingTheMmsiOfAFriendMeansAddingNotApplying) {
    form.OnRowSelected(0);
    EXPECT_EQ(form.m_MmsiText, "244000001");
    EXPECT_TRUE(form.m_ApplyEnabled);
    EXPECT_FALSE(form.m_AddEnabled);
    EXPECT_TRUE(form.m_DeleteEnabled);
    form.OnMmsiChanged("244000009");
    EXPECT_TRUE(form.m_AddEnabled);
    EXPECT_FALSE(form.m_ApplyEnabled);
    form.OnMmsiChanged("244000001");
    EXPECT_TRUE(form.m_ApplyEnabled);
    EXPECT_FALSE(form.m_AddEnabled);
}

TEST_F(FriendsFormTest, AddMakesAFriendThatIsNoRememberedName) {
    form.OnMmsiChanged("211000001");
    form.OnNickNameChanged("Sea~Dog\r\n");
    form.OnColourChosen(255);
    form.m_Hide = 1;
    form.OnAdd();
    ASSERT_EQ(list.size(), 4u);
    const CAisFriend& f = *list.back();
    EXPECT_EQ(f.m_Mmsi, 211000001);
    EXPECT_EQ(f.m_Name, "SeaDog") << "no character that would split the file";
    EXPECT_EQ(f.m_Colour, 255u);
    EXPECT_EQ(f.m_Hide, 1);
    EXPECT_EQ(f.m_Remembered, 0);
    EXPECT_EQ(form.m_Rows.size(), 3u);
    EXPECT_EQ(form.m_FriendAdded, 0) << "no add was pending";
}

TEST_F(FriendsFormTest, ApplyingARememberedNameMakesAFriend) {
    form.OnShowAutoSavedNames(1);
    form.OnRowSelected(1);
    EXPECT_EQ(form.m_AutoSaved, 1);
    form.OnNickNameChanged("Fox");
    form.OnApply();
    EXPECT_EQ(list[1]->m_Remembered, 0);
    EXPECT_EQ(list[1]->m_Name, "Fox");
    EXPECT_EQ(form.m_Rows[1].name, "Fox");
}

// The intake reads the first record of an MMSI: a remembered name left in
// front of the new friend would keep the vessel from being one.
TEST_F(FriendsFormTest, AFriendAddedForARememberedNameTakesItsPlace) {
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown ? "auto-saved names shown" : "auto-saved names hidden");
        FriendsList friends;
        friends.push_back(Record(244000001, "Puffin", 0));
        friends.push_back(Record(244000002, "SEA FOX", 1));
        friends.push_back(Record(244000003, "Tern", 0));
        CDlgFriends pending(&friends);
        pending.m_AddPending = 1;
        pending.m_MmsiText = "244000002";
        pending.OnNickNameChanged("Fox");
        pending.OnInitDialog();
        pending.OnShowAutoSavedNames(shown);
        pending.OnAdd();
        ASSERT_EQ(friends.size(), 3u) << "no second record of the MMSI";
        EXPECT_EQ(friends[1]->m_Mmsi, 244000002);
        EXPECT_EQ(friends[1]->m_Name, "Fox");
        EXPECT_EQ(friends[1]->m_Remembered, 0);
        EXPECT_EQ(pending.m_AddedName, "Fox");
        ASSERT_EQ(pending.m_Rows.size(), 3u);
        int foxRows = 0;
        for (const auto& row : pending.m_Rows) {
            if (row.mmsi != "244000002") continue;
            ++foxRows;
            EXPECT_EQ(row.name, "Fox");
            EXPECT_EQ(row.record, friends[1].get());
        }
        EXPECT_EQ(foxRows, 1);
        EXPECT_EQ(pending.m_TotalText, "Total = 3");
    }
}

TEST_F(FriendsFormTest, ApplyWithoutARecordOfTheMmsiAppendsOne) {
    FriendsList empty;
    CDlgFriends other(&empty);
    other.OnInitDialog();
    other.m_MmsiText = "244999999";
    other.m_NickName = "New";
    other.OnApply();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0]->m_Mmsi, 244999999);
}

TEST_F(FriendsFormTest, DeleteRemovesTheRowsRecord) {
    form.OnRowSelected(1);
    form.OnDelete();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->m_Name, "SEA FOX");
    EXPECT_EQ(form.m_Rows.size(), 1u);
    EXPECT_EQ(form.m_SelectedRow, -1);
    EXPECT_FALSE(form.m_DeleteEnabled);
}

TEST_F(FriendsFormTest, AnAddFromTheTargetsFormIsPendingUntilAddRuns) {
    CDlgFriends pending(&list);
    pending.m_AddPending = 1;
    pending.m_MmsiText = "244000077";
    pending.OnNickNameChanged("GULL");
    pending.OnInitDialog();
    EXPECT_TRUE(pending.m_AddEnabled);
    pending.OnAdd();
    EXPECT_EQ(pending.m_FriendAdded, 1);
    EXPECT_EQ(pending.m_AddedName, "GULL");
    EXPECT_EQ(pending.m_AddPending, 0);
}

}  // namespace
