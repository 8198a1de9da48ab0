#include "platform/driverstore/device_table.h"

#include <cstdio>
#include <cstdlib>

#include "platform/driverstore/file_bytes.h"
#include "platform/driverstore/inf_file.h"
#include "platform/driverstore/inf_text.h"
#include "platform/driverstore/text_case.h"

namespace kvo::driverstore {

namespace {

constexpr const char* kManagerSection = "Device Manager";

uint32_t Number(const std::optional<std::string>& text) {
    if (!text) return 0;
    return static_cast<uint32_t>(std::strtoul(text->c_str(), nullptr, 0));
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// All fields of the line with `key`, joined by commas again.
std::string Joined(const std::vector<InfLine>& lines, std::string_view key) {
    for (const InfLine& line : lines) {
        if (!line.key || !EqualsNoCase(*line.key, key)) continue;
        std::string out;
        for (size_t i = 0; i < line.fields.size(); ++i) out += (i ? "," : "") + line.fields[i];
        return out;
    }
    return "";
}

}  // namespace

DeviceNode* DeviceTable::Find(std::string_view instance_id) {
    for (DeviceNode& d : devices)
        if (EqualsNoCase(d.instance_id, instance_id)) return &d;
    return nullptr;
}

DeviceTable ParseDeviceTable(std::string_view text) {
    const InfFile inf = InfFile::Parse(text);
    DeviceTable table;
    table.pending_installs = Number(inf.Value(kManagerSection, "PendingInstalls")) != 0;
    for (const std::string& name : inf.SectionNames()) {
        if (name.find('\\') == std::string::npos) continue;
        const std::vector<InfLine>& lines = *inf.Section(name);
        DeviceNode node;
        node.instance_id = name;
        for (const InfLine& line : lines)
            if (line.key && EqualsNoCase(*line.key, "HardwareIDs"))
                for (const std::string& id : line.fields)
                    if (!id.empty()) node.hardware_ids.push_back(id);
        node.present = Number(inf.Value(name, "Present")) != 0;
        node.config_flags = Number(inf.Value(name, "ConfigFlags"));
        node.status = Number(inf.Value(name, "Status"));
        node.inf = inf.Value(name, "Inf").value_or("");
        node.driver_ver = Joined(lines, "DriverVer");
        table.devices.push_back(std::move(node));
    }
    return table;
}

std::optional<DeviceTable> ReadDeviceTable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return ec ? std::nullopt : std::optional(DeviceTable{});
    const std::optional<std::string> bytes = ReadFileBytes(file);
    const std::optional<std::string> text = bytes ? DecodeInfText(*bytes) : std::nullopt;
    if (!text) return std::nullopt;
    return ParseDeviceTable(*text);
}

std::string DeviceTableText(const DeviceTable& table) {
    std::string out =
        "; The USB devices the driver installer sees. One section per device node,\n"
        "; named by its instance ID: HardwareIDs (comma separated), Present (1 while\n"
        "; plugged in), ConfigFlags and Status, and the store's Inf its driver came\n"
        "; from with that driver's DriverVer.\n"
        "[Device Manager]\n";
    out += std::string("PendingInstalls=") + (table.pending_installs ? "1" : "0") + "\n";
    for (const DeviceNode& d : table.devices) {
        out += "\n[" + d.instance_id + "]\nHardwareIDs=";
        for (size_t i = 0; i < d.hardware_ids.size(); ++i)
            out += (i ? "," : "") + QuoteInfField(d.hardware_ids[i]);
        out += std::string("\nPresent=") + (d.present ? "1" : "0");
        out += "\nConfigFlags=" + Hex(d.config_flags);
        out += "\nStatus=" + Hex(d.status);
        out += "\nInf=" + (d.inf.empty() ? std::string() : QuoteInfField(d.inf));
        out += "\nDriverVer=" + d.driver_ver + "\n";
    }
    return out;
}

bool WriteDeviceTable(const std::filesystem::path& file, const DeviceTable& table) {
    std::filesystem::path temp = file;
    temp += ".new";
    std::error_code ec;
    // A leftover of a cut write, or a link planted in its place: it goes.
    std::filesystem::remove(temp, ec);
    if (!WriteNewFileBytes(temp, DeviceTableText(table))) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

}  // namespace kvo::driverstore
