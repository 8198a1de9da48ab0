// The AIS intake of the hub: assembly, own ship, the target list, a recorded
// log against gpsd's reference, and a stream of damaged sentences.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sound_test_support.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/targets_panel.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"
#include "testing/test_support.h"

namespace {

using hubtest::TestHub;

// New targets sound a signal: these tests listen on a recording output, never
// on the computer's speaker.
std::shared_ptr<kvo::sound::RecordingSound> g_sound;
class RecordedSound : public ::testing::Environment {
  public:
    void SetUp() override {
        g_sound = std::make_shared<kvo::sound::RecordingSound>();
        kvo::sound::SetSoundOutput(g_sound);
    }
    void TearDown() override {
        WaitForSignals();
        kvo::sound::SetSoundOutput(nullptr);
    }
};
const auto* const g_soundEnvironment = ::testing::AddGlobalTestEnvironment(new RecordedSound);

// "!" + body + "*" + checksum + CR LF, the checksum computed here.
std::string Ais(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "!" + body + tail;
}

// Own MMSI for one test, restored afterwards.
struct OwnMmsi {
    explicit OwnMmsi(int mmsi) : saved(g_NavTools.ShipStaticData.MMSI) {
        g_NavTools.ShipStaticData.MMSI = mmsi;
    }
    ~OwnMmsi() { g_NavTools.ShipStaticData.MMSI = saved; }
    int saved;
};

// Type 1, MMSI 371798000, 12.3 kn, COG 224.0, heading 215.
const char* const kType1 = "AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0";
// Type 5 of MMSI 351759000 in two parts.
const char* const kType5a =
    "AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0";
const char* const kType5b = "AIVDM,2,2,1,A,88888888880,2";

TEST(AisIntake, TwoPartMessageIsDecodedWhenComplete) {
    TestHub t;
    EXPECT_EQ(t.hub.OnAisSentence(Ais(kType5a), 1), 1);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    EXPECT_EQ(t.hub.m_AisParts.PendingCount(), 1u);
    EXPECT_EQ(t.hub.OnAisSentence(Ais(kType5b), 1), 1);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets& ship = *t.hub.m_TargetList[0];
    EXPECT_EQ(ship.m_Mmsi, 351759000);
    EXPECT_EQ(ship.m_Name, "EVER DIADEM ");
    EXPECT_EQ(ship.m_Kind, kTargetKindAis);
    EXPECT_EQ(ship.GetHistoryCount(), 0);  // static data only: no position yet
    EXPECT_EQ(t.hub.m_AisParts.PendingCount(), 0u);
    EXPECT_EQ(t.hub.m_nAisReceived, 1);
    EXPECT_EQ(t.hub.m_SentenceCounts["!AIVDM"], 2);
}

class RecordingTargetsPanel : public TargetsPanelSink {
  public:
    RecordingTargetsPanel() { SetTargetsPanelSink(this); }
    ~RecordingTargetsPanel() override { SetTargetsPanelSink(nullptr); }
    void Post(const std::string& text, uint32_t colour) override {
        lines.push_back({text, colour});
    }
    std::vector<std::pair<std::string, uint32_t>> lines;
};

TEST(AisIntake, NewTargetsAreAnnouncedOnTheTargetsPanel) {
    RecordingTargetsPanel panel;
    TestHub t;
    t.hub.OnAisSentence(Ais(kType1));
    t.hub.OnAisSentence(Ais(kType1));  // known now: no second announcement
    t.hub.OnAisSentence(Ais(kType5a));
    t.hub.OnAisSentence(Ais(kType5b));
    auto report = std::make_unique<CTargets>();
    report->m_Mmsi = 999999907;
    report->m_Name = "ARPA7-TGT";
    report->m_Lat = 50.0;
    report->m_Lon = -4.0;
    t.hub.UpdateTarget(std::move(report), "TTM");
    const std::vector<std::pair<std::string, uint32_t>> want = {
        {"[1] New target MMSI: 371798000\n", TargetRgb(255, 0, 0)},
        {"[5] New target MMSI: 351759000\n", TargetRgb(255, 0, 0)},
        {"EVER DIADEM \nDest: NEW YORK            \n", TargetRgb(0, 0, 0)},
        {"[TTM] New target MMSI: 999999907\n", TargetRgb(255, 0, 0)},
        {"ARPA7-TGT\n", TargetRgb(0, 0, 0)},
    };
    EXPECT_EQ(panel.lines, want);
}

// The black lines under "[tag] New target MMSI: n" carry only what was
// received: a name or destination still "{not received}" is left out, and a
// destination without a name is not shown either.
TEST(TargetList, UpdateTargetAnnouncesOnlyReceivedNameAndDestination) {
    const std::string none = CTargets::NotReceivedText();
    struct Case {
        const char* what;
        std::string name, destination;
        std::vector<std::pair<std::string, uint32_t>> want;
    } cases[] = {
        {"nothing received", none, none, {}},
        {"destination without a name", none, "FALMOUTH", {}},
        {"name only", "Cirrus", none, {{"Cirrus\n", TargetRgb(0, 0, 0)}}},
        {"name and destination",
         "Cirrus",
         "FALMOUTH",
         {{"Cirrus\nDest: FALMOUTH\n", TargetRgb(0, 0, 0)}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingTargetsPanel panel;
        TestHub t;
        auto report = std::make_unique<CTargets>();
        report->m_Mmsi = 120004;
        report->m_Name = c.name;
        report->m_Destination = c.destination;
        report->m_Lat = 50.0;
        report->m_Lon = -4.0;
        EXPECT_EQ(t.hub.UpdateTarget(std::move(report), "WAN"), 0);
        c.want.insert(c.want.begin(), {"[WAN] New target MMSI: 120004\n", TargetRgb(255, 0, 0)});
        EXPECT_EQ(panel.lines, c.want);
    }
}

// Clearing deletes every target: the next report of the same identity is a
// new target again, announced and with a fresh track.
TEST(TargetList, ClearedTargetsComeBackAsNew) {
    RecordingTargetsPanel panel;
    TestHub t;
    auto report = [](double lat) {
        auto r = std::make_unique<CTargets>();
        r->m_Mmsi = 999999907;
        r->m_Lat = lat;
        r->m_Lon = -4.0;
        return r;
    };
    EXPECT_EQ(t.hub.UpdateTarget(report(50.0), "TTM"), 0);
    EXPECT_EQ(t.hub.UpdateTarget(report(50.01), "TTM"), 1);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    EXPECT_EQ(t.hub.m_TargetList[0]->GetHistoryCount(), 2);

    EXPECT_EQ(t.hub.ClearTargets(), 1);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    EXPECT_EQ(t.hub.FindTarget(999999907), nullptr);

    EXPECT_EQ(t.hub.UpdateTarget(report(50.02), "TTM"), 0);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets& again = *t.hub.m_TargetList[0];
    EXPECT_EQ(again.GetHistoryCount(), 1);
    EXPECT_DOUBLE_EQ(again.m_FirstLat, 50.02);
    ASSERT_EQ(panel.lines.size(), 2u);
    EXPECT_EQ(panel.lines[1].first, "[TTM] New target MMSI: 999999907\n");
}

TEST(AisIntake, NewTargetSoundsItsSignalWhenSwitchedOn) {
    const int saved = g_NavTools.NewTarget;
    // An output of this test's own: another test may have put its own in
    // place of the program-wide recording one.
    hubtest::ListenedSound sound;
    TestHub t;
    g_NavTools.NewTarget = 1;
    t.hub.OnAisSentence(Ais(kType1));
    t.hub.OnAisSentence(Ais(kType1));  // known: no signal
    ASSERT_EQ(sound.Events().size(), 1u);
    EXPECT_EQ(sound.Events()[0].kind, kvo::sound::SoundEvent::kTone);
    g_NavTools.NewTarget = 0;
    t.hub.OnAisSentence(Ais(kType5a));
    t.hub.OnAisSentence(Ais(kType5b));
    EXPECT_EQ(t.hub.m_TargetList.size(), 2u);
    EXPECT_EQ(sound.Events().size(), 1u);
    g_NavTools.NewTarget = saved;
}

TEST(AisIntake, ChecksumAndSentenceShapes) {
    TestHub t;
    std::string wrong = Ais(kType1);
    wrong[wrong.size() - 3] = wrong[wrong.size() - 3] == '0' ? '1' : '0';
    EXPECT_EQ(t.hub.OnAisSentence(wrong), 0);
    EXPECT_EQ(t.hub.m_AisParts.dropped.checksum, 1);
    // Without "*" the line is taken unchecked.
    EXPECT_EQ(t.hub.OnAisSentence(std::string("!") + kType1 + "\r\n"), 1);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    // Other "!" sentences and wrong field counts change nothing.
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIABM,1,1,0,366999999,2,6,ABC,0")), 1);
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ")), 1);
    // A bad fill-bit field, a payload outside the armour, an identifier out
    // of range.
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,7")), 0);
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208C~,0")), 0);
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIVDM,1,1,21,A,15RTgt0PAso;90TKcjM8h6g208CQ,0")), 1);
    // An unknown type and a truncated position report.
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIVDM,1,1,,A,U31<0OOP000CshrMdl600?wP00SL,0")), 0);
    EXPECT_EQ(t.hub.OnAisSentence(Ais("AIVDM,1,1,,A,15RTgt0PAso;90TKc,0")), 0);
    const AisDropCounts& d = t.hub.m_AisParts.dropped;
    EXPECT_EQ(d.fill, 1);
    EXPECT_EQ(d.payload, 1);
    EXPECT_EQ(d.malformed, 1);
    EXPECT_EQ(d.unknown_type, 1);
    EXPECT_EQ(d.truncated, 1);
    EXPECT_EQ(t.hub.m_TargetList.size(), 1u);
}

TEST(AisIntake, InterleavedPortsAndChannelsNeverGlue) {
    TestHub t;
    // The same message identifier on two ports and two channels at once.
    const std::string a1 = Ais(kType5a);
    const std::string a2 = Ais(kType5b);
    std::string b1 = kType5a, b2 = kType5b;
    b1[12] = 'B';  // the channel field
    b2[12] = 'B';
    t.hub.OnAisSentence(a1, 1);
    t.hub.OnAisSentence(Ais(b1), 1);
    t.hub.OnAisSentence(a1, 2);
    t.hub.OnAisSentence(a2, 2);
    t.hub.OnAisSentence(Ais(b2), 1);
    t.hub.OnAisSentence(a2, 1);
    EXPECT_EQ(t.hub.m_nAisReceived, 3);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    EXPECT_EQ(t.hub.m_TargetList[0]->m_Name, "EVER DIADEM ");
    EXPECT_EQ(t.hub.m_AisParts.dropped.Total(), 0);
    // A lost first part: the second part alone is dropped.
    t.hub.OnAisSentence(a2, 3);
    EXPECT_EQ(t.hub.m_AisParts.dropped.order, 1);
}

TEST(AisIntake, OwnTransponderFeedsTheOwnShip) {
    OwnMmsi own(371798000);
    TestHub t;
    t.ShowWindow();
    EXPECT_EQ(t.hub.OnAisSentence(Ais(kType1)), 1);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 215.0f);
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 12.3f);
    EXPECT_FLOAT_EQ(t.hub.m_Cog, 224.0f);
    EXPECT_NEAR(t.hub.m_Lat, 48.38163333, 1e-6);
    EXPECT_NEAR(t.hub.m_Lng, -123.39538333, 1e-6);
    EXPECT_EQ(t.window.ItemText(kCtlDataSource), "AIS Transponder");
}

// Type 1 of MMSI 211000001 with the given raw heading, COG and position.
std::string OwnReport(uint32_t heading, uint32_t cog, int32_t lon, int32_t lat) {
    std::vector<int> bits;
    auto put = [&](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
    };
    put(1, 6), put(0, 2), put(211000001, 30), put(0, 4), put(128, 8), put(1023, 10), put(0, 1);
    put(static_cast<uint32_t>(lon) & 0x0FFFFFFF, 28),
        put(static_cast<uint32_t>(lat) & 0x07FFFFFF, 27);
    put(cog, 12), put(heading, 9);
    bits.resize(168, 0);
    std::string payload;
    for (size_t i = 0; i < bits.size(); i += 6) {
        int v = 0;
        for (size_t b = 0; b < 6; ++b) v = (v << 1) | bits[i + b];
        payload.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    return Ais("AIVDO,1,1,,," + payload + ",0");
}

TEST(AisIntake, OwnTransponderWithoutAFixIsNotStored) {
    OwnMmsi own(211000001);
    TestHub t;
    t.hub.m_Lat = 54.0;
    t.hub.m_Lng = 10.0;
    // Heading not available: the COG is taken; SOG 102.3 (not available) is 0.
    EXPECT_EQ(t.hub.OnAisSentence(OwnReport(511, 450, 6000000, 32400000)), 1);
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 45.0f);
    EXPECT_FLOAT_EQ(t.hub.m_Cog, 45.0f);
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 0.0f);
    EXPECT_DOUBLE_EQ(t.hub.m_Lat, 54.0);
    EXPECT_DOUBLE_EQ(t.hub.m_Lng, 10.0);
    // 91 and 181 degrees: the transponder has no position.
    EXPECT_EQ(t.hub.OnAisSentence(OwnReport(90, 900, 108600000, 54600000)), 1);
    EXPECT_DOUBLE_EQ(t.hub.m_Lat, 54.0);
    EXPECT_DOUBLE_EQ(t.hub.m_Lng, 10.0);
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 45.0f);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
}

