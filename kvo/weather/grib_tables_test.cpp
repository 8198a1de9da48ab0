/*
 * Checks how GribLookupTables turns its two text files into look-up entries. TableFile builds a
 * whole first file around the lines under test; the Tables fixture writes it and a centre file to
 * a temporary folder and reads both, and the tests then query entries by number. The last tests go
 * through LoadGribTables instead, to check how the files are found below a data root. One table
 * object serves several reads within a test, so entries left from an earlier read can show up as
 * failures.
 */
#include "kvo/weather/grib_tables.h"

#include <gtest/gtest.h>

#include "kvo/core/util/data_root.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

// A first file: six parameter sections, levels, models, grids.
std::string TableFile(const std::string& section1, const std::string& levels = "",
                      bool markerBeforeThird = true) {
    std::string s = "KVO GRIB tables\n=====================\n";
    s += "# parameters of the standard table\n" + section1;
    s += "GRIB Table 2 (section 2)\n=====\n0  Zero  none\n7  Seven two  x\n";
    s += std::string("GRIB Table 2 (section 3)\n") + (markerBeforeThird ? "=====\n" : "text\n");
    s += "GRIB Table 2 (section 4)\n=====\nGRIB Table 2 (section 5)\n=====\n";
    s += "GRIB Table 2 (section 6)\n=====\n250  Sixth  s\n";
    s += "GRIB Table 3: levels\nLine 3: level types\n" + levels;
    s += "GRIB Table A: models\n=====\n81  Global Forecast System  (GFS)\n81  again\nbad line\n";
    s += "GRIB Table B: grids\n=====\n3\t1 x 1 degree global\n255  Non-defined grid\n";
    return s;
}

struct Tables : ::testing::Test {
    kvo::testing::TempDir dir;
    GribLookupTables t;
    // Rewrites both files, but the result speaks for the first one only; a test must call
    // ReadCentreTableFile itself to learn how the centre file fared.
    int Read(const std::string& first, const std::string& centres = "centres\n====\n") {
        t.m_TablePath = (dir / "t.txt").string();
        t.m_CentrePath = (dir / "c.txt").string();
        kvo::testing::WriteFileText(dir / "t.txt", first);
        kvo::testing::WriteFileText(dir / "c.txt", centres);
        return t.ReadGribTables();
    }
};

TEST_F(Tables, ParameterLines) {
    struct Case {
        const char* line;
        int number;
        const char* name;  // nullptr: skipped
        const char* units;
    } cases[] = {
        {"11  Temperature  K\n", 11, "Temperature", "K"},
        {"12 Virtual temperature K\n", 12, nullptr, nullptr},  // no double blank
        {"13  Nothing after  \n", 13, nullptr, nullptr},
        {"2\tPressure\t\tPa   \r\n", 2, "Pressure", "Pa"},
        {"0  Reserved  -\n", 0, "Reserved", "-"},
        {"   # 14  Commented  x\n", 14, nullptr, nullptr},
        {"256  Too big  x\n", 255, nullptr, nullptr},
        {"7  Geopotential height  gpm\n", 7, "Geopotential height", "gpm"},
        {"7  Second seven  m\n", 7, "Geopotential height", "gpm"},  // the first one holds
        {"x7  Letters  m\n", 8, nullptr, nullptr},
        {"0031  Leading zeros  m\n", 31, "Leading zeros", "m"},
        // The name starts where the second word first occurs in the line,
        // here inside the number.
        {"33  3  u-component  m/s\n", 33, "33", "3  u-component  m/s"},
    };
    std::string section;
    // All cases share one section and are read in this order, so the first line for 7 has filled
    // its entry before the second one comes.
    for (const Case& c : cases) section += c.line;
    ASSERT_EQ(Read(TableFile(section)), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GribParameterEntry& e = t.Parameter(c.number);
        if (!c.name) {
            if (c.number != 7) {
                // A skipped line must leave its entry undefined. For the line with 256 the case
                // looks at 255, since a number out of range must not land in the last entry.
                EXPECT_FALSE(e.m_Defined);
            }
            continue;
        }
        EXPECT_EQ(e.m_Name, c.name);
        EXPECT_EQ(e.m_Units, c.units);
    }
    // Section 2: 0 is not accepted there, 7 is kept apart from section 1.
    EXPECT_FALSE(t.Parameter(2, 0).m_Defined);
    EXPECT_EQ(t.Parameter(2, 7).m_Name, "Seven two");
    EXPECT_EQ(t.Parameter(6, 250).m_Units, "s");
    // A model has no units column, so the double blank before "(GFS)" stays in the text. The later
    // "81  again" must not replace it.
    EXPECT_EQ(t.Model(81), "Global Forecast System  (GFS)");
    EXPECT_EQ(t.Grid(3), "1 x 1 degree global");
    EXPECT_EQ(t.Grid(255), "Non-defined grid");
}

