// The store's system answers, its INF files and its device nodes.
#include "platform/driverstore/folder_store.h"

#include <unistd.h>

#include <filesystem>

#include "platform/driverstore/text_case.h"

namespace kvo::driverstore {

namespace fs = std::filesystem;

FolderDriverStore::FolderDriverStore(std::string root) : m_Root(std::move(root)) {
    EnsureLayout();
}

bool FolderDriverStore::EnsureLayout() {
    std::error_code ec;
    fs::create_directories(InfFolder(), ec);
    fs::create_directories(DriversFolder(), ec);
    if (!fs::is_directory(InfFolder(), ec) || !fs::is_directory(DriversFolder(), ec)) return false;
    if (!fs::exists(DeviceTablePath(), ec)) WriteDeviceTable(DeviceTablePath(), {});
    return true;
}

bool FolderDriverStore::PendingInstalls() {
    const std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    return table && table->pending_installs;
}

bool FolderDriverStore::UserIsAdministrator() {
    return EnsureLayout() && ::access(m_Root.c_str(), W_OK) == 0 &&
           ::access(InfFolder().c_str(), W_OK) == 0;
}

std::optional<std::string> FolderDriverStore::WindowsFolder() {
    if (!EnsureLayout()) return std::nullopt;
    return m_Root;
}

InfHandle FolderDriverStore::OpenInf(const std::string& path) {
    std::optional<InfFile> inf = InfFile::Read(ResolveCase(path));
    if (!inf || !inf->IsWindows4Style()) return kNoInf;
    const InfHandle handle = next_handle_++;
    m_Open[handle] = std::make_unique<InfFile>(std::move(*inf));
    return handle;
}

void FolderDriverStore::CloseInf(InfHandle inf) {
    m_Open.erase(inf);
}

const std::vector<InfLine>* FolderDriverStore::Lines(InfHandle inf,
                                                     std::string_view section) const {
    auto it = m_Open.find(inf);
    return it == m_Open.end() ? nullptr : it->second->Section(section);
}

bool FolderDriverStore::FindFirstLine(InfHandle inf, std::string_view section, std::string_view key,
                                      InfContext& line) {
    const std::vector<InfLine>* lines = Lines(inf, section);
    if (!lines) return false;
    for (size_t i = 0; i < lines->size(); ++i) {
        const InfLine& l = (*lines)[i];
        if (key.empty() || (l.key && EqualsNoCase(*l.key, key))) {
            line = {inf, std::string(section), i};
            return true;
        }
    }
    return false;
}

bool FolderDriverStore::FindNextLine(const InfContext& from, InfContext& next) {
    const std::vector<InfLine>* lines = Lines(from.inf, from.section);
    if (!lines || from.line + 1 >= lines->size()) return false;
    next = {from.inf, from.section, from.line + 1};
    return true;
}

bool FolderDriverStore::GetStringField(const InfContext& line, int field, std::string& text) {
    const std::vector<InfLine>* lines = Lines(line.inf, line.section);
    if (!lines || line.line >= lines->size()) return false;
    std::optional<std::string> value = InfFile::Field((*lines)[line.line], field);
    if (!value) return false;
    text = std::move(*value);
    return true;
}

std::optional<std::vector<std::string>> FolderDriverStore::ListUsbDevices(bool presentOnly) {
    const std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    if (!table) return std::nullopt;
    std::vector<std::string> ids;
    for (const DeviceNode& d : table->devices)
        if (EqualsNoCase(d.instance_id.substr(0, 4), "USB\\") && (d.present || !presentOnly))
            ids.push_back(d.instance_id);
    return ids;
}

std::optional<std::vector<std::string>> FolderDriverStore::ReadHardwareIds(
    const std::string& device) {
    std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    DeviceNode* node = table ? table->Find(device) : nullptr;
    if (!node) return std::nullopt;
    return node->hardware_ids;
}

std::optional<uint32_t> FolderDriverStore::ReadConfigFlags(const std::string& device) {
    std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    DeviceNode* node = table ? table->Find(device) : nullptr;
    if (!node) return std::nullopt;
    return node->config_flags;
}

bool FolderDriverStore::WriteConfigFlags(const std::string& device, uint32_t flags) {
    std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    DeviceNode* node = table ? table->Find(device) : nullptr;
    if (!node) return false;
    node->config_flags = flags;
    return WriteDeviceTable(DeviceTablePath(), *table);
}

NodeStatus FolderDriverStore::QueryNodeStatus(const std::string& device) {
    std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    DeviceNode* node = table ? table->Find(device) : nullptr;
    if (!node || !node->present) return {kNodeNotPresent, 0, 0};
    return {0, node->status, 0};
}

StoreError FolderDriverStore::RemoveDevice(const std::string& device) {
    std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    DeviceNode* node = table ? table->Find(device) : nullptr;
    if (!node) return StoreError::kNoSuchDevinst;
    table->devices.erase(table->devices.begin() + (node - table->devices.data()));
    return WriteDeviceTable(DeviceTablePath(), *table) ? StoreError::kNone
                                                       : StoreError::kAccessDenied;
}

}  // namespace kvo::driverstore
