// The WAN Target List's form on a hub of its own: rows and their flags,
// what reaches the entries and when, the service account's fields, and
// Open/Refresh reaching a peer on loopback.

#include "kvo/view/dialogs/wan/wan_targets_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/wan_link.h"
#include "kvo/targets/wan_target.h"
#include "platform/profile/profile_store.h"
#include "platform/secrets/secret_store.h"
#include "platform/sockets/blocking_socket.h"
#include "platform/uiqueue/ui_queue.h"

namespace {

using namespace std::chrono_literals;

bool DrainUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        kvo::uiqueue::DrainUiQueue();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
}

class Prompts : public UserPrompt {
  public:
    Prompts() { SetUserPrompt(this); }
    ~Prompts() override { SetUserPrompt(nullptr); }
    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        asked.push_back(caption + ": " + text);
        return true;
    }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}
    std::vector<std::string> asked;
};

std::unique_ptr<CWanTarget> Entry(const std::string& name, const std::string& host, int port) {
    auto e = std::make_unique<CWanTarget>();
    e->m_Name = name;
    e->m_Host = host;
    e->m_Port = port;
    return e;
}

class WanTargetsForm : public ::testing::Test {
  protected:
    WanTargetsForm() {
        kvo::secrets::SetUserSecrets(&secrets);
        hub.m_WanList.push_back(Entry("Puffin", "127.0.0.1", 10001));
        hub.m_WanList.push_back(Entry("Tern", "127.0.0.1", 10002));
        hub.m_WanList.push_back(Entry("Buddies", "Online.GpsGate.com", 30175));
        form.OnInitDialog();
    }
    ~WanTargetsForm() override {
        kvo::secrets::SetUserSecrets(nullptr);
        g_NavTools.GpsGatePassword.clear();
        kvo::profile::AppProfile().DeleteValue("", "GpsGate Password");
        hub.m_pWanLink->Shutdown();
        kvo::uiqueue::DrainUiQueue();
    }
    void Select(int row) { form.OnSelectionChanged({row}, row); }

    Prompts prompts;
    kvo::secrets::RecordingSecretStore secrets;
    kvoNMEA hub;
    CDlgWanTargets form{hub};
};

TEST_F(WanTargetsForm, RowsShowTheEntriesAndTheStatusCountsThem) {
    ASSERT_EQ(form.m_Rows.size(), 3u);
    EXPECT_EQ(form.m_Rows[0].name, "Puffin");
    EXPECT_EQ(form.m_Rows[0].on, "-");
    EXPECT_EQ(form.m_Rows[0].tid, "0");
    EXPECT_EQ(form.m_DisplayName, "Puffin");
    EXPECT_EQ(form.m_Status, "Open 0.   Disconnect 0, Connect 0");
    EXPECT_FALSE(form.m_OpenEnabled);
    EXPECT_EQ(form.HeaderText(0), "Name");
    EXPECT_EQ(form.HeaderText(10), "TimeOut");

    kvoNMEA empty;
    CDlgWanTargets none(empty);
    none.OnInitDialog();
    EXPECT_EQ(none.m_DisplayName, "No targets defined");
    EXPECT_EQ(none.m_Url, "url");
    EXPECT_EQ(none.m_TimeOut, "60");
}

TEST_F(WanTargetsForm, OneOwnShipSourceAtMostAndSelectionErrorsAreSaid) {
    Select(0);
    form.OnSetAsPrimaryShip();
    Select(1);
    form.OnSetAsPrimaryShip();
    EXPECT_EQ(form.m_Rows[0].os, "-");
    EXPECT_EQ(form.m_Rows[1].os, "Y");
    form.OnSetAsPrimaryShip();
    EXPECT_EQ(form.m_Rows[1].os, "-") << "a second press takes it back";

    form.OnSelectionChanged({0, 1}, -1);
    EXPECT_FALSE(form.m_PrimaryEnabled);
    EXPECT_TRUE(form.m_ToggleEnabled);
    form.OnSetAsPrimaryShip();
    form.OnSelectionChanged({}, -1);
    form.OnSetAsPrimaryShip();
    form.OnToggleConnect();
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_EQ(prompts.asked[0].rfind("Selection Error: Only one remote ship", 0), 0u);
    EXPECT_EQ(prompts.asked[1].rfind("Selection Error: One remote ship", 0), 0u);
    EXPECT_EQ(prompts.asked[2], "Nothing selected: Nothing selected");
}

TEST_F(WanTargetsForm, TogglesReachTheEntriesAtTheCloseAndStartNothing) {
    form.OnSelectionChanged({0, 1}, -1);
    form.OnToggleConnect();
    EXPECT_EQ(form.m_Status, "Open 0.   Disconnect 0, Connect 2");
    EXPECT_TRUE(form.m_OpenEnabled);
    EXPECT_EQ(hub.m_WanList[0]->m_Connect, 0) << "rows only, until the close";
    form.OnClose();
    EXPECT_EQ(hub.m_WanList[0]->m_Connect, 1);
    EXPECT_EQ(hub.m_WanList[1]->m_Connect, 1);
    EXPECT_EQ(hub.m_WanList[0]->m_ConnectionId, 0u) << "nothing was started";
}

