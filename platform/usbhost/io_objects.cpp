// Device objects, names, symbolic links and device interfaces.

#include <algorithm>
#include <cstdio>

#include "platform/usbhost/driver_loader.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/power_manager.h"
#include "platform/usbhost/wide_text.h"

namespace kvo::usbhost {

namespace {

// Keeps device objects, names, symbolic links and device interfaces in tables guarded by one
// recursive lock; the exported Io routines at the end reach them through the current KernelHost.
// Names and links are looked up under case-folded keys, and a path is resolved by hopping from
// link to link until a device name is hit. A device's memory can outlive its deletion: it is freed
// once the device is marked deleted, its ReferenceCount is zero and no attached device holds it,
// whichever of delete, dereference or detach comes last. Hooks for freed devices run after the
// freeing call has left its own locked block.
constexpr ULONG kDeviceTag = PoolTag("Devi");
constexpr ULONG kLinkTag = PoolTag("Link");
constexpr size_t kExtensionAlignment = 16;
// A link chain longer than this is a loop.
constexpr int kMaxLinkHops = 8;

// Rounds the object's size up to a multiple of 16: a size of 100 would give (100 + 15) / 16 * 16 =
// 112. CreateDevice both sizes the block and places the extension with this, so the two agree.
size_t ExtensionOffset() {
    return (sizeof(DEVICE_OBJECT) + kExtensionAlignment - 1) / kExtensionAlignment *
           kExtensionAlignment;
}

bool StartsWith(const std::u16string& text, const std::u16string& prefix) {
    return text.size() >= prefix.size() &&
           NameKey(text.substr(0, prefix.size())) == NameKey(prefix);
}

}  // namespace

// Folds only a to z. Names that differ in the case of a letter outside ASCII stay distinct, and
// the key has the same length as the name.
std::u16string NameKey(const std::u16string& name) {
    std::u16string key = name;
    for (auto& c : key) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return key;
}

std::u16string CanonicalName(const std::u16string& name) {
    for (const std::u16string prefix : {u"\\DosDevices\\", u"\\\\.\\", u"\\\\?\\"}) {
        if (StartsWith(name, prefix)) return u"\\??\\" + name.substr(prefix.size());
    }
    return name;
}

std::u16string GuidText(const GUID& guid) {
    // The text takes 38 characters, 32 hex digits with four dashes and two braces, plus the
    // terminator: 39 of the 40 bytes.
    char text[40];
    std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return Wide(text);
}

// Only links made by CreateLink carry a charge. The current host's pool must still be usable here
// while such links remain.
IoManager::~IoManager() {
    for (auto& [link, record] : m_Links) {
        if (record.charge != nullptr) KernelHost::Current().pool().Free(record.charge);
    }
}

// The device object and its extension share one pool block, so freeing the object frees both. On
// every failure the caller's pointer is left null and nothing is recorded.
NTSTATUS IoManager::CreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize,
                                 const std::u16string& name, DEVICE_TYPE type,
                                 ULONG characteristics, PDEVICE_OBJECT* device,
                                 Pool::Origin origin) {
    *device = nullptr;
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::u16string key = NameKey(name);
    // Devices and links share one namespace, so a new name must be absent from both tables.
    // Unnamed devices skip the check and any number of them can exist.
    if (!name.empty() && (m_Names.count(key) != 0 || m_Links.count(key) != 0)) {
        return STATUS_OBJECT_NAME_COLLISION;
    }
    size_t bytes = ExtensionOffset() + extensionSize;
    auto* block = static_cast<unsigned char*>(
        KernelHost::Current().pool().Allocate(bytes, kDeviceTag, origin));
    if (block == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    // The zero fill also sets ReferenceCount to zero and AttachedDevice to null, which
    // FreeIfUnheldLocked and Top depend on.
    std::fill(block, block + bytes, 0);
    auto* object = reinterpret_cast<PDEVICE_OBJECT>(block);
    object->DriverObject = driver;
    object->Flags = DO_DEVICE_INITIALIZING;
    object->Characteristics = characteristics;
    object->DeviceType = type;
    // A device on its own needs one stack location; Attach raises this when the device is put on
    // top of another.
    object->StackSize = 1;
    object->DeviceExtension = extensionSize != 0 ? block + ExtensionOffset() : nullptr;
    object->NextDevice = driver->DeviceObject;
    driver->DeviceObject = object;
    m_Devices[object] = DeviceRecord{name, {}, nullptr, false, 0};
    if (!name.empty()) m_Names[key] = object;
    *device = object;
    return STATUS_SUCCESS;
}

// Takes the device out of the name table, the interfaces and its driver's list at once, but its
// record and memory stay while something holds it. Deleting an unknown or already deleted device
// is a bugcheck.
void IoManager::DeleteDevice(PDEVICE_OBJECT device) {
    // Filled under the lock and reported after the block below ends, so the hooks do not run
    // inside it.
    std::vector<PDRIVER_OBJECT> freed;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // The pointer is looked up before it is dereferenced, because a device that was already
        // freed has no record.
        auto it = m_Devices.find(device);
        if (it == m_Devices.end() || it->second.deleted) {
            KeBugCheckEx(BUGCHECK_INVALID_KERNEL_OBJECT, reinterpret_cast<ULONG_PTR>(device), 3, 0,
                         0);
        }
        DeviceRecord& record = it->second;
        if (record.lower != nullptr) {
            KernelHost::Current().Violation(
                "a device object was deleted while still attached to its lower device");
        }
        if (!record.name.empty()) m_Names.erase(NameKey(record.name));
        // The interfaces of a physical device go with it.
        m_Interfaces.erase(std::remove_if(m_Interfaces.begin(), m_Interfaces.end(),
                                          [&](const InterfaceRecord& r) {
                                              if (r.pdo != device) return false;
                                              // An interface that is not enabled has no link, and
                                              // erasing a missing key does nothing. Links made by
                                              // SetInterfaceState have no pool block to give back.
                                              m_Links.erase(NameKey(r.link));
                                              return true;
                                          }),
                           m_Interfaces.end());
        // The cursor points at the list head or at a NextDevice field, so unlinking the first
        // device needs no special case.
        PDEVICE_OBJECT* cursor = &device->DriverObject->DeviceObject;
        while (*cursor != nullptr && *cursor != device) cursor = &(*cursor)->NextDevice;
        if (*cursor == device) *cursor = device->NextDevice;
        // Must be set before the next call, which leaves devices not marked deleted alone.
        record.deleted = true;
        FreeIfUnheldLocked(device, freed);
    }
    NotifyFreed(freed);
}

