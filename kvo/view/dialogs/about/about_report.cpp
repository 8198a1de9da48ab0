/*
 * Builds the system report as one CR LF text and turns it into the body and the link of a support
 * mail. BuildAboutReport appends the sections in a fixed order, taking the card reader line from
 * GetCardReaderKindsText, a status per COM number from PortStatus and the folder listings from
 * FileLines. SupportMailLink passes a finished report through MailBody, which shortens and cuts
 * it, and then encodes the result. MailBody finds its phrases by exact wording, some from the
 * string table and some written out here, so a phrase reworded in the report is no longer
 * shortened.
 */
#include "kvo/view/dialogs/about/about_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "chartlib/ov_readers.h"
#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_as_utf8.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"
#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/termios_port.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kCardReadersFound = 35539,
    kChartsIncluded = 35700,
    kChartsLocation = 36027,
    kInUse = 36081,
    kNoCardReadersFound = 35538,
    kOpensOK = 36138,
    kPaths = 36145,
    kPortInUseElsewhere = 35544,
    kPortNotAvailable = 35545,
    kPortNotInstalled = 35543,
    kSupportMailAddress = 1,
};

}  // namespace

namespace fs = std::filesystem;

namespace {

// The reader kinds the report names, in kind order.
const std::map<uint32_t, const char*>& ReaderNames() {
    static const std::map<uint32_t, const char*> names = {
        {2, "PPI"}, {5, "USBOC"}, {9, "USBKD"}, {11, "USBRQ"}};
    return names;
}

// The COM numbers the report probes.
constexpr int kReportedPorts = 10;
// Queue sizes of the probe's open, bytes; nothing is read or written.
constexpr int kProbeQueue = 1024;

// Goes on searching behind the inserted text, so a replacement may contain its own pattern: "\n"
// to "\v\n" ends after one pass. The pattern must not be empty, because an empty one matches at
// every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// An empty folder stays empty, which lets BuildAboutReport tell an unset destination from the root
// folder "/".
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The program's own ports are asked first, so a device the program holds is not probed; COM5 held
// by port 3 gives the in-use text and "-KVO P3". A COM number without a device path is not opened
// either and keeps the not-found result.
std::string PortStatus(const AboutInputs& in, int com) {
    if (in.program_ports)
        for (int port = 1; port <= 4; ++port)
            if (in.program_ports->OpenedComNumber(port) == com)
                return ResString(kInUse) + StrPrintf("-KVO P%i", port);
    const std::string path = in.port_map ? in.port_map->DevicePath(com) : "";
    int result = kvo::serial::kPortNotFound;
    if (!path.empty()) {
        std::unique_ptr<kvo::serial::SerialLine> probe =
            in.make_port ? in.make_port() : std::make_unique<kvo::serial::TermiosPort>();
        result = probe->Open(path, com, 0, kProbeQueue, kProbeQueue, {});
        if (result == kvo::serial::kPortOk) probe->Close();
    }
    switch (result) {
        case kvo::serial::kPortOk:
            return ResString(kOpensOK);
        case kvo::serial::kPortNotFound:
            return ResString(kPortNotInstalled);
        case kvo::serial::kPortInUse:
            return ResString(kPortInUseElsewhere);
        default:
            return ResString(kPortNotAvailable);
    }
}

// "    name<tab>dd-mm-yy HH:MM<tab>size" of each file (not folder) of the
// folder, by name; nothing for a missing folder.
std::string FileLines(const std::string& folder) {
    std::vector<fs::directory_entry> files;
    std::error_code ec;
    // With an error code, a missing folder yields an empty range instead of an exception, so the
    // listing is simply empty.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry);
    // Directory iteration has no defined order; sorting keeps the list the same from one report to
    // the next.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    std::string lines;
    for (const auto& f : files) {
        struct stat st {};
        // A file removed since the folder was read is left out.
        if (::stat(f.path().c_str(), &st) != 0) continue;
        const std::time_t t = st.st_mtime;
        std::tm tm{};
        // The times are UTC, so a file's line does not depend on the machine's time zone.
        gmtime_r(&t, &tm);
        char when[32];
        std::strftime(when, sizeof when, "%d-%m-%y %H:%M", &tm);
        lines += "    " + f.path().filename().string() + "\t" + when + "\t" +
                 StrPrintf("%llu", static_cast<unsigned long long>(f.file_size(ec))) + "\r\n";
    }
    return lines;
}

}  // namespace