TEST_F(WanTargetsForm, TheServiceRowShowsTheAccountAndLocksItsAddress) {
    Select(2);
    EXPECT_TRUE(form.m_ServiceShown);
    EXPECT_FALSE(form.m_NameUrlPortEnabled);
    Select(0);
    EXPECT_FALSE(form.m_ServiceShown);
    EXPECT_TRUE(form.m_NameUrlPortEnabled);
}

TEST_F(WanTargetsForm, NamesAndAddressesRefuseTheListFilesSeparators) {
    Select(0);
    form.OnNameChanged("Sea~Fox\r\nII");
    EXPECT_EQ(form.m_DisplayName, "SeaFoxII");
    EXPECT_TRUE(form.m_AddEnabled) << "a new name is a new entry";
    form.OnUrlChanged("10.0.0.9~\n");
    EXPECT_EQ(form.m_Url, "10.0.0.9");
    form.m_Port = "1001";
    form.OnAdd();
    ASSERT_EQ(hub.m_WanList.size(), 4u);
    EXPECT_EQ(hub.m_WanList[3]->m_Name, "SeaFoxII");
    EXPECT_EQ(hub.m_WanList[3]->m_Host, "10.0.0.9");

    form.OnNameChanged("Puffin");
    EXPECT_TRUE(form.m_ApplyEnabled) << "the selected row's own name: Apply";
    EXPECT_FALSE(form.m_AddEnabled);
}

TEST_F(WanTargetsForm, ThePasswordLivesInTheSecretStoreNeverInTheProfile) {
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    // One an older version left in plain form is read, and moves at the close.
    profile.WriteString("", "GpsGate Password", "old-plain");
    form.OnInitDialog();
    EXPECT_EQ(form.m_Password, "old-plain");
    form.OnClose();
    EXPECT_FALSE(profile.Find("", "GpsGate Password"));
    EXPECT_EQ(secrets.Lookup("GpsGate Password"), "old-plain");

    form.OnInitDialog();
    form.m_Password = "new one";
    form.OnClose();
    EXPECT_EQ(secrets.stored_value, "new one");
    EXPECT_FALSE(profile.Find("", "GpsGate Password"));
    EXPECT_EQ(profile.Serialise().find("new one"), std::string::npos);

    // An unchanged password is not written again.
    const int stores = secrets.stores;
    form.OnInitDialog();
    EXPECT_EQ(form.m_Password, "new one");
    form.OnClose();
    EXPECT_EQ(secrets.stores, stores);
}

TEST_F(WanTargetsForm, OpenRefreshReachesAPeerAndDisconnectAllEndsIt) {
    CBlockingSocket listener;
    listener.Create();
    listener.Bind(MakeSocketAddress(0x7F000001, 0));
    listener.Listen();
    const int port = ntohs(listener.GetSockName().sin_port);
    // Only the peer of this test is ever dialled.
    Select(2);
    form.OnDelete();
    Select(1);
    form.OnDelete();
    ASSERT_EQ(hub.m_WanList.size(), 1u);
    Select(0);
    form.m_Port = std::to_string(port);
    form.OnApply();
    form.OnToggleConnect();
    form.OnOpenRefreshConnections();
    EXPECT_NE(form.m_Rows[0].tid, "0");
    EXPECT_EQ(hub.m_WanList[0]->m_Port, port);
    CHttpBlockingSocket peer;
    ASSERT_TRUE(listener.Accept(peer, nullptr));
    EXPECT_EQ(peer.ReadHeaderLine(500, 5).rfind("$PKVO,1,", 0), 0u);
    form.RefreshButtons();
    EXPECT_EQ(form.m_Status, "Open 1.   Disconnect 0, Connect 0");

    form.OnDisconnectAll();
    EXPECT_EQ(form.m_Status, "Open 0.   Disconnect 1, Connect 0");
    form.OnOpenRefreshConnections();
    EXPECT_EQ(form.m_Rows[0].tid, "0");
    ASSERT_TRUE(DrainUntil([&] {
        char c;
        try {
            return peer.Receive(&c, 1, 1) == 0;
        } catch (const CBlockingSocketException&) {
            return false;
        }
    }));

    // A connection that ends by itself shows as off at the next refresh.
    form.OnConnectAll();
    form.OnOpenRefreshConnections();
    CHttpBlockingSocket second;
    ASSERT_TRUE(listener.Accept(second, nullptr));
    second.Write("\r\n", 5);  // the peer's empty line ends it
    ASSERT_TRUE(DrainUntil([&] { return hub.m_WanList[0]->m_ConnectionId == 0; }));
    form.RefreshButtons();
    EXPECT_EQ(form.m_Rows[0].on, "-");
    EXPECT_EQ(form.m_Rows[0].tid, "0");
}

}  // namespace