// Needs m_Lock held. ReferenceCount counts the references taken with Reference, holds counts
// attached devices, and both must be zero. A deleted device with one of each survives the
// Dereference and is freed by the Detach.
void IoManager::FreeIfUnheldLocked(PDEVICE_OBJECT device, std::vector<PDRIVER_OBJECT>& freed) {
    auto it = m_Devices.find(device);
    if (it == m_Devices.end() || !it->second.deleted) return;
    if (device->ReferenceCount == 0 && it->second.holds == 0) FreeDeviceLocked(device, freed);
}

// A pointer without a record counts as deleted, so a device that was already freed gives true
// without its memory being read.
bool IoManager::IsDeleted(PDEVICE_OBJECT device) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Devices.find(device);
    return it == m_Devices.end() || it->second.deleted;
}

void IoManager::Reference(PDEVICE_OBJECT device) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Writes to the object itself, so the caller must know that its memory still exists.
    InterlockedIncrement(&device->ReferenceCount);
}

// The last drop on a deleted device can free it here, so the caller must not touch the device
// afterwards.
void IoManager::Dereference(PDEVICE_OBJECT device) {
    std::vector<PDRIVER_OBJECT> freed;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        InterlockedDecrement(&device->ReferenceCount);
        FreeIfUnheldLocked(device, freed);
    }
    NotifyFreed(freed);
}