// The library writes the count and each reader's kind through pointers handed over as integers.
// Collecting the kinds in a map drops repeats, so two readers of kind 5 give one "USBOC". A kind
// that ReaderNames lacks is ignored, and if there is no other the text says that none was found.
std::string GetCardReaderKindsText() {
    int16_t count = 0;
    ovcCustomFunction(OV_CF_READER_COUNT, reinterpret_cast<intptr_t>(&count));
    std::map<uint32_t, bool> present;
    for (int16_t i = 0; i < count; ++i) {
        uint32_t kind = 0;
        ovReaderKindQuery query{static_cast<uint16_t>(i), 0, &kind};
        if (ovcCustomFunction(OV_CF_READER_SELECT, reinterpret_cast<intptr_t>(&query)) == 0 &&
            ReaderNames().count(kind))
            present[kind] = true;
    }
    if (present.empty()) return ResString(kNoCardReadersFound) + "\r\n";
    std::string text = ResString(kCardReadersFound) + ": ";
    for (const auto& [kind, name] : ReaderNames())
        if (present.count(kind)) text += std::string(name) + ", ";
    // At least one name was added, so the text ends in ", " here: "PPI, USBOC, " becomes "PPI,
    // USBOC.".
    text.replace(text.size() - 2, 2, ".");
    return text + "\r\n";
}

std::string BuildAboutReport(const AboutInputs& in) {
    std::string r = in.title + in.version;
    std::string language_version = "X.xx";
    const std::string language = CUtils::GetLanguageSetting(language_version);
    if (!language.empty()) r += "\t(Language = " + language + " r" + language_version + ")";
    if (g_NavTools.BaseStationMode) r += "\r\n(KVH - Tidewisp-Haven - for Base Stations)";
    r += "\r\n\r\n";

    CChartInfoTree tree;
    r += tree.GetChartLibraryVersionLine();
    r += tree.GetCardFsVersionLine();
    r += GetCardReaderKindsText();
    r += tree.GetChartCountText();
    r += "---\r\n";

    const std::string root = CUtils::GetDataRootPath();
    const std::string charts_label = "    " + ResString(kChartsLocation) + "\t= ";
    r += ResString(kPaths) + ":\r\n";
    r += " KVO 'EXE'\t= " + CUtils::GetProgramFolder() + "\r\n";
    // Only folders that exist are listed. The root is joined to the name without a separator, so
    // it must end in one.
    for (const char* folder : {"Charts", "DemoCharts"})
        if (CUtils::PathExists(root + folder)) r += charts_label + root + folder + "\r\n";
    r += " Pickwell 'EXE'\t= " + in.pickwell_path + "\r\n";
    r += charts_label + in.chart_dest_path + "\r\n---\r\n";

    r += OperatingSystemText(in.system) + "\r\n";
    r += "CPU Speed = " + CUtils::GetCpuMhz(in.system.cpuinfo) + " Mhz\r\n";
    r += "\r\n===\r\n";

    r += "Serial/COM Ports:\r\n";
    for (int com = 1; com <= kReportedPorts; ++com)
        r += StrPrintf("    COM%i", com) + " : " + PortStatus(in, com) + "\r\n";
    r += "===\r\n";

    r += root + "Charts/" + "\r\n";
    r += FileLines(root + "Charts");
    r += "---\r\n";
    const std::string dest = WithSlash(in.chart_dest_path);
    r += dest + "\r\n";
    r += dest.empty() ? std::string("Not configured.\r\n") : FileLines(dest);
    r += "===\r\n";
    // Converted last, when the file names are in the text: names on disk are plain bytes and need
    // not be UTF-8.
    return TextAsUtf8(r);
}

std::string MailBody(const std::string& report) {
    std::string body = ReplaceAll(report, ResString(kPortNotInstalled), "NA");
    body = ReplaceAll(body, "(" + ResString(kChartsIncluded) + ")", "");
    body = ReplaceAll(body, "ORVANE charts installed", "Charts installed");
    body = ReplaceAll(body, "ORVANE Library Ver", "ORVANE Lib");
    body = ReplaceAll(body, "CARDSTORE Library Ver", "CARDSTORE Lib");
    body = ReplaceAll(body, "Tidewisp - ", "KVO");
    body = ReplaceAll(body, "Language = ", "");
    // The port lines are joined while the breaks are still CR LF, as the pattern contains one. The
    // next two steps then give every break one vertical tab and one LF, including those that came
    // as a lone LF.
    body = ReplaceAll(body, "\r\n    COM", ", ");
    body = ReplaceAll(body, "\r\n", "\n");
    // Each line break the vertical tab before its line feed.
    body = ReplaceAll(body, "\n", "\v\n");
    if (body.size() > kMailBodyDuz) {
        // The limit counts bytes, and body[cut] is the first byte dropped. If a two-byte character
        // sits at 2019 and 2020, the loop steps back to 2019 and the whole character goes.
        size_t cut = kMailBodyDuz;
        // Never half a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
        body.resize(cut);
    }
    return body;
}

namespace {

// Letters, digits and "-._~" as they are; every other byte as %XX, so that
// nothing in the report (a file name with "&" or "?") reads as a part of
// the link.
std::string PercentEncoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, because a negative char would give a negative table index. "&" is 0x26 and
        // becomes "%26".
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace

// The body is cut before it is encoded, so no %XX is split; the encoded body can be up to three
// times as long as the cut one.
std::string SupportMailLink(const std::string& report) {
    return "mailto:" + ResString(kSupportMailAddress) + "?SUBJECT=" + PercentEncoded("KVO Info") +
           "&BODY=" + PercentEncoded(MailBody(report));
}
