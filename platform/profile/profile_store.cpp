#include "platform/profile/profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace kvo::profile {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// `extra` names the characters that need a backslash besides the control ones.
std::string Escape(std::string_view text, std::string_view extra) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (extra.find(c) != std::string_view::npos) {
                    out += '\\';
                }
                out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char n = text[++i];
        switch (n) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                out += n;
        }
    }
    return out;
}

// A section header's name: the program writes a backslash doubled (and
// "]" and the control characters escaped); one written by hand as INI
// files show it, "Settings\SerialPorts" with one backslash, names the same
// section. Parts of names begin with a capital, so a hand-written "\n",
// "\r" or "\t" does not occur.
std::string UnescapeSectionName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '\\' ||
            (next != '\\' && next != ']' && next != 'n' && next != 'r' && next != 't')) {
            out += text[i];
            continue;
        }
        ++i;
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

// Position of the first `c` from `from` on that no backslash escapes.
size_t FindUnescaped(std::string_view line, char c, size_t from = 0) {
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == c) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool IsBelow(std::string_view section, std::string_view parent) {
    if (SameName(section, parent)) return true;
    return section.size() > parent.size() && section[parent.size()] == '\\' &&
           SameName(section.substr(0, parent.size()), parent);
}

}  // namespace

namespace {

// A save killed between writing its temporary file and the rename leaves that
// file behind. One older than any save could take is removed; a younger one
// may belong to another program saving right now (the port configurator).
void RemoveStaleTemporaries(const std::filesystem::path& file) {
    std::error_code ec;
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix = file.filename().string() + ".tmp-";
    const auto cutoff = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const auto written = entry.last_write_time(ec);
        if (!ec && written < cutoff) std::filesystem::remove(entry.path(), ec);
    }
}

// A profile holds some hundred settings; a file far beyond that is no
// profile (or a damaged one) and is not read into the memory.
constexpr off_t kDuzProfileBytes = 16 << 20;

// The whole file; nothing when it cannot be opened or read (`err` says why).
std::optional<std::string> ReadText(const std::filesystem::path& file, int* err) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        *err = errno;
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > kDuzProfileBytes) {
        *err = EFBIG;
        std::fclose(f);
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    *err = errno;
    std::fclose(f);
    if (failed) return std::nullopt;
    return text;
}

}  // namespace

ProfileStore::ProfileStore(std::filesystem::path file) : m_File(std::move(file)) {
    RemoveStaleTemporaries(m_File);
    Reload();
}

ProfileStore::~ProfileStore() {
    {
        std::lock_guard lock(m_SaverMutex);
        m_SaverStop = true;
    }
    m_SaverWake.notify_one();
    if (m_Saver.joinable()) m_Saver.join();
}

std::filesystem::path ProfileStore::DefaultPath() {
    if (const char* p = std::getenv("KVO_PROFILE"); p && *p) return p;
    std::filesystem::path base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::filesystem::path(h) / ".config";
    } else {
        base = ".";
    }
    return base / "tidewisp" / "kvo.ini";
}