void IoManager::FreeDeviceLocked(PDEVICE_OBJECT device, std::vector<PDRIVER_OBJECT>& freed) {
    // The driver pointer is read while the object still exists; it is all that the hooks receive.
    freed.push_back(device->DriverObject);
    m_Devices.erase(device);
    // The power manager is told while the address still belongs to this device, before the pool
    // can hand it out again.
    KernelHost::Current().power().Forget(device);
    KernelHost::Current().pool().Free(device);
}

// Works on a copy of the hooks, so a hook may add or clear hooks without disturbing the loop. A
// hook cleared after the copy was taken can still run for this batch.
void IoManager::NotifyFreed(const std::vector<PDRIVER_OBJECT>& freed) {
    std::vector<std::function<void(PDRIVER_OBJECT)>> hooks;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        hooks = m_FreedHooks;
    }
    for (PDRIVER_OBJECT driver : freed) {
        for (auto& hook : hooks) hook(driver);
    }
}

void IoManager::OnDeviceFreed(std::function<void(PDRIVER_OBJECT)> hook) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_FreedHooks.push_back(std::move(hook));
}

void IoManager::ClearDeviceFreedHooks() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_FreedHooks.clear();
}

// Counts records and not the driver's own list, because DeleteDevice unlinks a device from that
// list while its memory may still be held.
int IoManager::DevicesOf(PDRIVER_OBJECT driver) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return static_cast<int>(std::count_if(m_Devices.begin(), m_Devices.end(), [&](const auto& d) {
        return d.first->DriverObject == driver;
    }));
}

// The target need not exist yet, since it is only looked up when Resolve follows the link.
NTSTATUS IoManager::CreateLink(const std::u16string& link, const std::u16string& target,
                               Pool::Origin origin) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::u16string key = NameKey(CanonicalName(link));
    if (m_Links.count(key) != 0 || m_Names.count(key) != 0) return STATUS_OBJECT_NAME_COLLISION;
    // The block holds no link data; it only makes the link cost pool memory. It is allocated
    // before the record is added, so a failure leaves no link behind.
    void* charge = KernelHost::Current().pool().Allocate(sizeof(LinkRecord), kLinkTag, origin);
    if (charge == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    m_Links[key] = LinkRecord{CanonicalName(target), charge};
    return STATUS_SUCCESS;
}

NTSTATUS IoManager::DeleteLink(const std::u16string& link) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Links.find(NameKey(CanonicalName(link)));
    if (it == m_Links.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
    // Interface links have a null charge and are simply erased.
    if (it->second.charge != nullptr) KernelHost::Current().pool().Free(it->second.charge);
    m_Links.erase(it);
    return STATUS_SUCCESS;
}

// Puts source on the top of target's stack and returns the former top, which need not be target.
// With a bus device of stack size 1 under a function device of size 2, attaching a filter to the
// bus device gives the filter size 3 and returns the function device.
PDEVICE_OBJECT IoManager::Attach(PDEVICE_OBJECT source, PDEVICE_OBJECT target) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // IsDeleted and Top lock m_Lock again, which works only because the mutex is recursive.
    if (IsDeleted(target)) return nullptr;
    PDEVICE_OBJECT top = Top(target);
    top->AttachedDevice = source;
    source->StackSize = static_cast<CCHAR>(top->StackSize + 1);
    m_Devices[source].lower = top;
    // The hold goes to the device directly below, and keeps its memory until Detach.
    ++m_Devices[top].holds;
    return top;
}

