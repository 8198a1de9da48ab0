#include "linkscout/app/talker_identify.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "kvo/core/util/text_edit.h"

namespace linkscout {

namespace {

struct NamedCode {
    std::string_view code;
    std::string_view name;
};

constexpr NamedCode kClasses[] = {
    {"VDM", "AIS "},     {"VDO", "AIS "},     {"VSD", "AIS "},     {"ABM", "AIS "},
    {"BBM", "AIS "},     {"GGA", "GPS "},     {"GSV", "GPS "},     {"GSA", "GPS "},
    {"VTG", "GPS "},     {"GLL", "GPS "},     {"RMA", "GPS "},     {"RMB", "GPS "},
    {"RMC", "GPS "},     {"ZDA", "GPS "},     {"ZTG", "GPS "},     {"MWD", "WIND "},
    {"MWV", "WIND "},    {"DBT", "DEPTH "},   {"DPT", "DEPTH "},   {"RSD", "RADAR "},
    {"TLB", "RADAR "},   {"TLL", "RADAR "},   {"TTM", "RADAR "},   {"HDG", "COMPASS "},
    {"HDT", "COMPASS "}, {"HDM", "COMPASS "}, {"VDR", "LOG "},     {"VHW", "LOG "},
    {"VLW", "LOG "},     {"DSE", "VHF/DSC "}, {"DSC", "VHF/DSC "},
};

constexpr NamedCode kMakers[] = {
    {"KVO", "Kestrane"},
    {"GRM", "Garmin"},
    {"MGN", "Magellan"},
    {"AHA", "AutoHelm"},
    {"BGT", "Brooks&Gatehouse"},
    {"OVN", "Orvane"},
    {"CMV", "CourseMaster"},
    {"DMI", "DataMarine"},
    {"EDO", "EDO Corp"},
    {"EKC", "Eastman Kodak"},
    {"ESA", "European Space Agency"},
    {"FEC", "Furuno"},
    {"FUJ", "Fujitsu"},
    {"FUR", "Furuno"},
    {"GNV", "GeoNav"},
    {"HIL", "Philips"},
    {"HPK", "Hewlett-Packard"},
    {"HTI", "Heart"},
    {"HWM", "Honeywell"},
    {"IBM", "I.B.M."},
    {"ICO", "ICOM"},
    {"IFD", "Int. Fishing Devices"},
    {"JRC", "Japan Radio Co"},
    {"JTC", "J-Tech Assoc"},
    {"KME", "Kyushu Matsushita Electric"},
    {"KOD", "Koden Electronics Co"},
    {"KYI", "Kyocera International "},  // shown with two blanks after it
    {"LWR", "Lowrance Electronics Corp"},
    {"MCI", "Matsushita Communications"},
    {"MCL", "MicroLogic Inc"},
    {"MDS", "Marine Data Systems"},
    {"MEG", "Maritec Engineering"},
    {"MEW", "Matsushita Electric Works"},
    {"MLP", "Marlin Products"},
    {"MOT", "Motorola"},
    {"MSB", "Mitsubishi Electric Co"},
    {"MSF", "Microsoft Corp"},
    {"MTK", "Martech Inc"},
    {"MVX", "Magnavox"},
    {"NAT", "Nautech Ltd"},
    {"NSM", "Northstar Marine"},
    {"NTI", "Northstar Tech"},
    {"NVC", "Navico"},
    {"NVO", "Navionics"},
    {"OLY", "Navstar Ltd"},
    {"RAY", "Raymarine"},
    {"RDC", "USCG R&D Center"},
    {"RDI", "RADAR Devices"},
    {"RGC", "RCA Global Communications"},
    {"RWI", "Rockwell International"},
    {"SFN", "Seafarer Navigation Intl"},
    {"SHI", "Not Documented"},
    {"SIM", "Simrad Inc"},
    {"SNY", "Sony Corp"},
    {"SON", "Sonardyne Intl Ltd"},
    {"SRF", "SiRF Technology Inc"},
    {"SRS", "Scientific Radio Systems Inc"},
    {"SSC", "Swedish Space Corp"},
    {"STM", "Si-tex Marine Electronics"},
    {"STO", "Stowe Marine Electronics"},
    {"THR", "Thrane & Thrane"},
    {"TTK", "Talon Technolgies Corp"},
    {"TXI", "Texas Instruments Inc"},
    {"UNI", "Uniden Corp"},
    {"WST", "West Electronics Ltd"},
    {"YAS", "Yaesu"},
    {"NML", "NASA Marine Ltd"},
    {"STT", "Manufacturer Not Identified"},
};

std::string Find(const NamedCode* begin, const NamedCode* end, std::string_view code) {
    const auto it = std::find_if(begin, end, [&](const NamedCode& c) { return c.code == code; });
    return it == end ? std::string() : std::string(it->name);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool Contains(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

// Three characters from `at`, fewer at the end of the text.
std::string Formatter(const std::string& text, size_t at) {
    return at < text.size() ? text.substr(at, 3) : std::string();
}

}  // namespace

std::string ClassifyNmeaSentences(const std::string& formatter) {
    return Find(std::begin(kClasses), std::end(kClasses), formatter);
}

std::string LookupNmeaManufacturer(const std::string& code) {
    const std::string name = Find(std::begin(kMakers), std::end(kMakers), code);
    return name.empty() ? name : " " + name + " ";
}

std::string ExtractSentenceLine(const std::string& text, char start) {
    const size_t from = text.find(start);
    if (from == std::string::npos) return text;
    const size_t cr = text.find('\r', from);
    return text.substr(from, cr == std::string::npos ? std::string::npos : cr - from);
}

Identification IdentifyReceivedData(const std::string& received) {
    Identification id;
    std::string d = received;
    // The echo of the prompts and a modem's error replies are not data.
    ReplaceAll(d, "ATi4", " ");
    ReplaceAll(d, "ATi", " ");
    ReplaceAll(d, "ERROR", " ");

    if (const size_t p = d.find("$P"); p != std::string::npos) {
        id.maker = LookupNmeaManufacturer(Formatter(d, p + 2));
        if (!id.maker.empty()) {
            id.result = kIdentifiedNmea;
            id.sample = ExtractSentenceLine(d, '$');
        }
    }

    const size_t first = d.find_first_of("$!");
    if (first != std::string::npos) {
        id.text = ClassifyNmeaSentences(Formatter(d, first + 3));
        if (!id.text.empty()) {
            id.result = kIdentifiedNmea;
            id.sample = ExtractSentenceLine(d, '$');
        }
        for (size_t at = d.find('$', first + 1); at != std::string::npos;
             at = d.find('$', at + 1)) {
            const std::string cls = ClassifyNmeaSentences(Formatter(d, at + 3));
            if (!cls.empty() && !Contains(id.text, cls.c_str())) {
                id.text += cls;
                id.result = kIdentifiedNmea;
            }
        }
    }

    const std::string u = Upper(d);
    bool phone = false;
    for (const char* sign : {"SCSPTC", "PTC-"}) {
        if (!Contains(u, sign)) continue;
        id.text += "PACTOR SCS ";
        id.result = kIdentifiedPactor;
    }
    if (Contains(d, "cmd:")) {
        id.text += "(Probably) PACTOR ";
        id.result = kIdentifiedPactor;
    }
    const std::pair<const char*, const char*> modems[] = {
        {"IRIDIUM", "IRIDIUM "}, {"FAX", "FAX "}, {"MODEM", "MODEM "}};
    for (const auto& [sign, text] : modems) {
        if (!Contains(u, sign)) continue;
        id.text += text;
        id.result = kIdentifiedModem;
    }
    if (Contains(u, "PHONE")) {
        id.text += "PHONE ";
        id.result = kIdentifiedModem;
        phone = true;
    }
    if (!phone && id.result == kIdentifiedNmea) id.text = " " + id.text;

    d.erase(std::remove_if(d.begin(), d.end(), [](char c) { return c == '\r' || c == '\n'; }),
            d.end());
    if (id.sample.empty()) id.sample = d.substr(0, 40);
    return id;
}

}  // namespace linkscout
