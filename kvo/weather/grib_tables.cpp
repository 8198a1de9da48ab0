#include "kvo/weather/grib_tables.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"

namespace {

// Lines are read in pieces of at most 199 characters (value lines of the
// level section at most 149): a longer line is taken as several lines.
constexpr int kLinePiece = 200;
constexpr int kValuePiece = 150;

class LineReader {
  public:
    explicit LineReader(const std::string& path) : m_F(std::fopen(path.c_str(), "rb")) {}
    ~LineReader() {
        if (m_F) std::fclose(m_F);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    bool open() const { return m_F != nullptr; }

    // The next piece with tabs as blanks, cut at its line feed (and a
    // carriage return before it); false at the end of the file.
    bool Next(std::string& line, int piece = kLinePiece) {
        char buf[kLinePiece];
        if (!std::fgets(buf, piece, m_F)) return false;
        line = buf;
        const size_t lf = line.find('\n');
        if (lf != std::string::npos) line.erase(lf);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char& c : line)
            if (c == '\t') c = ' ';
        return true;
    }

  private:
    std::FILE* m_F;
};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The line from the first place where `word` occurs in it.
std::string FromWord(const std::string& line, std::string_view word) {
    const size_t at = line.find(word);
    return at == std::string::npos ? std::string() : line.substr(at);
}

bool AllDigits(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A table number: digits only; -1 otherwise. Numbers above 255 come back as
// 256 (out of every table's range).
int TableNumber(std::string_view word) {
    if (!AllDigits(word)) return -1;
    // Leading zeros count for nothing ("007" is 7).
    while (word.size() > 1 && word.front() == '0') word.remove_prefix(1);
    if (word.size() > 3) return 256;
    int n = 0;
    for (char c : word) n = n * 10 + (c - '0');
    return n;
}

bool IsComment(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line[first] == '#';
}

bool IsSectionEnd(const std::string& line) {
    return line.find("GRIB Table ") != std::string::npos;
}

std::string CutAtDoubleBlank(const std::string& text) {
    const size_t at = text.find("  ");
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Limit(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// Skips lines up to and including one containing a marker; false at the end.
bool SkipTo(LineReader& in, std::string_view a, std::string_view b = {}) {
    std::string line;
    while (in.Next(line)) {
        if (line.find(a) != std::string::npos) return true;
        if (!b.empty() && line.find(b) != std::string::npos) return true;
    }
    return false;
}

// Name-only lines (model and grid sections) until the section ends.
void ReadNameSection(LineReader& in, std::array<std::string, 256>& table, size_t maxLength) {
    std::string line;
    while (in.Next(line) && !IsSectionEnd(line)) {
        if (IsComment(line)) continue;
        const std::vector<std::string_view> w = Words(line);
        if (w.size() < 2) continue;
        const int n = TableNumber(w[0]);
        if (n < 0 || n > 255 || !table[static_cast<size_t>(n)].empty()) continue;
        table[static_cast<size_t>(n)] = Limit(FromWord(line, w[1]), maxLength);
    }
}

std::string FindCaseless(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    if (std::filesystem::exists(folder / name, ec)) return name;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string found = entry.path().filename().string();
        if (found.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(found[k])) ==
                   std::tolower(static_cast<unsigned char>(name[k]));
        if (same) return found;
    }
    return name;
}

const GribParameterEntry kNoParameter{};
const GribLevelEntry kNoLevel{};
const std::string kNoName;

}  // namespace

void GribLookupTables::LoadGribTables(const std::string& dataRoot) {
    std::filesystem::path folder(dataRoot);
    folder /= FindCaseless(folder, "GRIBS");
    folder /= FindCaseless(folder, "TABLES");
    m_TablePath = (folder / FindCaseless(folder, "KVO_GRIB_TABLE.txt")).string();
    m_CentrePath = (folder / FindCaseless(folder, "KVO_GRIB_TABLE1.txt")).string();
    ReadGribTables();
}

void GribLookupTables::LoadGribTables() {
    const std::string root = CUtils::GetDataRootPath();
    if (root.empty()) {
        // GetDataRootPath has told the user already; names show as empty texts.
        KvoTrace("GribLookupTables::LoadGribTables: no data root, GRIB tables not read");
        ClearMain();
        m_Centres.fill(std::string());
        return;
    }
    LoadGribTables(root);
}

void GribLookupTables::ClearMain() {
    m_Parameters.fill(GribParameterEntry{});
    m_Levels.fill(GribLevelEntry{});
    m_Models.fill(std::string());
    m_Grids.fill(std::string());
}

int GribLookupTables::ReadGribTables() {
    ClearMain();
    const int failed = ReadGribTableFile();
    if (failed) {
        ClearMain();
        KvoTrace("GribLookupTables::ReadGribTables: cannot read \"%s\"", m_TablePath.c_str());
    }
    if (!ReadCentreTableFile())
        KvoTrace("GribLookupTables::ReadGribTables: centre table \"%s\" not read to its end",
                 m_CentrePath.c_str());
    return failed ? 0 : 1;
}

int GribLookupTables::ReadGribTableFile() {
    LineReader in(m_TablePath);
    if (!in.open()) return 1;
    if (!SkipTo(in, "====")) return 1;

    std::string line;
    for (int section = 1; section <= kParameterSections; ++section) {
        if (section > 1 && !SkipTo(in, "====")) return 1;
        while (in.Next(line) && !IsSectionEnd(line)) {
            if (IsComment(line)) continue;
            const std::vector<std::string_view> w = Words(line);
            if (w.size() < 2) continue;
            const int n = TableNumber(w[0]);
            if (n < 0 || n > 255 || (n == 0 && section != 1)) continue;
            GribParameterEntry& e = m_Parameters[static_cast<size_t>((section - 1) * 256 + n)];
            if (e.m_Defined) continue;
            const std::string text = FromWord(line, w[1]);
            const size_t gap = text.find("  ");
            if (gap == std::string::npos) continue;
            const size_t unitsAt = text.find_first_not_of(' ', gap);
            if (unitsAt == std::string::npos) continue;
            e.m_Name = Limit(text.substr(0, gap), 74);
            e.m_Units = Limit(TrimRight(text.substr(unitsAt)), 68);
            e.m_Defined = true;
        }
    }

    // Level types, each followed by the lines that explain its level values.
    if (!SkipTo(in, "====", "Line 3:")) return 1;
    while (in.Next(line) && !IsSectionEnd(line)) {
        if (IsComment(line)) continue;
        const std::string head = line.substr(0, 149);
        const std::vector<std::string_view> w = Words(head);
        if (w.size() < 3) continue;
        const int n = TableNumber(w[0]);
        const int octets = TableNumber(w[1]);
        if (n < 0 || n > 255 || octets < 0 || octets > 2) continue;
        GribLevelEntry entry;
        entry.m_Description = Limit(CutAtDoubleBlank(FromWord(head, w[2])), 99);
        bool complete = true;
        for (int k = 0; k < (octets == 1 ? 2 : octets == 2 ? 1 : 0); ++k) {
            std::string value;
            if (!in.Next(value, kValuePiece)) {
                complete = false;
                break;
            }
            (k == 0 ? entry.m_Value1 : entry.m_Value2) = Limit(CutAtDoubleBlank(value), 99);
        }
        if (!complete) break;
        if (!m_Levels[static_cast<size_t>(n)].m_Defined) {
            entry.m_Defined = true;
            m_Levels[static_cast<size_t>(n)] = entry;
        }
    }

    if (!SkipTo(in, "====")) return 1;
    ReadNameSection(in, m_Models, 60);
    if (!SkipTo(in, "====")) return 1;
    ReadNameSection(in, m_Grids, 60);
    return 0;
}

int GribLookupTables::ReadCentreTableFile() {
    m_Centres.fill(std::string());
    LineReader in(m_CentrePath);
    if (!in.open()) return 0;
    if (!SkipTo(in, "====")) return 0;
    std::string line;
    while (in.Next(line)) {
        if (!line.empty() && line[0] == '#') continue;
        const std::vector<std::string_view> w = Words(line);
        if (w.size() < 2) continue;
        if (!AllDigits(w[0])) return 0;  // the entries read so far stay
        const int n = TableNumber(w[0]);
        if (n < 0 || n > 255) continue;
        m_Centres[static_cast<size_t>(n)] = Limit(FromWord(line, w[1]), 99);
    }
    return 1;
}

const GribParameterEntry& GribLookupTables::Parameter(int number) const {
    return Parameter(1, number);
}

const GribParameterEntry& GribLookupTables::Parameter(int section, int number) const {
    if (section < 1 || section > kParameterSections || number < 0 || number > 255)
        return kNoParameter;
    return m_Parameters[static_cast<size_t>((section - 1) * 256 + number)];
}

const GribLevelEntry& GribLookupTables::Level(int level_type) const {
    return level_type < 0 || level_type > 255 ? kNoLevel
                                              : m_Levels[static_cast<size_t>(level_type)];
}

const std::string& GribLookupTables::Model(int process) const {
    return process < 0 || process > 255 ? kNoName : m_Models[static_cast<size_t>(process)];
}

const std::string& GribLookupTables::Grid(int gridId) const {
    return gridId < 0 || gridId > 255 ? kNoName : m_Grids[static_cast<size_t>(gridId)];
}

const std::string& GribLookupTables::Centre(int centre) const {
    return centre < 0 || centre > 255 ? kNoName : m_Centres[static_cast<size_t>(centre)];
}