// Takes the lower device, the one Attach returned, not the device being removed. It undoes both
// directions of the attachment and drops the hold, which may free the lower device if it was
// already deleted.
void IoManager::Detach(PDEVICE_OBJECT lower) {
    std::vector<PDRIVER_OBJECT> freed;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        PDEVICE_OBJECT upper = lower->AttachedDevice;
        if (upper == nullptr) {
            KernelHost::Current().Violation("detach from a device with nothing attached");
            return;
        }
        lower->AttachedDevice = nullptr;
        // The upper device may have been deleted and freed while still attached, so its record is
        // searched for and not created, and only its pointer value is used.
        auto it = m_Devices.find(upper);
        if (it != m_Devices.end()) it->second.lower = nullptr;
        --m_Devices[lower].holds;
        FreeIfUnheldLocked(lower, freed);
    }
    NotifyFreed(freed);
}

PDEVICE_OBJECT IoManager::Top(PDEVICE_OBJECT device) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    while (device->AttachedDevice != nullptr) device = device->AttachedDevice;
    return device;
}

// Device objects point only upwards through AttachedDevice, so the way down goes through the lower
// field of the records. An unattached or unknown device is its own bottom.
PDEVICE_OBJECT IoManager::Bottom(PDEVICE_OBJECT device) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (;;) {
        auto it = m_Devices.find(device);
        if (it == m_Devices.end() || it->second.lower == nullptr) return device;
        device = it->second.lower;
    }
}

// Must run before RegisterInterface, which refuses a device with an empty instance path.
void IoManager::SetInstancePath(PDEVICE_OBJECT pdo, const std::u16string& path) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Devices[pdo].instancePath = path;
}

NTSTATUS IoManager::RegisterInterface(PDEVICE_OBJECT pdo, const GUID& guid,
                                      PUNICODE_STRING linkName) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Devices.find(pdo);
    if (it == m_Devices.end() || it->second.instancePath.empty()) {
        return STATUS_INVALID_DEVICE_REQUEST;
    }
    std::u16string link = u"\\??\\" + it->second.instancePath + u"#" + GuidText(guid);
    auto known = std::find_if(m_Interfaces.begin(), m_Interfaces.end(), [&](const auto& r) {
        return r.pdo == pdo && RtlEqualMemory(&r.guid, &guid, sizeof guid);
    });
    // The caller's copy is made first, so a failed allocation leaves no new interface registered.
    // A new interface starts disabled and has no link yet.
    if (!CountedFromPool(link, linkName)) return STATUS_INSUFFICIENT_RESOURCES;
    // Registering again hands out the same name.
    if (known == m_Interfaces.end())
        m_Interfaces.push_back(InterfaceRecord{pdo, guid, link, false});
    return STATUS_SUCCESS;
}

NTSTATUS IoManager::SetInterfaceState(const std::u16string& link, bool enable) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::u16string key = NameKey(CanonicalName(link));
    auto it = std::find_if(m_Interfaces.begin(), m_Interfaces.end(),
                           [&](const auto& r) { return NameKey(r.link) == key; });
    if (it == m_Interfaces.end()) return STATUS_OBJECT_NAME_NOT_FOUND;
    // Enabling twice succeeds, but disabling an interface that is already disabled reports that
    // its name was not found.
    if (it->enabled == enable) return enable ? STATUS_SUCCESS : STATUS_OBJECT_NAME_NOT_FOUND;
    // Resolve goes from this link to the physical device's name and then to the device, so that
    // device must have been created with a name.
    if (enable) {
        // The interface's link points at the physical device; the kernel
        // charges it to itself, not to the driver.
        m_Links[key] = LinkRecord{m_Devices[it->pdo].name, nullptr};
    } else {
        m_Links.erase(key);
    }
    it->enabled = enable;
    return STATUS_SUCCESS;
}

std::vector<std::u16string> IoManager::EnabledInterfaces(const GUID& guid) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::vector<std::u16string> paths;
    for (const auto& r : m_Interfaces) {
        if (r.enabled && RtlEqualMemory(&r.guid, &guid, sizeof guid)) {
            paths.push_back(u"\\\\?\\" + r.link.substr(4));
        }
    }
    return paths;
}

