/*
 * Turns INF text into sections of resolved lines and answers lookups on them. Parse works in
 * passes: LogicalLines drops comments and joins continued lines, SplitLine cuts each line into
 * views, and Resolve makes the values once [Strings] is collected. Resolving comes last because
 * [Strings] may stand anywhere, even at the end of the file. The views point into the logical
 * lines, which therefore have to live until the last pass is done. QuoteInfField goes the other
 * way and has to stay in step with what the passes treat as syntax.
 */
#include "platform/driverstore/inf_file.h"

#include "platform/driverstore/file_bytes.h"
#include "platform/driverstore/inf_text.h"
#include "platform/driverstore/text_case.h"

namespace kvo::driverstore {

namespace {

using Strings = std::unordered_map<std::string, std::string>;

// '\n' is absent because lines are already split at it; '\r' is here so that trimming also removes
// the CR of CR LF line ends.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The physical line without its comment.
std::string_view StripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A doubled quote flips the state twice and so leaves it unchanged, which is why "" needs
        // no case of its own here.
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    return line;
}

// A line split into its key and fields as written: quotes and %tokens% are
// resolved later, once [Strings] is known.
struct RawLine {
    std::optional<std::string_view> key;
    std::vector<std::string_view> fields;
};

RawLine SplitLine(std::string_view line) {
    RawLine raw;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        // The step past the end acts as a comma, so the last field is stored like the others, even
        // when a quote was left open.
        const char c = i < line.size() ? line[i] : ',';
        if (c == '"') quoted = !quoted;
        if (quoted && i < line.size()) continue;
        // Only the first "=" before any comma makes a key: "a=b=c" has the key "a" and the one
        // field "b=c".
        if (c == '=' && !raw.key && raw.fields.empty()) {
            raw.key = line.substr(start, i - start);
            start = i + 1;
        } else if (c == ',') {
            raw.fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    // "key =" with nothing after it has no fields; "key = ," has two empty ones.
    if (raw.key && raw.fields.size() == 1 && TrimBlanks(raw.fields[0]).empty()) raw.fields.clear();
    return raw;
}

// A field as written, made into its value: blanks around it dropped, quotes
// removed ("" inside them is one quote), %% and %strkey% replaced.
std::string Resolve(std::string_view raw, const Strings& strings) {
    // Trimmed before the quotes go, so blanks inside quotes survive: ( " x " ) gives " x " with
    // its blanks.
    raw = TrimBlanks(raw);
    std::string out;
    out.reserve(raw.size());
    bool quoted = false;
    for (size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '"') {
            // Counts only inside quotes. Outside them, "" opens and closes at once and adds
            // nothing.
            if (quoted && i + 1 < raw.size() && raw[i + 1] == '"') {
                out += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        // Tokens are replaced inside quotes as well, so quoting alone does not protect a percent
        // sign.
        if (c == '%') {
            const size_t end = raw.find('%', i + 1);
            const std::string_view name =
                end == std::string_view::npos ? std::string_view() : raw.substr(i + 1, end - i - 1);
            if (end != std::string_view::npos && name.empty()) {  // %%
                out += '%';
                i = end + 1;
                continue;
            }
            // A quote between two percent signs means they form no token; the first is then copied
            // as a plain character.
            if (end != std::string_view::npos && name.find('"') == std::string_view::npos) {
                if (auto it = strings.find(AsciiLower(name)); it != strings.end())
                    out += it->second;
                else
                    out.append(raw.substr(i, end - i + 1));
                // Skips past the closing percent sign, also for an undefined token, so that it
                // cannot open a token of its own.
                i = end + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

struct RawSection {
    std::string name;
    std::vector<RawLine> lines;
};

// Logical lines: comments dropped, trailing blanks cut, continued lines
// joined.
std::vector<std::string> LogicalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string pending;
    bool continuing = false;
    // Runs once more when pos equals the size, so text ending in a newline gives a last empty
    // line, which Parse skips.
    for (size_t pos = 0; pos <= text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = StripComment(text.substr(pos, end - pos));
        while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
        const bool continues = !line.empty() && line.back() == '\\';
        if (continues) line.remove_suffix(1);
        pending.append(line);
        if (!continues) {
            lines.push_back(std::move(pending));
            // A moved-from string has no certain content, so it is emptied before the next line is
            // appended.
            pending.clear();
        }
        continuing = continues;
        pos = end + 1;
    }
    if (continuing) lines.push_back(std::move(pending));  // the file ends mid-continuation
    return lines;
}

}  // namespace

InfFile InfFile::Parse(std::string_view text) {
    const std::vector<std::string> logical = LogicalLines(text);

    std::vector<RawSection> raw;
    std::unordered_map<std::string, size_t> by_name;
    RawSection* current = nullptr;  // lines before the first section belong to none
    for (const std::string& l : logical) {
        const std::string_view line = TrimBlanks(l);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Without a "]" the rest of the line is the name; text after a "]" is ignored.
            const size_t close = line.find(']');
            const std::string name(TrimBlanks(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            // A repeated name finds the first section's index, so its lines are added there and
            // the first spelling is kept.
            auto [it, added] = by_name.try_emplace(AsciiLower(name), raw.size());
            if (added) raw.push_back({name, {}});
            // Set after each push_back, which may move the sections and leave an older pointer
            // dangling.
            current = &raw[it->second];
            continue;
        }
        if (current) current->lines.push_back(SplitLine(line));
    }

    // [Strings] values: quotes and %% resolved, no tokens of their own.
    Strings strings;
    if (auto it = by_name.find("strings"); it != by_name.end()) {
        for (const RawLine& line : raw[it->second].lines) {
            if (!line.key || line.fields.empty()) continue;
            // The first definition of a string wins. Only field 1 is taken, so a value with a
            // comma has to be quoted. The empty map leaves tokens in values as written.
            strings.try_emplace(AsciiLower(Resolve(*line.key, {})), Resolve(line.fields[0], {}));
        }
    }

    InfFile inf;
    inf.by_name_ = std::move(by_name);
    inf.m_Sections.reserve(raw.size());
    // Sections keep the order of raw, because by_name_ holds positions in it.
    for (const RawSection& section : raw) {
        SectionLines out{section.name, {}};
        out.lines.reserve(section.lines.size());
        for (const RawLine& line : section.lines) {
            InfLine resolved;
            if (line.key) resolved.key = Resolve(*line.key, strings);
            resolved.fields.reserve(line.fields.size());
            for (std::string_view f : line.fields) resolved.fields.push_back(Resolve(f, strings));
            out.lines.push_back(std::move(resolved));
        }
        inf.m_Sections.push_back(std::move(out));
    }
    return inf;
}

std::optional<InfFile> InfFile::Read(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return std::nullopt;
    const std::optional<std::string> text = DecodeInfText(*bytes);
    if (!text) return std::nullopt;
    return Parse(*text);
}

const std::vector<InfLine>* InfFile::Section(std::string_view name) const {
    auto it = by_name_.find(AsciiLower(name));
    // The pointer leads into this InfFile and is good only while that object lives unchanged.
    return it == by_name_.end() ? nullptr : &m_Sections[it->second].lines;
}

std::optional<std::string> InfFile::Field(const InfLine& line, int index) {
    if (index == 0) return line.key;
    // The negative test comes before the cast to size_t. Fields count from 1, so with two fields
    // index 2 is valid and 3 gives nothing.
    if (index < 0 || static_cast<size_t>(index) > line.fields.size()) return std::nullopt;
    return line.fields[index - 1];
}

std::optional<std::string> InfFile::Value(std::string_view section, std::string_view key,
                                          int index) const {
    const std::vector<InfLine>* lines = Section(section);
    if (!lines) return std::nullopt;
    // The first line with the key decides. If it lacks the wanted field the answer is nothing, and
    // later lines with that key are not tried.
    for (const InfLine& line : *lines)
        if (line.key && EqualsNoCase(*line.key, key)) return Field(line, index);
    return std::nullopt;
}

bool InfFile::IsWindows4Style() const {
    const std::optional<std::string> signature = Value("Version", "Signature");
    if (!signature) return false;
    for (const char* known : {"$Windows NT$", "$Chicago$", "$Windows 95$"})
        if (EqualsNoCase(*signature, known)) return true;
    return false;
}

std::optional<DriverVer> InfFile::DriverVersion() const {
    const std::optional<std::string> date = Value("Version", "DriverVer", 1);
    if (!date) return std::nullopt;
    // A date without a version passes an empty version text on to ParseDriverVer.
    return ParseDriverVer(*date, Value("Version", "DriverVer", 2).value_or(""));
}

std::vector<std::string> InfFile::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(m_Sections.size());
    for (const SectionLines& s : m_Sections) names.push_back(s.name);
    return names;
}

std::string QuoteInfField(std::string_view text) {
    // A blank at either end would be trimmed, a backslash at the end would join
    // the next line, a "[" in front would open a section.
    bool plain = !text.empty() && !IsBlank(text.front()) && !IsBlank(text.back()) &&
                 text.back() != '\\' && text.front() != '[';
    for (char c : text)
        if (c == '"' || c == ',' || c == ';' || c == '=' || c == '%' || c == '\n') plain = false;
    if (plain) return std::string(text);
    // Percent signs are doubled even within quotes, since Resolve looks for tokens there: a,50%
    // becomes "a,50%%". Empty text becomes a pair of quotes, which reads back as one empty field.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        if (c == '%') out += '%';
        if (c == '\n') continue;  // a field is one line
        out += c;
    }
    return out + "\"";
}

}  // namespace kvo::driverstore
