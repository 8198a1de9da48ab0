// What distress, alarm and text sentences make the program do, seen on the
// recording sound output, the Messages panel and the ports: a friend's
// distress names the friend and sounds the distress signal, an alarm is
// shown and then acknowledged on the port it came from.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sound_test_support.h"
#include "kvo/hub/hub_view_test_support.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/targets/ais_friend.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"

namespace {

using hubtest::ListenedSound;
using hubtest::ViewHub;
using namespace std::chrono_literals;

// Switches of the settings record for one test, put back afterwards.
struct SignalSwitches {
    SignalSwitches(int distress, int messages)
        : saved_distress(g_NavTools.DistressMsgRec), saved_messages(g_NavTools.AISMsgReceived) {
        g_NavTools.DistressMsgRec = distress;
        g_NavTools.AISMsgReceived = messages;
    }
    ~SignalSwitches() {
        g_NavTools.DistressMsgRec = saved_distress;
        g_NavTools.AISMsgReceived = saved_messages;
    }
    int saved_distress, saved_messages;
};

void AddFriend(kvoNMEA& hub, int32_t mmsi, const std::string& name, int remembered) {
    auto f = std::make_unique<CAisFriend>();
    f->m_Mmsi = mmsi;
    f->m_Name = name;
    f->m_Remembered = remembered;
    hub.m_FriendsList.push_back(std::move(f));
}

TEST(DistressSinks, AFriendsDistressNamesTheFriendAndSoundsTheDistressSignal) {
    struct Case {
        const char* what;
        int remembered;
        int distress_switch;
    } cases[] = {
        {"a friend, the signal on", 0, 1},
        {"a remembered ship name counts too", 1, 1},
        {"the signal off: shown, silent", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SignalSwitches switches(c.distress_switch, 0);
        ListenedSound sound;
        RecordingPanel panel;
        ViewHub t;
        AddFriend(t.hub, 123456789, "Other", 0);
        AddFriend(t.hub, 338040079, "Bluebird", c.remembered);
        t.Receive("CDDSC,12,3380400790,12,05,00,1423108312,2019,,,S,");
        ASSERT_EQ(panel.lines.size(), 1u);
        const std::string& text = panel.lines[0].text;
        const size_t second = text.find('\n') + 1;
        const size_t third = text.find('\n', second) + 1;
        EXPECT_EQ(text.substr(second, third - second), "\"Sinking\"\n");
        EXPECT_EQ(text.substr(third, text.find('\n', third) + 1 - third), "Bluebird\n");
        EXPECT_GE(panel.shown, 1);
        EXPECT_EQ(sound.Events(),
                  c.distress_switch ? ListenedSound::Signal9() : decltype(sound.Events()){});
    }
}

TEST(DistressSinks, TextsSoundTheMessageSignalWhenItIsOn) {
    for (int on : {1, 0}) {
        SignalSwitches switches(1, on);
        ListenedSound sound;
        RecordingPanel panel;
        ViewHub t;
        t.Receive("GPTXT,01,01,02,ANTENNA OK");
        EXPECT_EQ(panel.lines.size(), 1u);
        EXPECT_EQ(sound.Events(), on ? ListenedSound::Signal9() : decltype(sound.Events()){});
    }
}

// The Messages panel that notes how much the port had been sent when a
// line was posted.
class OrderPanel : public PanelMessageSink {
  public:
    explicit OrderPanel(const kvo::serial::RecordingPort& p) : port(p) {
        SetMessagesPanelSink(this);
    }
    ~OrderPanel() override { SetMessagesPanelSink(nullptr); }
    void Post(const std::string&, int, Colour, bool) override {
        written_at_post.push_back(port.Written().size());
    }
    void Show() override { written_at_show.push_back(port.Written().size()); }
    const kvo::serial::RecordingPort& port;
    std::vector<size_t> written_at_post, written_at_show;
};

TEST(DistressSinks, AnAlarmIsShownBeforeItIsAcknowledgedOnItsOwnPort) {
    ListenedSound sound;
    kvo::serial::RecordingPort port2, port3;
    OrderPanel panel(port3);
    ViewHub t;
    t.recording.ports[2] = &port2;
    t.recording.ports[3] = &port3;
    t.Receive("IIALR,101530.00,031,A,V,Bilge pump running", 3);
    EXPECT_EQ(panel.written_at_post, std::vector<size_t>{0});
    EXPECT_EQ(panel.written_at_show, std::vector<size_t>{0});
    ASSERT_EQ(port3.Written().size(), 1u);
    EXPECT_TRUE(port2.Written().empty());
    // Replayed and network lines have no port to answer on.
    t.Receive("IIALR,101530.00,032,A,V,Bilge pump running", 0);
    EXPECT_EQ(port3.Written().size(), 1u);
}

TEST(DistressSinks, TheAcknowledgementLeavesOnTheSerialPortWithARightChecksum) {
    ListenedSound sound;
    RecordingPanel panel;
    kvo::testing::PtyPair instrument;
    kvo::serial::TermiosPort port;
    ASSERT_EQ(port.Open(instrument.Path(), 4, 2, 1200, 1200, {}), kvo::serial::kPortOk);
    ASSERT_TRUE(port.Setup(4800));
    ViewHub t;
    t.recording.ports[2] = &port;
    t.Receive("IIALR,101530.00,217,A,V,High water", 2);

    const std::string sent = instrument.Receive(15, 5000ms);
    ASSERT_EQ(sent.substr(0, 11), "$ECACK,217*") << sent;
    unsigned sum = 0;
    for (char c : std::string("ECACK,217")) sum ^= static_cast<unsigned char>(c);
    char expected[16];
    std::snprintf(expected, sizeof expected, "$ECACK,217*%02X\r\n", sum);
    EXPECT_EQ(sent, expected);
    port.Close();
}

}  // namespace
