// The WAN Target List window on its form: rows as the list shows them, a
// "~" or line break refused as typed, the service row's account fields,
// Set As Primary Ship moving the "Y", and Open/Refresh reaching a peer on
// loopback.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <memory>
#include <string>

#include "kvo/hub/hub.h"
#include "kvo/hub/wan_link.h"
#include "kvo/targets/wan_target.h"
#include "kvo/view/dialogs/wan/dlg_wan_targets.h"
#include "platform/secrets/secret_store.h"
#include "platform/sockets/blocking_socket.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;
using W = CDlgWanTargetsWindow;

class WanTargetsWindowTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        kvo::secrets::SetUserSecrets(&secrets);
        listener.Create();
        listener.Bind(MakeSocketAddress(0x7F000001, 0));
        listener.Listen();
        port = ntohs(listener.GetSockName().sin_port);
        for (const char* name : {"Puffin", "Buddies"}) {
            auto e = std::make_unique<CWanTarget>();
            e->m_Name = name;
            e->m_Host = std::string(name) == "Puffin" ? "127.0.0.1" : "online.gpsgate.com";
            e->m_Port = std::string(name) == "Puffin" ? port : 30175;
            hub.m_WanList.push_back(std::move(e));
        }
        window = new W(nullptr, form);
    }
    void TearDown() override {
        window->Destroy();
        hub.m_pWanLink->Shutdown();
        Pump(2);
        kvo::secrets::SetUserSecrets(nullptr);
        GuiTest::TearDown();
    }
    template <class T>
    T& Control(int id) {
        T* control = dynamic_cast<T*>(window->FindWindow(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(window->FindWindow(id));
        window->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    wxListCtrl& List() { return Control<wxListCtrl>(W::kIdList); }
    // The user's click on a row: it alone is selected.
    void SelectRow(long row) {
        for (long i = 0; i < List().GetItemCount(); ++i)
            List().SetItemState(i, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        List().SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        wxListEvent select(wxEVT_LIST_ITEM_SELECTED, W::kIdList);
        select.m_itemIndex = row;
        select.SetEventObject(&List());
        List().GetEventHandler()->ProcessEvent(select);
    }
    std::string Cell(long row, int column) { return List().GetItemText(row, column).utf8_string(); }

    kvo::secrets::RecordingSecretStore secrets;
    CBlockingSocket listener;
    int port = 0;
    kvoNMEA hub;
    CDlgWanTargets form{hub};
    W* window = nullptr;
};

TEST_F(WanTargetsWindowTest, TheListsEdgeCasesAndAConnectionToAPeer) {
    CHttpBlockingSocket peer;
    Answer("WAN Target List", kvo::view::kResultShowWindow);
    bool acted = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!window->IsModal() || acted) return;
        acted = true;
        timer.Stop();
        Pump(5);
        ASSERT_EQ(List().GetItemCount(), 2);
        EXPECT_EQ(Cell(0, 0), "Puffin");
        EXPECT_EQ(Cell(0, 4), "-");
        EXPECT_EQ(List().GetColumnCount(), 11);

        // The service's row shows its account and locks name, URL and port.
        SelectRow(1);
        EXPECT_TRUE(Control<wxTextCtrl>(W::kIdUser).IsShown());
        EXPECT_TRUE(Control<wxTextCtrl>(W::kIdPassword).HasFlag(wxTE_PASSWORD));
        EXPECT_FALSE(Control<wxTextCtrl>(W::kIdUrl).IsEnabled());
        SelectRow(0);
        EXPECT_FALSE(Control<wxTextCtrl>(W::kIdUser).IsShown());
        EXPECT_TRUE(Control<wxTextCtrl>(W::kIdUrl).IsEnabled());

        // A "~" or a line break never reaches the name.
        Control<wxTextCtrl>(W::kIdName).SetValue("Puf~fin\n");
        EXPECT_EQ(Control<wxTextCtrl>(W::kIdName).GetValue(), "Puffin");

        // Set As Primary Ship moves the "Y".
        Click(W::kIdPrimary);
        EXPECT_EQ(Cell(0, 3), "Y");
        SelectRow(1);
        Click(W::kIdPrimary);
        EXPECT_EQ(Cell(0, 3), "-");
        EXPECT_EQ(Cell(1, 3), "Y");

        // Switched on and opened: the peer is reached.
        SelectRow(0);
        Click(W::kIdToggle);
        EXPECT_EQ(Cell(0, 4), "Y");
        EXPECT_TRUE(window->FindWindow(W::kIdOpenRefresh)->IsEnabled());
        Click(W::kIdOpenRefresh);
        EXPECT_NE(Cell(0, 9), "0");
        EXPECT_TRUE(listener.Accept(peer, nullptr));
        EXPECT_EQ(Control<wxStaticText>(W::kIdStatus).GetLabel(),
                  "Open 1.   Disconnect 0, Connect 0");
        Click(wxID_OK);
    });
    timer.Start(50);
    window->RunModal();
    EXPECT_TRUE(acted);
    ASSERT_TRUE(peer.HasHandle());
    EXPECT_EQ(peer.ReadHeaderLine(500, 5).rfind("$PKVO,1,", 0), 0u);
    EXPECT_EQ(hub.m_WanList[1]->m_OwnShip, 1) << "the close hands the rows to the entries";
    EXPECT_NE(hub.m_WanList[0]->m_ConnectionId, 0u);
}

}  // namespace
