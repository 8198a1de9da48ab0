// The hub's friends list and its end: friend marks and remembered names on
// new targets, and the destructor's order (network server stopped before
// the lists go, the lists handed to their files after the targets).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/ais_payload_writer.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"

namespace {

// Wraps the payload as a complete one-part AIVDM sentence. The checksum is the XOR of the
// characters between "!" and "*", neither of them included, so it is taken over the body before
// those are added.
std::string Ais(const AisPayloadWriter& p) {
    int fill = 0;
    const std::string payload = p.Armour(&fill);
    char body[160];
    std::snprintf(body, sizeof body, "AIVDM,1,1,,A,%s,%d", payload.c_str(), fill);
    unsigned sum = 0;
    for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[192];
    std::snprintf(line, sizeof line, "!%s*%02X\r\n", body, sum & 0xFF);
    return line;
}

std::string PositionOf(uint32_t mmsi) {
    AisPayloadWriter p;
    // A position report, message 1. The 50 is a speed of 5.0 knots, in tenths.
    p.Put(1, 6).Put(0, 2).Put(mmsi, 30).Put(0, 4).Put(0, 8).Put(50, 10).Put(1, 1);
    // Longitude comes before latitude, both in 1/10000 minute: 4 * 600000 is 4 degrees east and 52
    // * 600000 is 52 degrees north. The course of 900 is 90.0 degrees, in tenths.
    p.Put(4 * 600000, 28).Put(52 * 600000, 27).Put(900, 12).Put(90, 9).Put(0, 30);
    return Ais(p);
}

// A message 19 (class B with its name) of the MMSI.
std::string NamedPositionOf(uint32_t mmsi, const std::string& name) {
    AisPayloadWriter p;
    // Message 19 has 8 reserved bits after the MMSI where message 1 has 4 + 8, so its speed and
    // position start 4 bits earlier.
    p.Put(19, 6).Put(0, 2).Put(mmsi, 30).Put(0, 8).Put(50, 10).Put(1, 1);
    p.Put(4 * 600000, 28).Put(52 * 600000, 27).Put(900, 12).Put(90, 9).Put(0, 6).Put(0, 4);
    // The name takes 20 characters of 6 bits, 120 bits in all, whatever its own length; the fields
    // after it rely on that width.
    p.PutText(name, 20).Put(37, 8).Put(0, 30).Put(1, 4).Put(0, 6);
    return Ais(p);
}

// The colour is the same for each record, so that a test can compare a target's mark with it.
std::unique_ptr<CAisFriend> Friend(int32_t mmsi, const std::string& name, int hide,
                                   int remembered) {
    auto f = std::make_unique<CAisFriend>();
    f->m_Mmsi = mmsi;
    f->m_Name = name;
    f->m_Colour = TargetRgb(0, 128, 255);
    f->m_Hide = hide;
    f->m_Remembered = remembered;
    return f;
}

TEST(FriendsList, FindFriendTakesTheFirstRecordOfAnMmsi) {
    hubtest::TestHub t;
    t.hub.m_FriendsList.push_back(Friend(211000001, "remembered", 0, 1));
    t.hub.m_FriendsList.push_back(Friend(211000001, "later", 0, 0));
    t.hub.m_FriendsList.push_back(Friend(211000002, "Puffin", 1, 0));
    EXPECT_EQ(t.hub.FindFriend(211000001, 1), 0);
    // The search ends at the first record of the MMSI, which is a remembered name. The real friend
    // at index 1 is not reached, so the result is -1 and not 1.
    EXPECT_EQ(t.hub.FindFriend(211000001, 0), -1);  // a remembered name is no friend
    EXPECT_EQ(t.hub.FindFriend(211000002, 0), 2);
    EXPECT_EQ(t.hub.FindFriend(211000003, 1), -1);
}

TEST(FriendsList, NewTargetsTakeFriendMarksAndRememberedNames) {
    hubtest::TestHub t;
    // The records go in before the sentences, because a target takes its marks when it is created.
    t.hub.m_FriendsList.push_back(Friend(211000002, "Puffin", 1, 0));
    t.hub.m_FriendsList.push_back(Friend(211000003, "SEA FOX", 0, 1));
    t.hub.OnAisSentence(PositionOf(211000002), 1);
    t.hub.OnAisSentence(PositionOf(211000003), 1);
    const CTargets* puffin = t.hub.FindTarget(211000002);
    ASSERT_NE(puffin, nullptr);
    EXPECT_EQ(puffin->m_IsFriend, 1);
    EXPECT_EQ(puffin->m_FriendName, "Puffin");
    EXPECT_EQ(puffin->m_FriendColour, TargetRgb(0, 128, 255));
    EXPECT_EQ(puffin->m_Visible, 0);  // the friend is hidden
    const CTargets* fox = t.hub.FindTarget(211000003);
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(fox->m_IsFriend, 0);
    // A position report carries no name, so this one can come from the list alone. The target then
    // counts as having its static data, though no such message arrived.
    EXPECT_EQ(fox->m_Name, "SEA FOX");
    EXPECT_EQ(fox->m_StaticReceived, 1);
}

TEST(FriendsList, AisNamesAreRememberedWhenAsked) {
    // The setting is global. It is put back before the first ASSERT, since a failed ASSERT leaves
    // the test at once and later tests would run with the changed value.
    const int saved = g_NavTools.AutoSaveAllAISNames;
    g_NavTools.AutoSaveAllAISNames = 1;
    hubtest::TestHub t;
    t.hub.OnAisSentence(NamedPositionOf(211000004, "KITTIWAKE"), 1);
    // The same name again must not add a second record; the size of 1 below checks that.
    t.hub.OnAisSentence(NamedPositionOf(211000004, "KITTIWAKE"), 1);  // known and named: once
    g_NavTools.AutoSaveAllAISNames = saved;
    ASSERT_EQ(t.hub.m_FriendsList.size(), 1u);
    const CAisFriend& f = *t.hub.m_FriendsList[0];
    EXPECT_EQ(f.m_Mmsi, 211000004);
    // Compares the beginning only, so padding from the 20-character field would not matter.
    EXPECT_EQ(f.m_Name.rfind("KITTIWAKE", 0), 0u) << f.m_Name;
    EXPECT_EQ(f.m_Remembered, 1);
    EXPECT_EQ(f.m_Hide, 0);
}

// What the destructor hands on, and what the hub holds at each call.
class RecordingShutdown : public HubShutdownLink {
  public:
    // Holds a reference, not a copy, so each call sees the hub as it is at that moment, in the
    // middle of its destruction.
    explicit RecordingShutdown(const kvoNMEA& hub) : m_Hub(hub) {}
    void WriteWanList(const std::vector<std::unique_ptr<CWanTarget>>& list) override {
        // The number of targets tells whether they were already gone when the WAN list was handed
        // over.
        steps.push_back("WAN list of " + std::to_string(list.size()) + ", targets " +
                        std::to_string(m_Hub.m_TargetList.size()));
    }
    void WriteFriendsList(const std::vector<std::unique_ptr<CAisFriend>>& list) override {
        steps.push_back("friends list of " + std::to_string(list.size()));
    }
    std::vector<std::string> steps;

