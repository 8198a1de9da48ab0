// Cutting a port's bytes into sentences: what the hub receives for split,
// joined, abandoned, over-long and garbled input, the overflow report, and
// a burst of garbage through a real terminal that never holds the UI up.

#include "kvo/view/ports/serial_sentence_assembly.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "kvo/hub/hub.h"
#include "kvo/view/ports/ports_test_support.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"

namespace {

using hubtest::Sentence;
using namespace std::string_literals;
using portstest::PortsFixture;

// Port 1 open on a recording port; the hub writes every line it receives
// into its raw log, which the tests read back.
struct Assembly : PortsFixture {
    Assembly() {
        log_path = dir / "raw.log";
        t.hub.m_RawLog.open(log_path, std::ios::binary);
        t.hub.m_bLogRaw = 1;
        ports.OpenSerialPort(false, 1, 1, 4800);
        panel.lines.clear();
    }
    // Delivers the bytes as the listener would, and lets the UI thread read
    // them all.
    void Arrive(const std::string& bytes, int slot = 1) {
        Recording(slot).Feed(bytes);
        while (kvo::uiqueue::DrainUiQueue() > 0) {
        }
    }
    std::string Received() {
        t.hub.m_RawLog.flush();
        return kvo::testing::ReadFileText(log_path);
    }
    std::filesystem::path log_path;
};

TEST_F(Assembly, ASentenceSplitAnywhereArrivesOnceAndWhole) {
    const std::string rmc =
        Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A");
    for (size_t cut = 1; cut < rmc.size(); ++cut) {
        SCOPED_TRACE(cut);
        const int64_t before = t.hub.m_nSentences;
        Arrive(rmc.substr(0, cut));
        EXPECT_EQ(t.hub.m_nSentences, before);
        Arrive(rmc.substr(cut));
        EXPECT_EQ(t.hub.m_nSentences, before + 1);
    }
    std::string expected;
    for (size_t cut = 1; cut < rmc.size(); ++cut) expected += rmc;
    EXPECT_EQ(Received(), expected);
}

TEST_F(Assembly, SentencesAreCutFromTheirStartCharacterToTheLineFeed) {
    const std::string hdt = Sentence("GPHDT,123.4,T");
    const std::string vtg = Sentence("GPVTG,,T,,M,0.020,N,0.038,K,A");
    const std::string rmc =
        Sentence("GPRMC,213951.00,A,5250.53675,N,00542.34923,E,0.014,,070420,,,A");
    const std::string ais = "!AIVDM,1,1,,B,13aDp<PP000IwSlN?Wm@0?wN2<1T,0*29\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::string received;
    } cases[] = {
        {"two in one read, in order", hdt + vtg, hdt + vtg},
        {"an unfinished GLL is abandoned by the next $", "$GPGLL,5250.5" + rmc, rmc},
        {"AIS lines begin with !", ais, ais},
        {"garbage before the first $ is dropped", "\x01\xff garbage " + hdt, hdt},
        {"a line feed alone hands on an empty text", "\n", ""},
        {"NUL bytes are dropped",
         "$GPHDT,1\0"
         "23.4,T*31\r\n"s,
         "$GPHDT,123.4,T*31\r\n"},
        {"a carriage return before the line feed stays", "$A\r\n", "$A\r\n"},
        {"a line end without carriage return", "$B\n", "$B\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.hub.m_RawLog.close();
        t.hub.m_RawLog.open(log_path, std::ios::binary | std::ios::trunc);
        const int64_t before = t.hub.m_nSentences;
        Arrive(c.bytes);
        EXPECT_EQ(Received(), c.received);
        if (c.received.empty()) {
            EXPECT_EQ(t.hub.m_nSentences, before + 1);
        }
    }
}

TEST_F(Assembly, TheLongestSentenceIs999BytesALongerOneIsDroppedAndTheNextComesThrough) {
    const std::string longest = "$" + std::string(996, 'x') + "\r\n";  // 999 bytes
    const std::string too_long = "$" + std::string(997, 'y') + "\r\n";
    const std::string hdt = Sentence("GPHDT,123.4,T");
    Arrive(longest);
    Arrive(too_long);
    Arrive("$" + std::string(5000, 'z'));  // no line end at all
    Arrive(hdt);
    EXPECT_EQ(Received(), longest + hdt);
}

TEST_F(Assembly, TheSentencesOfAPortCarryItsNumber) {
    // Checksums are checked on port 1 only: a wrong one is skipped there.
    t.view.on[1] = true;
    ports.OpenSerialPort(false, 2, 2, 4800);
    const int64_t skipped = t.hub.m_nSkipped;
    Arrive("$GPHDT,123.4,T*00\r\n", 2);
    EXPECT_EQ(t.hub.m_nSkipped, skipped) << "port 2 does not check";
    Arrive("$GPHDT,123.4,T*00\r\n", 1);
    EXPECT_EQ(t.hub.m_nSkipped, skipped + 1);
}

TEST_F(Assembly, AnOverflowIsReportedOnceUntilAReadReturnsData) {
    const uint32_t overflow = kvo::serial::kErrorOverflow << 16;
    // Error only, no data event: reported, nothing read.
    assembly.OnSerialMsg(overflow, 1, ports);
    assembly.OnSerialMsg(overflow, 1, ports);
    assembly.OnSerialMsg(overflow | kvo::serial::kEventReceived, 1, ports);  // port holds nothing
    ASSERT_EQ(panel.lines.size(), 2u);
    EXPECT_EQ(panel.lines[0].text.rfind("UTC:\t", 0), 0u);
    EXPECT_EQ(panel.lines[1].text, "   OnSerialMsg error: Port1 In buffer overflow\n");
    EXPECT_EQ(panel.lines[1].size, 8);

    Arrive(Sentence("GPHDT,123.4,T"));
    assembly.OnSerialMsg(overflow, 1, ports);
    EXPECT_EQ(panel.lines.size(), 4u) << "after data, the next overflow is reported again";
}

TEST_F(Assembly, NotificationsOfNoPortOrWithoutDataReadNothing) {
    Recording(1).Feed(Sentence("GPHDT,123.4,T"));
    assembly.OnSerialMsg(0, 1, ports);
    assembly.OnSerialMsg(kvo::serial::kEventReceived, 5, ports);
    assembly.OnSerialMsg(kvo::serial::kEventReceived, 0, ports);
    EXPECT_EQ(Received(), "");
    kvo::uiqueue::DrainUiQueue();  // the port's own notification
    EXPECT_EQ(Received(), Sentence("GPHDT,123.4,T"));
}

// Termios ports and a real terminal: 50 000 bytes of garbage and over-long
// lines, then a log; no notification holds the UI thread for long, and the
// log after the burst arrives whole.
struct AssemblyOnATerminal : PortsFixture {
    AssemblyOnATerminal() : PortsFixture(false) {
        devices = {pty.Path()};
        t.hub.m_RawLog.open(dir / "raw.log", std::ios::binary);
        t.hub.m_bLogRaw = 1;
        EXPECT_EQ(ports.OpenSerialPort(false, 1, 1, 38400), 1);
    }
    kvo::testing::PtyPair pty;
};

TEST_F(AssemblyOnATerminal, ABurstOfGarbageNeverStallsAndTheLogAfterItArrives) {
    std::string burst;
    uint32_t noise = 12345;
    while (burst.size() < 50000) {
        noise = noise * 1103515245u + 12345u;
        const int kind = (noise >> 16) % 4;
        if (kind == 0)
            burst += "$GPXXX," + std::string(1500, 'A' + (noise >> 8) % 26);
        else if (kind == 1)
            burst += std::string(300, '\n');
        else
            burst += static_cast<char>((noise >> 8) & 0xFF);
    }
    const std::string hdt = Sentence("GPHDT,123.4,T");
    const std::string rmc =
        Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A");
    ASSERT_TRUE(pty.Send(burst + "\r\n" + hdt + rmc));

    using Clock = std::chrono::steady_clock;
    Clock::duration worst{};
    const auto end = Clock::now() + std::chrono::seconds(10);
    std::string received;
    while (Clock::now() < end) {
        const auto start = Clock::now();
        kvo::uiqueue::DrainUiQueue();
        worst = std::max(worst, Clock::now() - start);
        t.hub.m_RawLog.flush();
        received = kvo::testing::ReadFileText(dir / "raw.log");
        if (received.size() >= hdt.size() + rmc.size() &&
            received.compare(received.size() - rmc.size(), rmc.size(), rmc) == 0)
            break;
    }
    ASSERT_GE(received.size(), hdt.size() + rmc.size());
    EXPECT_EQ(received.substr(received.size() - hdt.size() - rmc.size()), hdt + rmc);
    // One drain is a few reads of 500 bytes: far below one 100 ms timer period.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(worst).count(), 100);
}

}  // namespace
