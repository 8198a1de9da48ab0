#include "linkscout/app/talker_identify.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace linkscout {
namespace {

using namespace std::string_literals;

TEST(TalkerIdentify, ReceivedBytes) {
    struct Case {
        std::string bytes;
        int result;
        std::string text;
        std::string sample;
        std::string maker;
    };
    const Case cases[] = {
        {"$GPRMC,213950.00,A,5250.5,N,00542.3,E,0.0,,070420,,,A*7D\r\n$GPGGA,1*00\r\n", 1, " GPS ",
         "$GPRMC,213950.00,A,5250.5,N,00542.3,E,0.0,,070420,,,A*7D", ""},
        // "!" starts only the first sentence; the sample is the whole text.
        {"!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n", 1, " AIS ",
         "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26\r\n", ""},
        {"ATi4\r\n", 0, "", " ", ""},
        {"ATi4\r\nATi\r\nERROR\r\n", 0, "", "   ", ""},
        {"$PKVOI,1*00\r\n", 1, " ", "$PKVOI,1*00", " Kestrane "},
        {"$PKYIX*00\r", 1, " ", "$PKYIX*00", " Kyocera International  "},
        {"$PGRMZ,93,f,3*21\r\n$GPRMC,x*00\r\n$IIMWV,1*00\r\n$SDDBT,1*00\r\n", 1, " GPS WIND DEPTH ",
         "$PGRMZ,93,f,3*21", " Garmin "},
        {"$pkvoI*00\r\n", 0, "", "$pkvoI*00", ""},
        {"ATi\r\nOK\r\nUSRobotics MODEM 56k\r\nOK\r\n", 2, "MODEM ", " OKUSRobotics MODEM 56kOK",
         ""},
        {"SCS PTC-IIusb\r\ncmd: ", 3, "PACTOR SCS (Probably) PACTOR ", "SCS PTC-IIusbcmd: ", ""},
        {"PTC-II ... fax modem\r\n", 2, "PACTOR SCS FAX MODEM ", "PTC-II ... fax modem", ""},
        {"$GPGGA,1*00\r\nIridium phone\r\n", 2, "GPS IRIDIUM PHONE ", "$GPGGA,1*00", ""},
        {"$GP\r\n", 0, "", "$GP", ""},
        {"$", 0, "", "$", ""},
        {"", 0, "", "", ""},
        {"\x00\xff\x13$GPVTG\x00,,*00\r\n\xfe"s, 1, " GPS ", "$GPVTG\x00,,*00"s, ""},
        {"\x00\x01\x02\x80\x81\xfe\xff\x00"s, 0, "", "\x00\x01\x02\x80\x81\xfe\xff\x00"s, ""},
        {"$XXYYY,1\r\n$GPZZZ,2\r\n$HCHDG,3\r\n", 1, " COMPASS ", "$XXYYY,1$GPZZZ,2$HCHDG,3", ""},
    };
    for (const Case& c : cases) {
        const Identification id = IdentifyReceivedData(c.bytes);
        EXPECT_EQ(c.result, id.result) << c.bytes;
        EXPECT_EQ(c.text, id.text) << c.bytes;
        EXPECT_EQ(c.sample, id.sample) << c.bytes;
        EXPECT_EQ(c.maker, id.maker) << c.bytes;
    }
}

TEST(TalkerIdentify, ClassesAndMakers) {
    EXPECT_EQ("AIS ", ClassifyNmeaSentences("BBM"));
    EXPECT_EQ("RADAR ", ClassifyNmeaSentences("TTM"));
    EXPECT_EQ("LOG ", ClassifyNmeaSentences("VLW"));
    EXPECT_EQ("VHF/DSC ", ClassifyNmeaSentences("DSE"));
    EXPECT_EQ("", ClassifyNmeaSentences("rmc"));
    EXPECT_EQ("", ClassifyNmeaSentences("RM"));
    EXPECT_EQ(" Furuno ", LookupNmeaManufacturer("FEC"));
    EXPECT_EQ(" Furuno ", LookupNmeaManufacturer("FUR"));
    EXPECT_EQ(" Orvane ", LookupNmeaManufacturer("OVN"));
    EXPECT_EQ(" Manufacturer Not Identified ", LookupNmeaManufacturer("STT"));
    EXPECT_EQ("", LookupNmeaManufacturer("grm"));
    EXPECT_EQ("", LookupNmeaManufacturer("ZZZ"));
}

TEST(TalkerIdentify, SentenceLine) {
    EXPECT_EQ("$GPRMC,1", ExtractSentenceLine("xx$GPRMC,1\r\n$GPGGA", '$'));
    EXPECT_EQ("$GPGGA", ExtractSentenceLine("x$GPGGA", '$'));
    EXPECT_EQ("no dollar\r\n", ExtractSentenceLine("no dollar\r\n", '$'));
}

// The receiver log of the test data, as a GPS and AIS receiver sends it.
TEST(TalkerIdentify, ReceiverLogReadsAsGps) {
    std::string log = kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log"));
    // The file's lines end in a line feed; a receiver ends them in CR LF.
    std::string sent;
    for (char c : log.substr(log.find('$'), 1000)) sent += c == '\n' ? "\r\n" : std::string(1, c);
    log = sent;
    const Identification id = IdentifyReceivedData(log);
    EXPECT_EQ(kIdentifiedNmea, id.result);
    EXPECT_EQ(" GPS ", id.text);
    EXPECT_EQ("$GPGSA,A,3,11,32,14,28,22,03,10,08,17,,,,2.02,1.03,1.74*00", id.sample);
}

}  // namespace
}  // namespace linkscout