TEST_F(Tables, LevelLines) {
    // The second number tells which value lines follow: 0 none, 2 one line, 1 two lines. Type 113
    // has a 3, which is none of these, and type 100 has no description, so both stay undefined.
    const std::string levels =
        "1 0 SFC  Ground or water surface\n"
        "105 2 SFC  Specified height level above ground\n"
        "height in m\n"
        "112 1 DBLL  Layer between two depths below land surface\n"
        "upper depth in cm\n"
        "lower depth in cm  (remark)\n"
        "113 3 Bad count\n"
        "100 0\n"
        "1 0 Second definition\n";
    ASSERT_EQ(Read(TableFile("11  Temperature  K\n", levels)), 1);
    // The description ends at the first double blank, and the second definition of type 1 at the
    // end does not replace this one.
    EXPECT_EQ(t.Level(1).m_Description, "SFC");
    EXPECT_EQ(t.Level(1).m_Value1, "");
    EXPECT_EQ(t.Level(105).m_Description, "SFC");
    EXPECT_EQ(t.Level(105).m_Value1, "height in m");
    EXPECT_EQ(t.Level(105).m_Value2, "");
    EXPECT_EQ(t.Level(112).m_Description, "DBLL");
    EXPECT_EQ(t.Level(112).m_Value1, "upper depth in cm");
    EXPECT_EQ(t.Level(112).m_Value2, "lower depth in cm");
    EXPECT_FALSE(t.Level(113).m_Defined);
    EXPECT_FALSE(t.Level(100).m_Defined);
}

TEST_F(Tables, MissingSectionStartEmptiesTheFirstFile) {
    EXPECT_EQ(Read(TableFile("11  Temperature  K\n", "", false)), 0);
    // Parameter 11 stands before the gap in the file, yet it must go too: a failed read keeps
    // nothing of the first file.
    EXPECT_FALSE(t.Parameter(11).m_Defined);
    EXPECT_EQ(t.Model(81), "");
    EXPECT_EQ(t.Grid(3), "");
    // A file that ends inside the level section never reaches the models.
    EXPECT_EQ(Read("x\n====\n11  Temperature  K\n"), 0);
    EXPECT_FALSE(t.Parameter(11).m_Defined);
    t.m_TablePath = (dir / "absent.txt").string();
    // The result runs opposite to ReadGribTables: here 1 means failure.
    EXPECT_EQ(t.ReadGribTableFile(), 1);
}

TEST_F(Tables, CentreFile) {
    const std::string good = TableFile("11  Temperature  K\n");
    Read(good,
         "Originating centres\n====\n# comment\n7  US National Weather Service\n"
         "7  NCEP\n98  European Centre\nlonely\n300  out of range\n");
    // For centres the last line with a number holds, whereas for parameters, levels and models the
    // first one does.
    EXPECT_EQ(t.Centre(7), "NCEP");
    EXPECT_EQ(t.Centre(98), "European Centre");
    // The one-word line "lonely" and the number 300 are passed over without stopping the read, so
    // the file still counts as read to its end.
    EXPECT_EQ(t.ReadCentreTableFile(), 1);
    // A line whose first word is not a number stops the reading.
    Read(good, "c\n====\n7  NCEP\nA7  broken\n98  European Centre\n");
    EXPECT_EQ(t.ReadCentreTableFile(), 0);
    // Entries before the stop are kept, unlike those of a failed first file.
    EXPECT_EQ(t.Centre(7), "NCEP");
    EXPECT_EQ(t.Centre(98), "");
    // No "====" line: empty.
    Read(good, "7  NCEP\n");
    EXPECT_EQ(t.Centre(7), "");
}

