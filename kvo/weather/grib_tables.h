#pragma once
// The GRIB look-up tables: texts for the numbers a GRIB edition 1 message
// carries (parameter, level type, generating process, grid, originating
// centre), read once at start-up from the two text files delivered below the
// data root, "GRIBS\\TABLES\\KVO_GRIB_TABLE.txt" and "KVO_GRIB_TABLE1.txt".
// The GRIB File Management dialog holds one of these for the whole run.
//
// An entry whose number the files do not define has empty texts. Missing or
// faulty files leave tables empty and are not reported to the user (names
// then show as empty texts); the reason goes to the developer trace.

#include <array>
#include <string>

struct GribParameterEntry {
    std::string m_Name;   // at most 74 characters
    std::string m_Units;  // at most 68 characters
    bool m_Defined = false;
};

struct GribLevelEntry {
    std::string m_Description;  // at most 99 characters
    std::string m_Value1;       // meaning of the first (or only) level value
    std::string m_Value2;       // meaning of the second one-octet value
    bool m_Defined = false;
};

class GribLookupTables {
  public:
    static constexpr int kParameterSections = 6;

    // Sets the two paths below `dataRoot` (the data root folder) and reads
    // the files. The folder names match without regard to letter case, as
    // they would on the system the files come from.
    void LoadGribTables(const std::string& dataRoot);
    // The same below the program's data root (CUtils::GetDataRootPath); the
    // chart view calls it once during start-up. Without a data root the
    // tables stay empty.
    void LoadGribTables();
    // 1 when the first file was read completely, else 0; the centre file is
    // read in any case.
    int ReadGribTables();
    // 0 success, 1 failure (cannot open, or a section start missing).
    int ReadGribTableFile();
    // 1 when read to its end, 0 when it cannot be opened, has no "====" line,
    // or reading stopped at a line whose first word is not a number.
    int ReadCentreTableFile();

    // Look-ups by number (0 to 255); out of range gives an empty entry. The
    // parameter look-up uses section 1, the only one any caller needs.
    const GribParameterEntry& Parameter(int number) const;
    const GribParameterEntry& Parameter(int section, int number) const;
    const GribLevelEntry& Level(int level_type) const;
    const std::string& Model(int process) const;
    const std::string& Grid(int gridId) const;
    const std::string& Centre(int centre) const;

    std::string m_TablePath;
    std::string m_CentrePath;

  private:
    void ClearMain();

    std::array<GribParameterEntry, kParameterSections * 256> m_Parameters;
    std::array<GribLevelEntry, 256> m_Levels;
    std::array<std::string, 256> m_Models;
    std::array<std::string, 256> m_Grids;
    std::array<std::string, 256> m_Centres;
};
