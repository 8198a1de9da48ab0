#include "platform/usbhost/driver_loader.h"

#include <dlfcn.h>

#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/wide_text.h"

namespace kvo::usbhost {

DriverLoader::~DriverLoader() {
    for (auto& [name, build] : builds_) {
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
        lastError_ = why != nullptr ? why : "cannot load " + file.string();
        return false;
    }
    build.entry = reinterpret_cast<PDRIVER_INITIALIZE>(dlsym(build.library, "DriverEntry"));
    if (build.entry == nullptr) {
        lastError_ = file.string() + " has no DriverEntry";
        return false;
    }
    return true;
}

PDRIVER_OBJECT DriverLoader::Load(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Build& build = builds_[name];
    if (build.driver != nullptr) return build.driver;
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
    NTSTATUS status = build.entry(driver, &registryPath);
    if (!NT_SUCCESS(status)) {
        lastError_ = "DriverEntry of " + name + " failed";
        delete block;
        return nullptr;
    }
    ++build.loads;
    build.driver = driver;
    return driver;
}

void DriverLoader::AddBuiltIn(const std::string& name, PDRIVER_INITIALIZE entry) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    builds_[name].entry = entry;
}

void DriverLoader::Unload(Build& build) {
    PDRIVER_OBJECT driver = build.driver;
    build.driver = nullptr;
    ++build.unloads;
    if (driver->DriverUnload != nullptr) driver->DriverUnload(driver);
    // DRIVER_OBJECT is the block's first member.
    delete reinterpret_cast<DriverBlock*>(driver);
}

std::vector<PDRIVER_OBJECT> DriverLoader::Loaded() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    std::vector<PDRIVER_OBJECT> loaded;
    for (auto& [name, build] : builds_) {
        if (build.driver != nullptr) loaded.push_back(build.driver);
    }
    return loaded;
}

bool DriverLoader::UnloadIfNoDevices(PDRIVER_OBJECT driver) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (KernelHost::Current().io().DevicesOf(driver) != 0) return false;
    for (auto& [name, build] : builds_) {
        if (build.driver == driver) Unload(build);
    }
    return true;
}

PDRIVER_OBJECT DriverLoader::Find(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = builds_.find(name);
    return it == builds_.end() ? nullptr : it->second.driver;
}

void* DriverLoader::Symbol(const std::string& name, const char* symbol) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Build& build = builds_[name];
    if (!Map(name, build) || build.library == nullptr) return nullptr;
    return dlsym(build.library, symbol);
}

int DriverLoader::Loads(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return builds_[name].loads;
}

int DriverLoader::Unloads(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return builds_[name].unloads;
}

std::string DriverLoader::LastError() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return lastError_;
}

}  // namespace kvo::usbhost