TEST(TargetList, UpdateTargetAddsOnceThenMerges) {
    TestHub t;
    EXPECT_EQ(t.hub.UpdateTarget(nullptr, "TTM"), 1);
    auto zero = std::make_unique<CTargets>();
    zero->m_Lat = 50.0;
    zero->m_Lon = -4.0;
    EXPECT_EQ(t.hub.UpdateTarget(std::move(zero), "TTM"), 1);
    EXPECT_TRUE(t.hub.m_TargetList.empty());

    auto first = std::make_unique<CTargets>();
    first->m_Mmsi = 999999907;
    first->m_Kind = kTargetKindArpa;
    first->m_Lat = 50.0;
    first->m_Lon = -4.0;
    first->m_Sog = 6.0f;
    EXPECT_EQ(t.hub.UpdateTarget(std::move(first), "TTM"), 0);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets& target = *t.hub.m_TargetList[0];
    EXPECT_EQ(target.GetHistoryCount(), 1);
    EXPECT_DOUBLE_EQ(target.m_FirstLat, 50.0);

    auto second = std::make_unique<CTargets>();
    second->m_Mmsi = 999999907;
    second->m_Lat = 50.01;
    second->m_Lon = -4.0;
    second->m_Name = "ARPA7-TGT";
    EXPECT_EQ(t.hub.UpdateTarget(std::move(second), "TTM"), 1);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    EXPECT_EQ(target.GetHistoryCount(), 2);
    EXPECT_DOUBLE_EQ(target.m_Lat, 50.01);
    EXPECT_FLOAT_EQ(target.m_Sog, 6.0f);  // not given in the second report
    EXPECT_EQ(target.m_Name, "ARPA7-TGT");

    t.hub.ClearTargets();
    EXPECT_TRUE(t.hub.m_TargetList.empty());
}

