#include "platform/serial/serial_devices.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <set>
#include <tuple>

namespace kvo::serial {

namespace fs = std::filesystem;

namespace {

std::string Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.string() : c.string();
}

// USB adapters first (where instruments are today), then modems' ACM
// devices, then built-in UARTs and the rest.
int KindRank(const std::string& name) {
    if (name.rfind("ttyUSB", 0) == 0) return 0;
    if (name.rfind("ttyACM", 0) == 0) return 1;
    if (name.rfind("ttyS", 0) == 0) return 2;
    if (name.rfind("rfcomm", 0) == 0) return 4;
    return 3;
}

// "ttyUSB10" -> ("ttyUSB", 10), so that 2 sorts before 10.
std::tuple<int, std::string, long> SortKey(const std::string& name) {
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    const long number = digits < name.size() ? std::stol(name.substr(digits)) : -1;
    return {KindRank(name), name.substr(0, digits), number};
}

// A built-in UART slot with no chip behind it reports type 0.
bool IsEmptyUartSlot(const fs::path& sys_entry) {
    std::ifstream type(sys_entry / "type");
    int value = -1;
    return type >> value && value == 0;
}

}  // namespace

std::vector<std::string> ListSerialDevices(const fs::path& dev, const fs::path& sys) {
    std::vector<std::string> result;
    std::set<std::string> covered;
    std::error_code ec;

    std::vector<std::string> by_id;
    for (const fs::directory_entry& e : fs::directory_iterator(dev / "serial" / "by-id", ec))
        by_id.push_back(e.path().string());
    std::sort(by_id.begin(), by_id.end());
    for (const std::string& p : by_id) {
        result.push_back(p);
        covered.insert(Canonical(p));
    }

    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(sys / "class" / "tty", ec)) {
        std::error_code ignore;
        const bool bluetooth = e.path().filename().string().rfind("rfcomm", 0) == 0;
        // Virtual consoles and ptys have no device; a Bluetooth link has none either.
        if (!bluetooth && !fs::exists(e.path() / "device", ignore)) continue;
        if (IsEmptyUartSlot(e.path())) continue;
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return SortKey(a) < SortKey(b); });
    for (const std::string& name : names) {
        const fs::path p = dev / name;
        std::error_code ignore;
        if (!fs::exists(p, ignore) || covered.count(Canonical(p))) continue;
        result.push_back(p.string());
    }
    return result;
}

namespace {

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

}  // namespace

std::string DeviceDescription(const std::string& path, const fs::path& sys) {
    const std::string name = fs::path(Canonical(path)).filename().string();
    if (name.rfind("rfcomm", 0) == 0) return "Bluetooth";
    std::error_code ec;
    fs::path at = fs::canonical(sys / "class" / "tty" / name / "device", ec);
    if (ec) return {};
    const fs::path top = fs::weakly_canonical(sys, ec);
    // The USB device that carries these values sits a few levels above the
    // terminal's interface.
    for (int depth = 0; depth < 8 && at != top && at.has_relative_path();
         ++depth, at = at.parent_path()) {
        const std::string product = FirstLine(at / "product");
        const std::string maker = FirstLine(at / "manufacturer");
        if (product.empty() && maker.empty()) continue;
        std::string text = maker;
        if (!product.empty()) text += (text.empty() ? "" : " ") + product;
        if (const std::string serial = FirstLine(at / "serial"); !serial.empty())
            text += " (" + serial + ")";
        return text;
    }
    return {};
}

int TryExclusiveOpen(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno;
    ::close(fd);
    return error;
}

std::string DeviceGroup(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    return std::to_string(st.st_gid);
}

SerialPortMap::SerialPortMap(kvo::profile::ProfileStore& store, DeviceLister lister)
    : m_Store(store), m_Lister(std::move(lister)) {
    if (!m_Lister) m_Lister = [] { return ListSerialDevices(); };
}

namespace {
std::string ComKey(int com) {
    return "COM" + std::to_string(com);
}
}  // namespace

bool SerialPortMap::IsPinned(int com) const {
    return m_Store.Find(kSection, ComKey(com)).has_value();
}

std::string SerialPortMap::DevicePath(int com) const {
    if (com < 1) return {};
    if (auto pinned = m_Store.Find(kSection, ComKey(com))) return *pinned;

    // Devices no value names, handed out to the numbers without a value.
    const std::vector<std::string> free = UnnamedDevices();
    // Stops once the free devices are used up, so a huge number costs no
    // more than the profile's values and the machine's devices.
    size_t unmapped = 0;
    for (int n = 1; n < com && unmapped < free.size(); ++n)
        if (!IsPinned(n)) ++unmapped;
    return unmapped < free.size() ? free[unmapped] : std::string();
}

std::vector<std::string> SerialPortMap::DevicePaths(int last) const {
    std::vector<std::string> paths;
    if (last < 1) return paths;
    const std::vector<std::string> free = UnnamedDevices();
    size_t unmapped = 0;
    for (int com = 1; com <= last; ++com) {
        if (auto pinned = m_Store.Find(kSection, ComKey(com)))
            paths.push_back(*pinned);
        else
            paths.push_back(unmapped < free.size() ? free[unmapped++] : std::string());
    }
    return paths;
}

std::vector<std::string> SerialPortMap::UnnamedDevices() const {
    std::set<std::string> named;
    for (const std::string& key : m_Store.ValueNames(kSection)) {
        if (auto path = m_Store.Find(kSection, key); path && !path->empty())
            named.insert(Canonical(*path));
    }
    std::vector<std::string> free;
    for (const std::string& p : m_Lister())
        if (!named.count(Canonical(p))) free.push_back(p);
    return free;
}

int SerialPortMap::ComNumber(const std::string& path) const {
    const std::string wanted = Canonical(path);
    std::set<std::string> named;
    for (const std::string& key : m_Store.ValueNames(kSection)) {
        const auto value = m_Store.Find(kSection, key);
        if (!value || value->empty()) continue;
        if (Canonical(*value) == wanted && key.size() > 3) {
            const std::string digits = key.substr(3);
            if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 9)
                return std::stoi(digits);
        }
        named.insert(Canonical(*value));
    }
    // Unnamed devices go to the numbers without a value, in order.
    size_t index = 0;
    bool found = false;
    for (const std::string& p : m_Lister()) {
        const std::string c = Canonical(p);
        if (named.count(c)) continue;
        if (c == wanted) {
            found = true;
            break;
        }
        ++index;
    }
    if (!found) return 0;
    for (int n = 1;; ++n) {
        if (IsPinned(n)) continue;
        if (index-- == 0) return n;
    }
}

void SerialPortMap::Pin(int com, const std::string& path) {
    if (com < 1 || IsPinned(com)) return;
    // Pinned as the port opens, on the UI thread: the save must not wait
    // for the disk.
    m_Store.WriteStringSavedBehind(kSection, ComKey(com), path);
}

}  // namespace kvo::serial
