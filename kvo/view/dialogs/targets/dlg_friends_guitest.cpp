// The Target Friends window on its form: the list and total as the
// controls show them, typing an MMSI and a nick name (a "~" or a line
// break is refused as typed), Add, Apply and Delete at once, and Show Auto
// Saved Names.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "kvo/view/dialogs/targets/dlg_friends.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

// Makes a friend that isn't hidden. A nonzero remembered marks a name the window leaves out until
// Show Auto Saved Names is ticked.
std::unique_ptr<CAisFriend> Record(int32_t mmsi, const std::string& name, int remembered) {
    auto f = std::make_unique<CAisFriend>();
    f->m_Mmsi = mmsi;
    f->m_Name = name;
    f->m_Hide = 0;
    f->m_Remembered = remembered;
    return f;
}

// Sets up three friends, the middle one remembered, so the window starts with two rows for a list
// of three. The form works on the address of list and the window on a reference to form, so the
// members are declared in that order and the window must go first.
class FriendsWindowTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        list.push_back(Record(244000001, "Puffin", 0));
        list.push_back(Record(244000002, "SEA FOX", 1));
        list.push_back(Record(244000003, "Tern", 0));
        window = new CDlgFriendsWindow(nullptr, form);
    }
    void TearDown() override {
        window->Destroy();
        // Destroy() on a top-level window puts off the deletion, so events are pumped here, while
        // list and form still exist.
        Pump(2);
        GuiTest::TearDown();
    }
    template <class T>
    T& Control(int id) {
        // The cast also catches an id that belongs to another class of control.
        T* control = dynamic_cast<T*>(window->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    // ProcessEvent() runs the bound handler before it returns, so a test can check the result on
    // the next line.
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    // Sends the selection event alone, without marking the row; the handler reads the row from
    // m_itemIndex, and ShowForm() then sets the mark.
    void SelectRow(long row) {
        wxListEvent select(wxEVT_LIST_ITEM_SELECTED, CDlgFriendsWindow::kIdList);
        select.m_itemIndex = row;
        select.SetEventObject(&Control<wxListCtrl>(CDlgFriendsWindow::kIdList));
        Control<wxListCtrl>(CDlgFriendsWindow::kIdList).GetEventHandler()->ProcessEvent(select);
    }
    std::string Cell(long row, int column) {
        return Control<wxListCtrl>(CDlgFriendsWindow::kIdList)
            .GetItemText(row, column)
            .utf8_string();
    }
    int Rows() { return Control<wxListCtrl>(CDlgFriendsWindow::kIdList).GetItemCount(); }
    std::string Total() {
        return Control<wxStaticText>(CDlgFriendsWindow::kIdTotal).GetLabel().utf8_string();
    }

    FriendsList list;
    CDlgFriends form{&list};
    CDlgFriendsWindow* window = nullptr;
};

// The checks in the lambda run while RunModal() below has the window open; those after it look at
// the list once the window has ended.
TEST_F(FriendsWindowTest, TypingAddApplyAndDeleteActOnTheListAtOnce) {
    Answer("Target Friends", kResultCancel, [this](DialogForm&) {
        ASSERT_EQ(Rows(), 2) << "the remembered name is not shown";
        EXPECT_EQ(Cell(1, 1), "Tern");
        EXPECT_EQ(Total(), "Total = 2");
        EXPECT_FALSE(Control<wxButton>(CDlgFriendsWindow::kIdAdd).IsEnabled());

        // A new friend, typed; the "~" and the line break do not get in.
        Control<wxTextCtrl>(CDlgFriendsWindow::kIdMmsi).SetValue("244000009");
        // SetValue() raises the text event as typing does, which is what brings the refusal into
        // play.
        Control<wxTextCtrl>(CDlgFriendsWindow::kIdNickName).SetValue("Sea~Horse");
        EXPECT_EQ(Control<wxTextCtrl>(CDlgFriendsWindow::kIdNickName).GetValue(), "SeaHorse");
        Control<wxTextCtrl>(CDlgFriendsWindow::kIdNickName).SetValue("Sea Horse\n");
        EXPECT_EQ(Control<wxTextCtrl>(CDlgFriendsWindow::kIdNickName).GetValue(), "Sea Horse");
        Click(CDlgFriendsWindow::kIdAdd);
        ASSERT_EQ(Rows(), 3);
        // Two rows were shown, so the new friend is row 2.
        EXPECT_EQ(Cell(2, 0), "244000009");
        EXPECT_EQ(Cell(2, 1), "Sea Horse");
        EXPECT_EQ(Total(), "Total = 3");

        // Apply changes the selected friend.
        SelectRow(0);
        EXPECT_EQ(Control<wxTextCtrl>(CDlgFriendsWindow::kIdMmsi).GetValue(), "244000001");
        EXPECT_TRUE(Control<wxButton>(CDlgFriendsWindow::kIdApply).IsEnabled());
        Control<wxTextCtrl>(CDlgFriendsWindow::kIdNickName).SetValue("Puffin II");
        // Raises no event: the tick reaches the form when Apply reads the controls.
        Control<wxCheckBox>(CDlgFriendsWindow::kIdHide).SetValue(true);
        Click(CDlgFriendsWindow::kIdApply);
        EXPECT_EQ(Cell(0, 1), "Puffin II");
        EXPECT_EQ(Cell(0, 3), "Y");

        // Delete takes it out.
        SelectRow(1);
        // Row 1 is Tern, although Tern stands at index 2 of the list: the remembered SEA FOX lies
        // between them and isn't shown.
        Click(CDlgFriendsWindow::kIdDelete);
        EXPECT_EQ(Rows(), 2);

        // The remembered names on request.
        auto& show = Control<wxCheckBox>(CDlgFriendsWindow::kIdShowAutoSaved);
        show.SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, CDlgFriendsWindow::kIdShowAutoSaved);
        // The handler reads the new state from the event's int, and SetValue() above sent no
        // event, so one is made by hand.
        click.SetInt(1);
        click.SetEventObject(&show);
        show.GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(Rows(), 3);
    });
    EXPECT_EQ(window->RunModal(), kResultCancel);
    // Cancel undoes nothing: the buttons acted on the list itself.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->m_Name, "Puffin II");
    EXPECT_EQ(list[0]->m_Hide, 1);
    EXPECT_EQ(list[1]->m_Name, "SEA FOX");
    EXPECT_EQ(list[2]->m_Name, "Sea Horse");
}

}  // namespace