// ---- a recorded log against gpsd's decoding of it --------------------------

// A number field of one of gpsd's JSON lines; false when it is missing.
bool JsonNumber(const std::string& line, const std::string& key, long& value) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return false;
    value = std::strtol(line.c_str() + at + tag.size(), nullptr, 10);
    return true;
}

struct ReferencePosition {
    double lat = 0.0;
    double lon = 0.0;
};

TEST(AisIntake, ReplayedLogLeavesOneTargetPerMmsiAtItsLastPosition) {
    TestHub t;
    std::istringstream log(
        kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log")));
    std::string line;
    while (std::getline(log, line)) t.hub.ReceiveText(line + "\n", 0);

    // gpsd's reference: one JSON line per decoded message. Positions follow
    // our rules: position reports move a target, a base station keeps the
    // position of its first report, and "not available" keeps the last one.
    std::map<long, ReferencePosition> expected;
    std::istringstream reference(
        kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log.chk")));
    while (std::getline(reference, line)) {
        if (line.find("\"class\":\"AIS\"") == std::string::npos) continue;
        long type = 0, mmsi = 0, lat = 0, lon = 0;
        ASSERT_TRUE(JsonNumber(line, "type", type) && JsonNumber(line, "mmsi", mmsi)) << line;
        const bool position = type <= 3 || type == 9 || type == 18 || type == 19 || type == 21;
        const bool stationOrStatic = type == 4 || type == 11 || type == 5 || type == 24;
        if (!position && !stationOrStatic) continue;
        const bool isNew = expected.find(mmsi) == expected.end();
        ReferencePosition& p = expected[mmsi];
        if (!JsonNumber(line, "lat", lat) || !JsonNumber(line, "lon", lon)) continue;
        if (!position && !(isNew && (type == 4 || type == 11))) continue;
        if (std::labs(lat) != 54600000) p.lat = lat / 600000.0;
        if (std::labs(lon) != 108600000) p.lon = lon / 600000.0;
    }
    ASSERT_GT(expected.size(), 10u);

    std::set<int> seen;
    for (const auto& target : t.hub.m_TargetList) {
        EXPECT_TRUE(seen.insert(target->m_Mmsi).second) << "MMSI twice: " << target->m_Mmsi;
    }
    // gpsd prints a message 24 only once it holds both parts; a ship whose
    // lone part we took (a target with static data and no position yet) is
    // not in its reference.
    size_t lonePartsOf24 = 0;
    for (const auto& target : t.hub.m_TargetList) {
        if (expected.count(target->m_Mmsi)) continue;
        EXPECT_EQ(target->m_ClassLetter, 'B') << "not in the reference: " << target->m_Mmsi;
        EXPECT_EQ(target->GetHistoryCount(), 0) << target->m_Mmsi;
        ++lonePartsOf24;
    }
    EXPECT_EQ(t.hub.m_TargetList.size(), expected.size() + lonePartsOf24);
    for (const auto& [mmsi, p] : expected) {
        const CTargets* target = t.hub.FindTarget(static_cast<int32_t>(mmsi));
        ASSERT_NE(target, nullptr) << "no target for MMSI " << mmsi;
        EXPECT_NEAR(target->m_Lat, p.lat, 1e-9) << mmsi;
        EXPECT_NEAR(target->m_Lon, p.lon, 1e-9) << mmsi;
    }
}

// ---- damaged input ------------------------------------------------------------

std::vector<std::string> AisLinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t spelled = line.find("\\x0d");
        if (spelled != std::string::npos) line.erase(spelled);
        if (!line.empty() && line[0] == '!') lines.push_back(line + "\r\n");
    }
    return lines;
}