ProfileStore::Section* ProfileStore::FindSection(std::string_view name) {
    for (auto& s : m_Sections)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

const ProfileStore::Section* ProfileStore::FindSection(std::string_view name) const {
    for (const auto& s : m_Sections)
        if (SameName(s.name, name)) return &s;
    return nullptr;
}

std::optional<std::string> ProfileStore::Find(std::string_view section,
                                              std::string_view name) const {
    std::lock_guard lock(m_Mutex);
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    for (const auto& v : s->values)
        if (SameName(v.name, name)) return v.text;
    return std::nullopt;
}

int ProfileStore::GetInt(std::string_view section, std::string_view name, int def) const {
    auto text = Find(section, name);
    if (!text) return def;
    const char* b = text->data();
    const char* e = b + text->size();
    int value = 0;
    auto [ptr, ec] = std::from_chars(b, e, value);
    if (ec != std::errc() || ptr != e || b == e) return def;
    return value;
}

std::string ProfileStore::GetString(std::string_view section, std::string_view name,
                                    std::string_view def) const {
    auto text = Find(section, name);
    return text ? *text : std::string(def);
}

std::optional<std::vector<uint8_t>> ProfileStore::GetBinary(std::string_view section,
                                                            std::string_view name) const {
    auto text = Find(section, name);
    if (!text || text->size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text->size() / 2);
    for (size_t i = 0; i < text->size(); i += 2) {
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(text->data() + i, text->data() + i + 2, value, 16);
        if (ec != std::errc() || ptr != text->data() + i + 2) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

bool ProfileStore::Store(std::string_view section, std::string_view name, std::string text) {
    std::lock_guard lock(m_Mutex);
    Section* s = FindSection(section);
    if (!s) {
        m_Sections.push_back({std::string(section), {}});
        s = &m_Sections.back();
    }
    bool found = false;
    for (auto& v : s->values) {
        if (SameName(v.name, name)) {
            v.text = std::move(text);
            found = true;
            break;
        }
    }
    if (!found) s->values.push_back({std::string(name), std::move(text)});
    m_Dirty = true;
    return SaveIfNotBatched();
}

bool ProfileStore::WriteInt(std::string_view section, std::string_view name, int value) {
    return Store(section, name, std::to_string(value));
}

bool ProfileStore::WriteString(std::string_view section, std::string_view name,
                               std::string_view value) {
    return Store(section, name, std::string(value));
}

bool ProfileStore::WriteBinary(std::string_view section, std::string_view name,
                               const std::vector<uint8_t>& value) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    text.reserve(value.size() * 2);
    for (uint8_t b : value) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return Store(section, name, std::move(text));
}

bool ProfileStore::DeleteValue(std::string_view section, std::string_view name) {
    std::lock_guard lock(m_Mutex);
    Section* s = FindSection(section);
    if (!s) return false;
    for (auto it = s->values.begin(); it != s->values.end(); ++it) {
        if (SameName(it->name, name)) {
            s->values.erase(it);
            m_Dirty = true;
            SaveIfNotBatched();
            return true;
        }
    }
    return false;
}

bool ProfileStore::DeleteSection(std::string_view section) {
    std::lock_guard lock(m_Mutex);
    size_t before = m_Sections.size();
    std::erase_if(m_Sections, [&](const Section& s) { return IsBelow(s.name, section); });
    if (m_Sections.size() == before) return false;
    m_Dirty = true;
    SaveIfNotBatched();
    return true;
}

std::vector<std::string> ProfileStore::SectionNames() const {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> names;
    for (const auto& s : m_Sections) names.push_back(s.name);
    return names;
}

std::vector<std::string> ProfileStore::ValueNames(std::string_view section) const {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> names;
    if (const Section* s = FindSection(section))
        for (const auto& v : s->values) names.push_back(v.name);
    return names;
}

std::string ProfileStore::Serialise() const {
    std::lock_guard lock(m_Mutex);
    std::ostringstream out;
    auto write_values = [&](const Section& s) {
        for (const auto& v : s.values) {
            // A name that starts like a comment line gets a backslash before
            // it, so the reader takes it for the value it is.
            if (!v.name.empty() && (v.name[0] == ';' || v.name[0] == '#')) out << '\\';
            out << Escape(v.name, "=[") << '=' << Escape(v.text, "") << '\n';
        }
    };
    if (const Section* root = FindSection("")) write_values(*root);
    for (const auto& s : m_Sections) {
        if (s.name.empty()) continue;
        out << '[' << Escape(s.name, "]") << "]\n";
        write_values(s);
    }
    return out.str();
}

void ProfileStore::Parse(const std::string& text) {
    m_Sections.clear();
    std::string current;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[' && FindUnescaped(line, ']', 1) == line.size() - 1) {
            current = UnescapeSectionName(std::string_view(line).substr(1, line.size() - 2));
            if (!FindSection(current)) m_Sections.push_back({current, {}});
            continue;
        }
        size_t eq = FindUnescaped(line, '=');
        if (eq == std::string::npos) continue;  // not a value line: skipped, as an INI reader does
        std::string name = Unescape(std::string_view(line).substr(0, eq));
        std::string value = Unescape(std::string_view(line).substr(eq + 1));
        Section* s = FindSection(current);
        if (!s) {
            m_Sections.push_back({current, {}});
            s = &m_Sections.back();
        }
        bool replaced = false;
        for (auto& v : s->values) {
            if (SameName(v.name, name)) {
                v.text = value;
                replaced = true;
            }
        }
        if (!replaced) s->values.push_back({std::move(name), std::move(value)});
    }
}

bool ProfileStore::SeedFrom(const std::filesystem::path& starter) {
    std::error_code ec;
    if (std::filesystem::exists(m_File, ec) || !std::filesystem::is_regular_file(starter, ec))
        return false;
    int err = 0;
    if (!ReadText(starter, &err)) return false;
    const ProfileStore seed(starter);
    ProfileBatch batch(*this);
    for (const std::string& section : seed.SectionNames())
        for (const std::string& name : seed.ValueNames(section))
            if (!Find(section, name)) WriteString(section, name, *seed.Find(section, name));
    return true;
}

