#pragma once
// A setup information (INF) file read whole: sections of lines, each line an
// optional key and comma-separated fields.
//
// The syntax read: "[name]" opens a section (names match without regard to
// case, and sections of one name join in file order); "key = f1, f2, ..."
// or a line of fields without a key ("=" counts only before the first comma
// and outside quotes; "key =" alone has no field); ";" starts a comment outside quotes; a "\" at
// the end of a line joins the next line to it; surrounding blanks of a field are dropped; double
// quotes keep blanks, commas and semicolons, and "" inside them is one quote; %strkey% is replaced
// by its value from [Strings],
// %% is one percent sign, and a token [Strings] does not define stays as
// written (as the directory numbers of "%12%\driver.sys" must).
// No length is fixed: lines and fields of any length are read whole.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/driverstore/driver_ver.h"

namespace kvo::driverstore {

struct InfLine {
    std::optional<std::string> key;
    std::vector<std::string> fields;  // field 1 is fields[0]
};

class InfFile {
  public:
    // Text (UTF-8) that is no INF still gives what sections it can make out.
    static InfFile Parse(std::string_view text);
    // Reads and decodes a file (see DecodeInfText); nothing when it cannot be
    // read or is binary.
    static std::optional<InfFile> Read(const std::filesystem::path& file);

    // The lines of a section, or null when the file has no such section.
    const std::vector<InfLine>* Section(std::string_view name) const;
    // Field `index` of a line: 0 is its key, 1 and up its fields; nothing
    // past the last field or for the key of a line without one.
    static std::optional<std::string> Field(const InfLine& line, int index);
    // Field `index` of the first line of `section` whose key is `key`.
    std::optional<std::string> Value(std::string_view section, std::string_view key,
                                     int index = 1) const;

    // A Windows 4.0 style INF: its [Version] signature is "$Windows NT$",
    // "$Chicago$" or "$Windows 95$".
    bool IsWindows4Style() const;
    // [Version] DriverVer, when present and well formed.
    std::optional<DriverVer> DriverVersion() const;

    std::vector<std::string> SectionNames() const;

  private:
    struct SectionLines {
        std::string name;
        std::vector<InfLine> lines;
    };
    std::vector<SectionLines> m_Sections;
    std::unordered_map<std::string, size_t> by_name_;  // lower-case name -> m_Sections index
};

// A field as an INF writer must put it so that InfFile reads it back: in
// double quotes when it holds a character the syntax gives a meaning, with
// quotes doubled and percent signs written %%.
std::string QuoteInfField(std::string_view text);

}  // namespace kvo::driverstore