// The checksum field of a line made right again after a mutation.
std::string Resum(const std::string& line) {
    const size_t star = line.find('*');
    if (star == std::string::npos || star < 1) return line;
    return Ais(line.substr(1, star - 1));
}

std::string Mutate(const std::string& line, std::mt19937& rng) {
    std::string out = line;
    const size_t n = out.size();
    switch (rng() % 9) {
        case 0:  // one character changed
            out[rng() % n] = static_cast<char>(rng() % 256);
            break;
        case 1:  // cut short
            out.resize(rng() % n);
            break;
        case 2:  // a field repeated
            out.insert(rng() % n, ",1,");
            break;
        case 3:  // over-long payload
            out.insert(out.find(',', 14) == std::string::npos ? n / 2 : out.find(',', 14),
                       std::string(rng() % 400, 'w'));
            break;
        case 4:  // fill bits out of range
            if (n > 6)
                out[out.find('*') == std::string::npos ? n - 3 : out.find('*') - 1] =
                    "6789x-"[rng() % 6];
            break;
        case 5:  // sentence numbers changed
            if (n > 12) out[8 + 2 * (rng() % 2)] = static_cast<char>('0' + rng() % 10);
            break;
        case 6:  // random bytes
            out.clear();
            for (size_t i = 0, len = rng() % 120; i < len; ++i)
                out.push_back(static_cast<char>(rng() % 256));
            break;
        case 7:  // commas removed
            for (size_t at = out.find(','); at != std::string::npos && rng() % 2;
                 at = out.find(','))
                out.erase(at, 1);
            break;
        default:  // payload characters swapped for other armour
            for (int k = 0; k < 3; ++k) {
                const size_t at = 15 + rng() % (n > 20 ? n - 20 : 1);
                if (at < n && out[at] != ',' && out[at] != '*')
                    out[at] = static_cast<char>(48 + rng() % 40);
            }
    }
    // Half keep a right checksum so the damage reaches the parser.
    return (rng() % 2) ? Resum(out) : out;
}