bool ProfileStore::Reload() {
    std::lock_guard lock(m_Mutex);
    m_Dirty = false;
    int err = 0;
    const auto text = ReadText(m_File, &err);
    if (!text) {
        m_Sections.clear();
        std::error_code ec;
        // A missing file is a fresh profile; one that exists but cannot be
        // read is kept as it is: a save now would replace every setting in
        // it with the few written since.
        m_Unreadable = std::filesystem::exists(m_File, ec);
        if (!m_Unreadable) return true;
        last_error_ = m_File.string() + " cannot be read (" + std::strerror(err) +
                      "): it is left as it is and no setting is saved to it";
        return false;
    }
    m_Unreadable = false;
    Parse(*text);
    return true;
}

bool ProfileStore::SaveIfNotBatched() {
    return batch_depth_ > 0 ? true : SaveLocked();
}

bool ProfileStore::Save() {
    std::lock_guard lock(m_Mutex);
    return SaveLocked();
}

bool ProfileStore::SaveLocked() {
    if (m_Unreadable) return false;
    const uint64_t number = ++m_TextsTaken;
    if (!WriteFile(number, Serialise(), &last_error_)) return false;
    m_Dirty = false;
    return true;
}

bool ProfileStore::WriteFile(uint64_t number, const std::string& text, std::string* error) {
    std::lock_guard lock(m_FileMutex);
    if (number < m_TextWritten) return true;
    std::error_code ec;
    if (m_File.has_parent_path()) std::filesystem::create_directories(m_File.parent_path(), ec);
    std::string tmp = m_File.string() + ".tmp-XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) {
        *error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = "cannot write " + tmp + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    fchmod(fd, 0600);
    // Closed whether or not the flush worked; the flush's error is the one told.
    const int flush_error = ::fsync(fd) != 0 ? errno : 0;
    const int close_error = ::close(fd) != 0 ? errno : 0;
    if (flush_error || close_error) {
        *error =
            "cannot flush " + tmp + ": " + std::strerror(flush_error ? flush_error : close_error);
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), m_File.c_str()) != 0) {
        *error = "cannot replace " + m_File.string() + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    m_TextWritten = number;
    return true;
}

void ProfileStore::WriteStringSavedBehind(std::string_view section, std::string_view name,
                                          std::string_view value) {
    {
        std::lock_guard lock(m_Mutex);
        // A batch of one that does not end in a save: the worker saves.
        ++batch_depth_;
        Store(section, name, std::string(value));
        if (--batch_depth_ > 0) return;
    }
    std::lock_guard lock(m_SaverMutex);
    m_SaveWanted = true;
    if (!m_Saver.joinable()) m_Saver = std::thread(&ProfileStore::SaveBehindLoop, this);
    m_SaverWake.notify_one();
}

void ProfileStore::SaveBehindLoop() {
    std::unique_lock saver(m_SaverMutex);
    for (;;) {
        m_SaverWake.wait(saver, [this] { return m_SaveWanted || m_SaverStop; });
        // A save asked for before the store goes is still made.
        if (!m_SaveWanted) return;
        m_SaveWanted = false;
        saver.unlock();
        uint64_t number = 0;
        std::string text;
        {
            std::lock_guard lock(m_Mutex);
            // A save since the ask has written the value already: another
            // program (the port configurator) may have the file by now.
            if (m_Dirty && !m_Unreadable) {
                number = ++m_TextsTaken;
                text = Serialise();
                m_Dirty = false;
            }
        }
        std::string error;
        if (number != 0 && !WriteFile(number, text, &error)) {
            std::lock_guard lock(m_Mutex);
            m_Dirty = true;
            last_error_ = error;
        }
        saver.lock();
    }
}

std::string ProfileStore::LastError() const {
    std::lock_guard lock(m_Mutex);
    return last_error_;
}

ProfileBatch::ProfileBatch(ProfileStore& store) : m_Store(store) {
    std::lock_guard lock(m_Store.m_Mutex);
    ++m_Store.batch_depth_;
}

ProfileBatch::~ProfileBatch() {
    std::lock_guard lock(m_Store.m_Mutex);
    if (--m_Store.batch_depth_ == 0 && m_Store.m_Dirty) m_Store.SaveLocked();
}

namespace {
std::unique_ptr<ProfileStore>& AppProfileSlot() {
    static std::unique_ptr<ProfileStore> store;
    return store;
}
}  // namespace

ProfileStore& AppProfile() {
    auto& slot = AppProfileSlot();
    if (!slot) slot = std::make_unique<ProfileStore>(ProfileStore::DefaultPath());
    return *slot;
}

void UseAppProfileFile(const std::filesystem::path& file) {
    AppProfileSlot() = std::make_unique<ProfileStore>(file);
}

}  // namespace kvo::profile
