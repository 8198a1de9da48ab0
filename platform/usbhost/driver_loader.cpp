#include "platform/usbhost/driver_loader.h"

#include <dlfcn.h>

#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/wide_text.h"
#include "platform/usbhost/work_queue.h"

namespace kvo::usbhost {

DriverLoader::~DriverLoader() {
    for (auto& [name, build] : m_Builds) {
        if (build.driver != nullptr) Unload(build);
        if (build.library != nullptr) dlclose(build.library);
    }
}

bool DriverLoader::Map(const std::string& name, Build& build) {
    if (build.entry != nullptr) return true;
    std::filesystem::path file = KernelHost::Current().Config().driverDir / (name + ".so");
    build.library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (build.library == nullptr) {
        const char* why = dlerror();
        m_LastError = why != nullptr ? why : "cannot load " + file.string();
        return false;
    }
    build.entry = reinterpret_cast<PDRIVER_INITIALIZE>(dlsym(build.library, "DriverEntry"));
    if (build.entry == nullptr) {
        m_LastError = file.string() + " has no DriverEntry";
        return false;
    }
    return true;
}

PDRIVER_OBJECT DriverLoader::Load(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Build& build = m_Builds[name];
    if (build.driver != nullptr) {
        ++build.holds;
        return build.driver;
    }
    if (!Map(name, build)) return nullptr;
    auto* block = new DriverBlock{};
    block->name = Wide("\\Driver\\" + name);
    PDRIVER_OBJECT driver = &block->object;
    driver->DriverExtension = &block->extension;
    block->extension.DriverObject = driver;
    RtlInitUnicodeString(&driver->DriverName, block->name.c_str());
    for (auto& major : driver->MajorFunction) major = InvalidRequestHandler();
    std::u16string path = Wide("\\Registry\\Machine\\System\\CurrentControlSet\\Services\\" + name);
    UNICODE_STRING registryPath;
    RtlInitUnicodeString(&registryPath, path.c_str());
    // Loaded and held from here: DriverEntry may make devices of its own.
    build.driver = driver;
    build.holds = 1;
    NTSTATUS status = build.entry(driver, &registryPath);
    if (!NT_SUCCESS(status)) {
        m_LastError = "DriverEntry of " + name + " failed";
        build.driver = nullptr;
        build.holds = 0;
        delete block;
        return nullptr;
    }
    ++build.loads;
    return driver;
}

void DriverLoader::AddBuiltIn(const std::string& name, PDRIVER_INITIALIZE entry) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Builds[name].entry = entry;
}

void DriverLoader::Unload(Build& build) {
    PDRIVER_OBJECT driver = build.driver;
    build.driver = nullptr;
    ++build.unloads;
    if (driver->DriverUnload != nullptr) driver->DriverUnload(driver);
    // DRIVER_OBJECT is the block's first member.
    delete reinterpret_cast<DriverBlock*>(driver);
}

DriverLoader::Build* DriverLoader::BuildOf(PDRIVER_OBJECT driver) {
    if (driver == nullptr) return nullptr;
    for (auto& [name, build] : m_Builds) {
        if (build.driver == driver) return &build;
    }
    return nullptr;
}

bool DriverLoader::Hold(PDRIVER_OBJECT driver) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Build* build = BuildOf(driver);
    if (build == nullptr) return false;
    ++build->holds;
    return true;
}

void DriverLoader::Release(PDRIVER_OBJECT driver) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Build* build = BuildOf(driver);
    if (build == nullptr || build->holds == 0) {
        KernelHost::Current().Violation("a driver was released more often than it was held");
        return;
    }
    // The holder may be the driver's own code still running: unload later.
    if (--build->holds == 0) UnloadUnusedLater();
}

void DriverLoader::UnloadUnusedLater() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (!m_Unloading) return;
    KernelHost::Current().work().Post([this] { UnloadUnused(); });
}

void DriverLoader::StopUnloading() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Unloading = false;
}

void DriverLoader::UnloadUnused() {
    // Holds, device creation's among them, take this lock too: nothing can
    // start to use a driver between the check and its unload.
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (auto& [name, build] : m_Builds) {
        if (build.driver != nullptr && build.holds == 0 &&
            KernelHost::Current().io().DevicesOf(build.driver) == 0) {
            Unload(build);
        }
    }
}

PDRIVER_OBJECT DriverLoader::Find(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Builds.find(name);
    return it == m_Builds.end() ? nullptr : it->second.driver;
}

void* DriverLoader::Symbol(const std::string& name, const char* symbol) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Build& build = m_Builds[name];
    if (!Map(name, build) || build.library == nullptr) return nullptr;
    return dlsym(build.library, symbol);
}

int DriverLoader::Loads(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Builds[name].loads;
}

int DriverLoader::Unloads(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Builds[name].unloads;
}

std::string DriverLoader::LastError() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_LastError;
}

}  // namespace kvo::usbhost