TEST_F(Tables, LongLinesAreCutIntoPieces) {
    // The line has 4 + 250 + 7 characters: the first piece of 199 takes "21  " and 195 letters,
    // the next one the other 55 letters and "  units".
    const std::string longName(250, 'n');
    ASSERT_EQ(Read(TableFile("21  " + longName + "  units\n")), 1);
    // The first 199 characters are one line without a double blank after the
    // name: skipped; the rest does not start with a number.
    EXPECT_FALSE(t.Parameter(21).m_Defined);
}

TEST_F(Tables, LoadFindsTheFolderWhateverItsCase) {
    std::filesystem::create_directories(dir / "root/GRIBS/TABLES");
    kvo::testing::WriteFileText(dir / "root/GRIBS/TABLES/KVO_GRIB_TABLE.txt",
                                TableFile("11  Temperature  K\n"));
    kvo::testing::WriteFileText(dir / "root/GRIBS/TABLES/KVO_GRIB_TABLE1.txt",
                                "c\n====\n7  NCEP\n");
    t.LoadGribTables((dir / "root").string() + "/");
    EXPECT_EQ(t.Parameter(11).m_Name, "Temperature");
    EXPECT_EQ(t.Centre(7), "NCEP");
}

TEST_F(Tables, LoadBelowTheDataRoot) {
    // A data root of its own: the program's folder holding "LogFiles".
    kvo::profile::UseAppProfileFile(dir / "kvo.ini");
    std::filesystem::create_directories(dir / "root/LogFiles");
    // The folder is in small letters here, so where the file system tells "tables" from "TABLES",
    // only a match that ignores case finds the files.
    std::filesystem::create_directories(dir / "root/GRIBS/tables");
    kvo::testing::WriteFileText(dir / "root/GRIBS/tables/KVO_GRIB_TABLE.txt",
                                TableFile("11  Temperature  K\n"));
    kvo::testing::WriteFileText(dir / "root/GRIBS/tables/KVO_GRIB_TABLE1.txt",
                                "c\n====\n98  European Centre\n");
    kvo::util::SetProgramPathForTests((dir / "root" / "KVO").string());
    t.LoadGribTables();
    kvo::util::SetProgramPathForTests("");
    EXPECT_EQ(t.Parameter(11).m_Units, "K");
    EXPECT_EQ(t.Centre(98), "European Centre");
}

TEST_F(Tables, DeliveredFilesReadCompletely) {
    // The files the program ships below its data root (demo/GRIBS/TABLES).
    t.LoadGribTables((kvo::testing::SourceDir() / "demo").string() + "/");
    // LoadGribTables returns nothing, so both files are read again through the paths it has set,
    // this time for their results.
    EXPECT_EQ(t.ReadGribTables(), 1);
    EXPECT_EQ(t.ReadCentreTableFile(), 1);
    const struct {
        int number;
        const char* name;
        const char* units;
    } parameters[] = {
        {2, "Mean sea level pressure", "Pa"},
        {11, "Temperature", "K"},
        {33, "U-component of wind", "m s**-1"},
        {34, "V-component of wind", "m s**-1"},
        {49, "U-component of current", "m s**-1"},
        {61, "Total precipitation", "kg m**-2"},
        {100, "Signific.height,combined wind waves+swell", "m"},
    };
    for (const auto& p : parameters) {
        EXPECT_EQ(t.Parameter(p.number).m_Name, p.name) << p.number;
        EXPECT_EQ(t.Parameter(p.number).m_Units, p.units) << p.number;
    }
    EXPECT_TRUE(t.Parameter(4, 165).m_Defined);  // a later section is read too
    EXPECT_EQ(t.Level(1).m_Value1, "");
    EXPECT_FALSE(t.Level(100).m_Value1.empty());
    EXPECT_FALSE(t.Level(112).m_Value2.empty());
    EXPECT_EQ(t.Model(96), "Global Forecast System Model (GFS)");
    EXPECT_EQ(t.Grid(3), "1 x 1 degree global latitude/longitude grid");
    EXPECT_FALSE(t.Centre(7).empty());
    EXPECT_FALSE(t.Centre(98).empty());
}

}  // namespace