  private:
    const kvoNMEA& m_Hub;
};

TEST(ShipStateHub, DestructionWritesTheListsLast) {
    // On the heap, so that reset() can end the hub while the recorder lives on and its steps can
    // still be read.
    auto hub = std::make_unique<kvoNMEA>();
    RecordingShutdown shutdown(*hub);
    hub->m_pShutdown = &shutdown;
    // Puts one target into the hub; without it "targets 0" below would prove nothing.
    hub->OnAisSentence(PositionOf(211000005), 1);
    hub->m_WanList.push_back(std::make_unique<CWanTarget>());
    hub->m_FriendsList.push_back(Friend(211000005, "Puffin", 0, 0));
    hub->m_FriendsList.push_back(Friend(211000006, "Tern", 0, 0));
    hub.reset();
    // The whole vector is compared, so a swapped order or a second call of either method fails
    // too.
    EXPECT_EQ(shutdown.steps,
              (std::vector<std::string>{"WAN list of 1, targets 0", "friends list of 2"}));
}

TEST(ShipStateHub, OutputLegEndsWithAnIntOfOne) {
    kvoNMEA hub;
    // Nothing has been set or sent yet, so the 1 comes from construction.
    EXPECT_EQ(hub.m_OutLeg.m_LegReserved, 1);
}

}  // namespace