void ExpectSaneTargets(const kvoNMEA& hub) {
    std::set<int> seen;
    for (const auto& t : hub.m_TargetList) {
        ASSERT_NE(t->m_Mmsi, 0);
        ASSERT_TRUE(seen.insert(t->m_Mmsi).second);
        ASSERT_LE(std::fabs(t->m_Lat), 91.0);
        ASSERT_LE(std::fabs(t->m_Lon), 181.0);
        ASSERT_LE(t->m_Name.size(), 20u + 20u);
    }
}

TEST(AisIntake, DamagedSentencesNeverCrashOrCorruptARecord) {
    std::vector<std::string> clean =
        AisLinesOf(kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/sample.aivdm")));
    const std::vector<std::string> log =
        AisLinesOf(kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log")));
    clean.insert(clean.end(), log.begin(), log.end());
    ASSERT_GT(clean.size(), 200u);

    std::mt19937 rng(4242);
    TestHub t;
    for (int i = 0; i < 6000; ++i) {
        const std::string& base = clean[rng() % clean.size()];
        t.hub.ReceiveText(rng() % 4 ? Mutate(base, rng) : base, 1 + static_cast<int>(rng() % 2));
    }
    ExpectSaneTargets(t.hub);
    const AisDropCounts& d = t.hub.m_AisParts.dropped;
    EXPECT_GT(d.checksum, 0);
    EXPECT_GT(d.malformed + d.fill + d.payload, 0);
    EXPECT_GT(d.order, 0);
    EXPECT_GT(d.truncated + d.unknown_type, 0);
    EXPECT_LE(t.hub.m_AisParts.PendingCount(), AisAssembler::kMaxSlots);

    // Lines that are all rejected leave every record exactly as it was.
    TestHub quiet;
    for (const std::string& line : log) quiet.hub.ReceiveText(line, 1);
    std::map<int, std::tuple<double, double, float, float, std::string, int>> before;
    for (const auto& target : quiet.hub.m_TargetList) {
        before[target->m_Mmsi] = {target->m_Lat, target->m_Lon,  target->m_Sog,
                                  target->m_Cog, target->m_Name, target->GetHistoryCount()};
    }
    for (int i = 0; i < 3000; ++i) {
        std::string bad = Mutate(log[rng() % log.size()], rng);
        while (!bad.empty() && (bad.back() == '\r' || bad.back() == '\n')) bad.pop_back();
        const size_t star = bad.find('*');
        if (star == std::string::npos || star + 1 >= bad.size()) continue;
        bad.back() = 'Z';  // the checksum's last digit: never a right checksum
        quiet.hub.ReceiveText(bad + "\r\n", 1);
    }
    ASSERT_EQ(quiet.hub.m_TargetList.size(), before.size());
    for (const auto& target : quiet.hub.m_TargetList) {
        const auto& b = before.at(target->m_Mmsi);
        EXPECT_EQ(target->m_Lat, std::get<0>(b));
        EXPECT_EQ(target->m_Lon, std::get<1>(b));
        EXPECT_EQ(target->m_Sog, std::get<2>(b));
        EXPECT_EQ(target->m_Cog, std::get<3>(b));
        EXPECT_EQ(target->m_Name, std::get<4>(b));
        EXPECT_EQ(target->GetHistoryCount(), std::get<5>(b));
    }
}

TEST(AisIntake, TargetListHasAnUpperBound) {
    TestHub t;
    for (size_t i = 0; i < kvoNMEA::kMaxTargets + 10; ++i) {
        auto r = std::make_unique<CTargets>();
        r->m_Mmsi = static_cast<int32_t>(100000000 + i);
        r->m_Lat = 50.0;
        r->m_Lon = -4.0;
        t.hub.UpdateTarget(std::move(r), "TTM");
    }
    EXPECT_EQ(t.hub.m_TargetList.size(), kvoNMEA::kMaxTargets);
}

}  // namespace
