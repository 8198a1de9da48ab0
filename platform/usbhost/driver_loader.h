#pragma once
// Loads a driver build by name ("<name>.so" in the host's driver folder),
// gives it a driver object and calls its DriverEntry; unloads it when its
// last device is gone. The library stays mapped until the host ends, so no
// completion still returning into it can find its code gone.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

class DriverLoader {
  public:
    ~DriverLoader();

    // Null when the file or its DriverEntry is missing, or DriverEntry failed.
    PDRIVER_OBJECT Load(const std::string& name);
    // A driver linked into the program, for tests that look inside it.
    void AddBuiltIn(const std::string& name, PDRIVER_INITIALIZE entry);
    // Drivers loaded now.
    std::vector<PDRIVER_OBJECT> Loaded();
    // Unloads a driver that has no device objects left; false when it still has some.
    bool UnloadIfNoDevices(PDRIVER_OBJECT driver);
    PDRIVER_OBJECT Find(const std::string& name);
    // A symbol the build exports beside DriverEntry; null when none.
    void* Symbol(const std::string& name, const char* symbol);
    int Loads(const std::string& name);
    int Unloads(const std::string& name);
    // What failed in the last Load, for a test's message.
    std::string LastError();

  private:
    struct Build {
        void* library = nullptr;
        PDRIVER_INITIALIZE entry = nullptr;
        PDRIVER_OBJECT driver = nullptr;
        int loads = 0;
        int unloads = 0;
    };
    struct DriverBlock {
        DRIVER_OBJECT object;
        DRIVER_EXTENSION extension;
        std::u16string name;
    };
    bool Map(const std::string& name, Build& build);
    void Unload(Build& build);

    std::recursive_mutex lock_;
    std::map<std::string, Build> builds_;
    std::string lastError_;
};

}  // namespace kvo::usbhost
