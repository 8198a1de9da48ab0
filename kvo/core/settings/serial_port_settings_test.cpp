/*
 * Runs the port records through stores opened on the fixture's profile path. A second store on the
 * same path plays the configurator, so the test has to reload and re-read in the order the program
 * needs. Further cases cover damaged values, the output-port choices and the conversion of the
 * threshold text.
 */
#include "kvo/core/settings/serial_port_settings.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/settings_test_support.h"

namespace kvo::settings::test {
namespace {

using kvo::profile::ProfileStore;

TEST_F(SettingsStoreTest, SerialPortsLoadWithTheStartUpDefaults) {
    ProfileStore store(File());
    SerialPortSettings p;
    // A value other than the default, to show that loading overwrites what the record held instead
    // of filling gaps.
    p.m_CommPort[3] = 7;
    LoadSerialPortSettings(store, p);
    const SerialPortSettings fresh;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(p.m_CommPort[i], fresh.m_CommPort[i]) << i;
        EXPECT_EQ(p.m_CommBaud[i], fresh.m_CommBaud[i]) << i;
        EXPECT_EQ(p.m_CommAlive[i], fresh.m_CommAlive[i]) << i;
    }
    // The fresh record takes its values from the same table as the loader, so the loop above
    // cannot notice a wrong table entry; these literal numbers can.
    EXPECT_EQ(p.m_CommPort[2], -1);
    EXPECT_EQ(p.m_CommBaud[2], 38400);
    EXPECT_EQ(p.m_CommRxBuf[0], 1200);
    EXPECT_EQ(p.m_CommRxBuf[1], 1000);
}

// The configurator (another process) rewrites all five families; after it
// has run, the program's save at exit must not put the old values back.
TEST_F(SettingsStoreTest, AfterTheConfiguratorAllPortFamiliesAreReRead) {
    ProfileStore store(File());
    Objects o;
    LoadSerialPortSettings(store, o.ports);
    // Puts the start-up numbers into the file, including 0 for ports 3 and 4, so there are old
    // values for the configurator to change.
    WriteSerialPortNumbersAndSpeeds(store, o.ports);

    {
        // The scope ends this second store before the first one reloads.
        ProfileStore configurator(File());
        configurator.WriteInt("", "COMM Port", 5);
        configurator.WriteInt("", "COMM Port2", 6);
        configurator.WriteInt("", "COMM Baud2", 9600);
        configurator.WriteInt("", "COMM Flow2", 1);
        configurator.WriteInt("", "COMM Alive", 0);
        configurator.WriteInt("", "COMM Checksums", 1);
        // Without the deletion the re-read would find the 0 stored above, and the -1 default for a
        // missing port would go untested.
        configurator.DeleteValue("", "COMM Port3");
        configurator.DeleteValue("", "COMM Port4");
    }
    ASSERT_TRUE(store.Reload());
    ReReadSerialPortsAfterConfigurator(store, o.ports);
    EXPECT_EQ(o.ports.m_CommPort[1], 5);
    EXPECT_EQ(o.ports.m_CommPort[2], 6);
    EXPECT_EQ(o.ports.m_CommPort[3], -1);  // nothing written: no port
    EXPECT_EQ(o.ports.m_CommPort[4], -1);
    EXPECT_EQ(o.ports.m_CommBaud[2], 9600);
    EXPECT_EQ(o.ports.m_CommFlow[2], 1);
    EXPECT_EQ(o.ports.m_CommAlive[1], 0);
    EXPECT_EQ(o.ports.m_CommChecksums[1], 1);

    // Saves after the re-read: stale flow, keep-alive or checksum values in memory would now
    // overwrite those of the configurator.
    ASSERT_TRUE(SaveSettings(store, o.t));
    // A new store sees what reached the file, not what the saving store has in memory.
    ProfileStore after(File());
    EXPECT_EQ(after.GetInt("", "COMM Flow2", -9), 1);
    EXPECT_EQ(after.GetInt("", "COMM Alive", -9), 0);
    EXPECT_EQ(after.GetInt("", "COMM Checksums", -9), 1);
    // The fallback of -9 tells a stored -1 from a missing key: the save writes "no port" out even
    // though the configurator had left the key absent.
    EXPECT_EQ(after.GetInt("", "COMM Port3", -9), -1);
    EXPECT_FALSE(after.Find("", "COMM RxBuf"));  // read, never written
}

TEST_F(SettingsStoreTest, DamagedPortValuesKeepTheirDefaults) {
    ProfileStore store(File());
    // Each bad value breaks a different rule: not a number, above the highest COM number of 255,
    // below the lowest speed of 1. The valid 19200 shows that damage on one port leaves the others
    // alone.
    store.WriteString("", "COMM Port", "COM3");
    store.WriteInt("", "COMM Port2", 300);
    store.WriteInt("", "COMM Baud", 0);
    store.WriteInt("", "COMM Baud3", 19200);
    ::testing::internal::CaptureStderr();
    SerialPortSettings p;
    LoadSerialPortSettings(store, p);
    std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.m_CommPort[1], 0);
    EXPECT_EQ(p.m_CommPort[2], -1);
    EXPECT_EQ(p.m_CommBaud[1], 4800);
    EXPECT_EQ(p.m_CommBaud[3], 19200);
    // The closing quote is part of the search text, so the line about "COMM Port2" cannot satisfy
    // the search for "COMM Port".
    for (const char* key : {"\"COMM Port\"", "\"COMM Port2\"", "\"COMM Baud\""})
        EXPECT_NE(trace.find(key), std::string::npos) << key << "\n" << trace;
}

TEST_F(SettingsStoreTest, OutputPortChoices) {
    ProfileStore store(File());
    OutputPortSettings fresh;
    LoadOutputPortSettings(store, fresh);
    EXPECT_EQ(fresh.m_NasaPort, 1);
    EXPECT_EQ(fresh.m_KamPort, 3);
    EXPECT_EQ(fresh.m_NasaThreshold, "6");

    store.WriteInt("Settings\\NMEA", "COMM MUX_mode", 4);
    // Outside the index range 0 to 8, so it is replaced by 0 with a trace line; the 4 above is
    // simply reduced to 1.
    store.WriteInt("Settings\\NMEA", "COMM MUX_Port", 12);
    store.WriteInt("Settings\\NMEA", "COMM AP_Port", 2);
    store.WriteInt("Settings\\NMEA", "NASA_Threshold", 15);
    ::testing::internal::CaptureStderr();
    OutputPortSettings o;
    LoadOutputPortSettings(store, o);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("COMM MUX_Port"), std::string::npos);
    EXPECT_EQ(o.m_bMultiplex, 1);
    EXPECT_EQ(o.m_MuxPort, 0);
    EXPECT_EQ(o.m_ApPort, 2);
    EXPECT_EQ(o.m_NasaThreshold, "15");

    // The edited threshold text is stored as its integer value.
    for (auto [text, want] : {std::pair{"12abc", 12}, std::pair{"x", 0}, std::pair{" 7", 7}}) {
        o.m_NasaThreshold = text;
        WriteOutputPortSettings(store, o);
        // strtol skips leading blanks, so " 7" gives 7, and it stops at the first non-digit. The
        // fallback of -1 separates the 0 stored for "x" from a value that was not written.
        EXPECT_EQ(store.GetInt("Settings\\NMEA", "NASA_Threshold", -1), want) << text;
    }
}

}  // namespace
}  // namespace kvo::settings::test
