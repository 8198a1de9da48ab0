#include "platform/cardsetup/card_setup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace kvo::cards {

namespace {

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ParseYes(const std::string& v, bool* out) {
    if (v == "yes" || v == "1" || v == "true" || v == "on") return *out = true, true;
    if (v == "no" || v == "0" || v == "false" || v == "off") return *out = false, true;
    return false;
}

bool ParseChips(const std::string& v, std::vector<uint16_t>* out) {
    std::istringstream in(v);
    std::string word;
    std::vector<uint16_t> chips;
    while (in >> word) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(word.c_str(), &end, 16);
        if (*end || id > 0xFFFF || !ChipBytes(static_cast<uint16_t>(id))) return false;
        chips.push_back(static_cast<uint16_t>(id));
    }
    // A PEROM card is one chip; flash cards hold one or two.
    if (chips.empty() || chips.size() > 2 || (IsPeromChip(chips[0]) && chips.size() > 1))
        return false;
    *out = chips;
    return true;
}

std::filesystem::path Resolve(const std::filesystem::path& base, const std::string& v) {
    if (v.empty()) return {};
    std::filesystem::path p(v);
    return p.is_absolute() ? p : base / p;
}

// One "reader.key" line; false when not understood.
bool ReaderKey(ReaderSetup& r, const std::string& key, const std::string& v,
               const std::filesystem::path& base) {
    if (key.empty()) return ParseYes(v, &r.present);
    if (key == "identity") {
        char* end = nullptr;
        const unsigned long id = std::strtoul(v.c_str(), &end, 0);
        if (v.empty() || *end || id > 0xFFFF) return false;
        r.identity = static_cast<uint16_t>(id);
        return true;
    }
    if (key.size() < 5 || key.compare(0, 4, "slot") != 0) return false;
    const int slot = key[4] - '0';
    if (slot < 0 || slot >= kReaderSlots) return false;
    const std::string rest = key.substr(5);
    if (rest.empty()) {
        r.slots[slot].path = Resolve(base, v);
        return true;
    }
    return rest == ".chip" && ParseChips(v, &r.slots[slot].chips);
}

bool Apply(CardSetup& s, const std::string& key, const std::string& v,
           const std::filesystem::path& base) {
    if (key == "floppy.A" || key == "floppy.B") {
        s.floppy[key.back() - 'A'] = Resolve(base, v);
        return true;
    }
    struct {
        const char* name;
        ReaderSetup* reader;
    } readers[] = {{"parallel", &s.parallel}, {"usb", &s.usb}, {"trx", &s.trx}};
    for (const auto& r : readers) {
        const std::string name = r.name;
        if (key == name) return ReaderKey(*r.reader, "", v, base);
        if (key.compare(0, name.size() + 1, name + ".") == 0)
            return ReaderKey(*r.reader, key.substr(name.size() + 1), v, base);
    }
    return false;
}

std::filesystem::path ConfigFolder() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return x;
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config";
    return {};
}

}  // namespace

uint32_t ChipBytes(uint16_t id) {
    switch (id) {
        case 0x1FD5:
            return 128 * 1024;
        case 0x1FDA:
            return 256 * 1024;
        case 0x1F5B:
        case 0x1FA4:
            return 512 * 1024;
        case 0x89A6:
            return 1024 * 1024;
        case 0x89AA:
            return 2048 * 1024;
        default:
            return 0;
    }
}

bool IsPeromChip(uint16_t id) {
    return (id >> 8) == 0x1F && ChipBytes(id) != 0;
}

CardSetup ParseCardSetup(const std::string& text, const std::filesystem::path& base) {
    CardSetup s;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        const size_t eq = t.find('=');
        const std::string key = eq == std::string::npos ? t : Trim(t.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : Trim(t.substr(eq + 1));
        if (eq == std::string::npos || !Apply(s, key, value, base))
            s.problems.push_back("line " + std::to_string(number) + ": " + t);
    }
    return s;
}

std::filesystem::path CardSetupFile() {
    if (const char* p = std::getenv(kCardSetupVariable); p && *p) return p;
    const std::filesystem::path folder = ConfigFolder();
    if (folder.empty()) return {};
    const std::filesystem::path file = folder / "tidewisp" / "cards.ini";
    std::error_code ec;
    return std::filesystem::exists(file, ec) ? file : std::filesystem::path{};
}

CardSetup LoadCardSetup() {
    const std::filesystem::path file = CardSetupFile();
    if (file.empty()) return CardSetup{};
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cards: the set-up %s cannot be read: no card drives\n",
                     file.string().c_str());
        CardSetup none;
        none.floppy[0].clear();
        none.floppy[1].clear();
        none.file = file;
        return none;
    }
    std::ostringstream text;
    text << in.rdbuf();
    CardSetup s = ParseCardSetup(text.str(), file.parent_path());
    s.file = file;
    static std::set<std::string> told;
    for (const std::string& p : s.problems)
        if (told.insert(file.string() + p).second)
            std::fprintf(stderr, "cards: %s %s is not understood\n", file.string().c_str(),
                         p.c_str());
    return s;
}

}  // namespace kvo::cards