std::vector<std::u16string> IoManager::RegisteredInterfaces(PDEVICE_OBJECT pdo) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::vector<std::u16string> links;
    for (const auto& r : m_Interfaces) {
        if (r.pdo == pdo) links.push_back(r.link);
    }
    return links;
}

PDEVICE_OBJECT IoManager::Resolve(const std::u16string& path) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::u16string key = NameKey(CanonicalName(path));
    // Each hop tries the device names first and then the links. A device behind seven links is
    // found on the eighth pass; behind eight links the loop ends first and the result is null.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        auto device = m_Names.find(key);
        if (device != m_Names.end()) return device->second;
        auto link = m_Links.find(key);
        if (link == m_Links.end()) return nullptr;
        key = NameKey(link->second.target);
    }
    return nullptr;
}

bool IoManager::NameExists(const std::u16string& name) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // The name is not made canonical here, matching CreateDevice, which stores device names as
    // given.
    return m_Names.count(NameKey(name)) != 0;
}

bool IoManager::LinkExists(const std::u16string& link) const {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Links.count(NameKey(CanonicalName(link))) != 0;
}

}  // namespace kvo::usbhost

using kvo::usbhost::FromCounted;
using kvo::usbhost::KernelHost;
using kvo::usbhost::Pool;

extern "C" {

NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, PUNICODE_STRING name,
                        DEVICE_TYPE type, ULONG characteristics, BOOLEAN, PDEVICE_OBJECT* device) {
    KernelHost& host = KernelHost::Current();
    // The driver stays loaded while a device is made for it: the system
    // worker's unload checks for devices and holds under one lock.
    if (!host.drivers().Hold(driver)) {
        *device = nullptr;
        host.Violation("a device was made for a driver that is not loaded");
        return STATUS_INVALID_PARAMETER;
    }
    NTSTATUS status =
        host.io().CreateDevice(driver, extensionSize, FromCounted(name), type, characteristics,
                               device, Pool::Origin::KernelForDriver);
    // A device that was created is on record by now and DevicesOf counts it, so the hold can go.
    // It is dropped after a failed creation too.
    host.drivers().Release(driver);
    return status;
}

void IoDeleteDevice(PDEVICE_OBJECT device) {
    KernelHost::Current().io().DeleteDevice(device);
}

NTSTATUS IoCreateSymbolicLink(PUNICODE_STRING link, PUNICODE_STRING target) {
    return KernelHost::Current().io().CreateLink(FromCounted(link), FromCounted(target),
                                                 Pool::Origin::KernelForDriver);
}

NTSTATUS IoDeleteSymbolicLink(PUNICODE_STRING link) {
    return KernelHost::Current().io().DeleteLink(FromCounted(link));
}

PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT source, PDEVICE_OBJECT target) {
    return KernelHost::Current().io().Attach(source, target);
}

void IoDetachDevice(PDEVICE_OBJECT lower) {
    KernelHost::Current().io().Detach(lower);
}

// Takes no reference, so the result is valid only while something else keeps that device.
PDEVICE_OBJECT IoGetAttachedDevice(PDEVICE_OBJECT device) {
    return KernelHost::Current().io().Top(device);
}

NTSTATUS IoRegisterDeviceInterface(PDEVICE_OBJECT pdo, const GUID* interfaceClass,
                                   PUNICODE_STRING referenceString, PUNICODE_STRING linkName) {
    // A reference string is reported and then dropped: the interface is still registered, under a
    // name without it.
    if (referenceString != nullptr && referenceString->Length != 0) {
        KernelHost::Current().Violation("interface reference strings are not kept by this host");
    }
    return KernelHost::Current().io().RegisterInterface(pdo, *interfaceClass, linkName);
}

NTSTATUS IoSetDeviceInterfaceState(PUNICODE_STRING linkName, BOOLEAN enable) {
    return KernelHost::Current().io().SetInterfaceState(FromCounted(linkName), enable != 0);
}

}  // extern "C"
