/*
 * Checks the INF parser and the text decoder against small literal inputs, files written to a
 * temporary folder, and the driver INF files in the source tree. The syntax cases form a table:
 * each text is parsed, one section is rendered to a string, and that string is compared, so a new
 * rule needs only a new row. The file tests go through InfFile::Read and so cover reading,
 * decoding and parsing together.
 */
#include "platform/driverstore/inf_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/driverstore/inf_text.h"
#include "testing/test_support.h"

namespace {

using kvo::driverstore::DecodeInfText;
using kvo::driverstore::InfFile;
using kvo::driverstore::InfLine;

// A section's lines as "key=[f1][f2]" ("[f1][f2]" without a key), one a line.
std::string Render(const InfFile& inf, const char* section) {
    const std::vector<InfLine>* lines = inf.Section(section);
    if (!lines) return "<none>";
    std::string out;
    for (const InfLine& line : *lines) {
        if (!out.empty()) out += "\n";
        if (line.key) out += *line.key + "=";
        for (const std::string& f : line.fields) out += "[" + f + "]";
    }
    return out;
}

struct SyntaxCase {
    const char* what;
    const char* text;
    const char* section;
    const char* lines;
};

// The texts are C++ literals, so "\\" is one backslash to the parser and "\"" one quote. The
// expected string shows fields after trimming, quote removal and token replacement.
const SyntaxCase kSyntax[] = {
    {"key and fields, blanks around them dropped", "[S]\n  a = b , c ,d  \n", "S", "a=[b][c][d]"},
    {"a line without a key", "[S]\nfile.sys\n", "S", "[file.sys]"},
    {"section names without regard to case, joined in file order",
     "[Sec]\na=1\n[other]\nx=y\n[SEC]\nb=2\n", "sec", "a=[1]\nb=[2]"},
    {"comments after a section, a line and on their own",
     "[S] ; the section\na=b ; comment, with a comma\n; a whole line\n", "S", "a=[b]"},
    {"quotes keep blanks, commas and semicolons", "[S]\na=\" x, y; z \"\n", "S", "a=[ x, y; z ]"},
    {"a doubled quote inside quotes is one quote", "[S]\na=\"say \"\"hi\"\"\"\n", "S",
     "a=[say \"hi\"]"},
    {"quoted and plain parts of one field join", "[S]\na=pre\"mid\"post\n", "S", "a=[premidpost]"},
    {"= after a comma is no key", "[S]\nHKR,,Name,,\"a=b\"\n", "S", "[HKR][][Name][][a=b]"},
    {"= inside quotes is no key", "[S]\n\"a=b\",c\n", "S", "[a=b][c]"},
    {"a backslash at the end continues the line", "[S]\na=b, \\\n   c\n", "S", "a=[b][c]"},
    {"a continued line may carry a comment", "[S]\na=b, \\ ; more follows\n c, \\\n d\n", "S",
     "a=[b][c][d]"},
    {"backslashes inside a line stay", "[S]\n%D%=I, USB\\VID_F0A5&PID_0101\n", "S",
     "%D%=[I][USB\\VID_F0A5&PID_0101]"},
    {"string keys replaced in keys and fields, without regard to case",
     "[S]\n%Desc%=%Inst%, 100%%\n[Strings]\ndesc=\"The device\"\nINST=Install\n", "S",
     "The device=[Install][100%]"},
    {"string keys replaced inside quotes", "[S]\na=\"%Desc% here\"\n[Strings]\nDesc=Device\n", "S",
     "a=[Device here]"},
    {"an undefined token stays as written", "[S]\nServiceBinary=%12%\\x.sys, %nope%\n", "S",
     "ServiceBinary=[%12%\\x.sys][%nope%]"},
    {"a lone percent sign stays", "[S]\na=50% more\n", "S", "a=[50% more]"},
    {"string values are not themselves expanded", "[S]\na=%One%\n[Strings]\nOne=\"%Two%\"\nTwo=2\n",
     "S", "a=[%Two%]"},
    {"empty fields, and a key without any", "[S]\na=,,\nb= \n", "S", "a=[][][]\nb="},
    {"lines before the first section belong to none", "orphan=1\n[S]\na=1\n", "S", "a=[1]"},
    {"CR LF line ends", "[S]\r\na=b,\tc\r\n\r\n", "S", "a=[b][c]"},
    {"a quote left open runs to the end of the line", "[S]\na=\"open, b\nc=d\n", "S",
     "a=[open, b]\nc=[d]"},
    {"a section name left open", "[Broken\na=1\n", "Broken", "a=[1]"},
    {"a continuation at the very end of the file", "[S]\na=b,\\", "S", "a=[b][]"},
    {"a missing section", "[S]\na=1\n", "T", "<none>"},
};

TEST(InfFile, ReadsTheSyntaxCases) {
    // The row's description is printed on failure, since all rows share this one assertion.
    for (const SyntaxCase& c : kSyntax)
        EXPECT_EQ(Render(InfFile::Parse(c.text), c.section), c.lines) << c.what;
}

TEST(InfFile, FieldsAreCountedFromTheKey) {
    const InfFile inf = InfFile::Parse("[M]\nkey=one,two\nlone\n");
    // Both references lead into inf, which has to outlive them. The section is known to exist from
    // the text above, so its pointer is used without a check.
    const InfLine& keyed = (*inf.Section("M"))[0];
    const InfLine& keyless = (*inf.Section("M"))[1];
    EXPECT_EQ(InfFile::Field(keyed, 0), "key");
    EXPECT_EQ(InfFile::Field(keyed, 2), "two");
    // One past the last of the two fields, the nearest index that has to give nothing.
    EXPECT_EQ(InfFile::Field(keyed, 3), std::nullopt);
    EXPECT_EQ(InfFile::Field(keyless, 0), std::nullopt);
    EXPECT_EQ(InfFile::Field(keyless, 1), "lone");
    EXPECT_EQ(InfFile::Field(keyed, -1), std::nullopt);
}

TEST(InfFile, ALongLineAndFieldAreReadWhole) {
    // The lengths are far beyond a typical line or path buffer, so any fixed limit would cut the
    // values and fail the comparison.
    const std::string id = "USB\\VID_F0A5&PID_0101&" + std::string(5000, 'X');
    const std::string path = std::string(300, 'p') + ".inf";
    const InfFile inf =
        InfFile::Parse("[S]\nd=i, " + id + ", \\\n" + path + "\n[Strings]\nx=" + path + "\n");
    EXPECT_EQ(inf.Value("S", "d", 2), id);
    // Field 3 stands after the continuation, so this also shows that the joined line keeps its
    // field count.
    EXPECT_EQ(inf.Value("S", "d", 3), path);
}

// The signatures come quoted and plain and in differing case. The empty one makes "Signature=", a
// key without fields, which Value reports just like a missing key.
TEST(InfFile, KnowsTheWindows4SignaturesAndTheDriverVersion) {
    struct {
        const char* signature;
        bool win4;
    } const cases[] = {{"\"$Windows NT$\"", true},
                       {"$CHICAGO$", true},
                       {"\"$Windows 95$\"", true},
                       {"$Windows 3.1$", false},
                       {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(InfFile::Parse(std::string("[Version]\nSignature=") + c.signature + "\n")
                      .IsWindows4Style(),
                  c.win4)
            << c.signature;
    EXPECT_FALSE(InfFile::Parse("[Strings]\na=b\n").IsWindows4Style());

    // Section and key are in lower case here while DriverVersion asks for "Version" and
    // "DriverVer", so the match has to ignore case.
    const auto ver =
        InfFile::Parse("[version]\ndriverver = 11/07/2011, 6.0.0.1107\n").DriverVersion();
    // Has to stop the test on failure, because the next lines dereference ver.
    ASSERT_TRUE(ver);
    EXPECT_EQ(ver->year, 2011);
    EXPECT_EQ(ver->version[3], 1107u);
    // A date with dashes is not well formed, so the key is present but there is still no version.
    EXPECT_FALSE(InfFile::Parse("[Version]\nDriverVer=2011-11-07\n").DriverVersion());
}

// The marks are separate literals because a hex escape takes every hex digit after it: "\xBF"
// followed directly by "caf" would be one overlong escape. Inputs with zero bytes pass their
// length, as the string would otherwise end at the first zero. In the last row, D800 is followed
// by "b" and becomes U+FFFD, and the final "c" is half a unit and is dropped.
TEST(InfText, DecodesAnsiUtf8AndUtf16WithTheirMarks) {
    struct {
        const char* what;
        std::string bytes;
        const char* text;
    } const cases[] = {
        {"ANSI (Windows-1252)", "caf\xE9 \x80 \x96", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x93"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xC3\xA9"},
        {"a broken UTF-8 sequence",
         "\xEF\xBB\xBF"
         "a\xC3(b",
         "a\xEF\xBF\xBD(b"},
        {"UTF-16LE with its mark",
         std::string("\xFF\xFE"
                     "a\0\xE9\0\x3D\xD8\x00\xDE",
                     10),
         "a\xC3\xA9\xF0\x9F\x98\x80"},
        {"a lone surrogate and an odd last byte",
         std::string("\xFF\xFE\x00\xD8"
                     "b\0c",
                     7),
         "\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeInfText(c.bytes), c.text) << c.what;
    // Twelve bytes without a mark: the nine of "[Version]" and then a zero, which marks the input
    // as binary.
    EXPECT_EQ(DecodeInfText(std::string("[Version]\0\x01\x02", 12)), std::nullopt);
    // After the mark come the unit for "[" and a zero unit, which is refused in UTF-16 too.
    EXPECT_EQ(DecodeInfText(std::string("\xFF\xFE[\0\0\0", 6)), std::nullopt);
}

TEST(InfText, AUtf16FileReadsAsTheSameInf) {
    const std::string ansi = "[Version]\r\nSignature=\"$Windows NT$\"\r\n[S]\r\na=b\r\n";
    std::string utf16 = "\xFF\xFE";
    // A zero byte after each character makes UTF-16LE, which is right only because the text is
    // pure ASCII.
    for (char c : ansi) utf16 += std::string{c, '\0'};
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "u.inf", utf16);
    const auto inf = InfFile::Read(dir / "u.inf");
    ASSERT_TRUE(inf);
    EXPECT_TRUE(inf->IsWindows4Style());
    EXPECT_EQ(inf->Value("S", "a"), "b");
}

// The four builds' INF files: what an installer reads of them.
TEST(InfFile, ReadsTheFourDriverBuildsInfFiles) {
    struct {
        const char* file;
        const char* ids;  // field 2 of each line of the models section
        const char* driverVer;
    } const builds[] = {
        {"orvanetrx.inf", "USB\\VID_F0A5&PID_0101", "04/20/2005,1.0.0.1"},
        {"orvanevka2.inf", "USB\\VID_F0A5&PID_0102", "09/14/2006,1.1.0.6"},
        {"ovtrxx64.inf", "USB\\VID_F0A5&PID_0101", "03/02/2010,6.0.0.1002"},
        {"ovvkax64.inf", "USB\\VID_F0A5&PID_0102 USB\\VID_F0A5&PID_0103", "11/07/2011,6.0.0.1107"},
    };
    for (const auto& b : builds) {
        // The files are read from the source tree, so a change to one of them has to be matched in
        // the table above.
        const auto inf =
            InfFile::Read(kvo::testing::SourceDir() / "drivers/usbreader/inf" / b.file);
        ASSERT_TRUE(inf) << b.file;
        EXPECT_TRUE(inf->IsWindows4Style()) << b.file;
        const std::vector<InfLine>* manufacturer = inf->Section("Manufacturer");
        ASSERT_TRUE(manufacturer && !manufacturer->empty()) << b.file;
        EXPECT_EQ(InfFile::Field(manufacturer->front(), 0), "Orvane") << b.file;
        // The first field of the manufacturer line names the section that lists the models, so the
        // lookup follows the file's own link.
        const auto models = InfFile::Field(manufacturer->front(), 1);
        ASSERT_EQ(models, "Orvane") << b.file;
        std::string ids;
        // Ids are joined with one blank, so a file with two models gives "id1 id2". A line without
        // a second field shows as "?" and fails the comparison.
        for (const InfLine& line : *inf->Section(*models))
            ids += (ids.empty() ? "" : " ") + InfFile::Field(line, 2).value_or("?");
        EXPECT_EQ(ids, b.ids) << b.file;
        ASSERT_TRUE(inf->DriverVersion()) << b.file;
        EXPECT_EQ(kvo::driverstore::DriverVerText(*inf->DriverVersion()), b.driverVer);
        // Swaps the last three letters, so "ovtrxx64.inf" gives "ovtrxx64.sys", the key to look
        // for among the source files.
        const std::string sys =
            std::string(b.file).replace(std::string(b.file).size() - 3, 3, "sys");
        EXPECT_EQ(inf->Value("SourceDisksFiles", sys), "1") << b.file;
        EXPECT_NE(InfFile::Field((*inf->Section(*models))[0], 0)->find("Orvane"),
                  std::string::npos);
    }
}

TEST(InfFile, TruncatedBinaryAndHugeFilesAreRefusedOrReadWhole) {
    const std::string full = kvo::testing::ReadFileText(kvo::testing::SourceDir() /
                                                        "drivers/usbreader/inf/ovvkax64.inf");
    // Steps of 37 bytes end the text at many different places, such as inside names, quotes or
    // tokens.
    for (size_t cut = 0; cut < full.size(); cut += 37) {
        const InfFile inf = InfFile::Parse(full.substr(0, cut));  // no crash, whatever is left
        if (const auto* m = inf.Section("Orvane")) {
            // The whole file lists two models, and a shortened one cannot list more.
            EXPECT_LE(m->size(), 2u);
        }
    }

    kvo::testing::TempDir dir;
    std::string binary;
    // 7919 is odd, so each run of 256 steps yields every byte value once. The first byte is zero
    // and there is no mark before it, so the decoder refuses the file.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) % 256);
    kvo::testing::WriteFileText(dir / "binary.inf", binary);
    EXPECT_FALSE(InfFile::Read(dir / "binary.inf"));
    EXPECT_FALSE(InfFile::Read(dir / "missing.inf"));

    // [Strings] is added only at the end, so the tokens in over ten megabytes of lines depend on a
    // section read after them.
    std::string huge =
        "[Version]\nSignature=\"$Windows NT$\"\n[Manufacturer]\n%M%=Orvane\n[Orvane]\n";
    int lines = 0;
    while (huge.size() < 10u * 1024 * 1024) {
        // The counter makes each id different and afterwards holds the number of lines expected.
        // The trailing comment has to be removed from every one of them.
        huge += "%D%=Install, USB\\VID_F0A5&PID_" + std::to_string(lines++) + " ; a reader\n";
    }
    huge += "[Strings]\nM=\"Orvane\"\nD=\"Reader\"\n";
    kvo::testing::WriteFileText(dir / "huge.inf", huge);
    const auto inf = InfFile::Read(dir / "huge.inf");
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->Section("Orvane")->size(), static_cast<size_t>(lines));
    // The last line is checked because a size limit would lose it first; its key also shows that
    // %D% was replaced.
    EXPECT_EQ(InfFile::Field(inf->Section("Orvane")->back(), 0), "Reader");
}

}  // namespace
