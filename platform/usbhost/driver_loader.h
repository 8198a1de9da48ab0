#pragma once
// Loads a driver build by name ("<name>.so" in the host's driver folder),
// gives it a driver object and calls its DriverEntry. A loaded driver is
// held by whoever uses it (each plug-and-play stack, a test, a device being
// made for it); the system worker unloads it once nobody holds it and its
// last device object is gone. The library stays mapped until the host ends,
// so no completion still returning into it can find its code gone.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

class DriverLoader {
  public:
    ~DriverLoader();

    // The driver, loaded when it is not yet, with a hold for the caller to
    // release. Null when the file or its DriverEntry is missing, or DriverEntry failed.
    PDRIVER_OBJECT Load(const std::string& name);
    // A driver linked into the program, for tests that look inside it.
    void AddBuiltIn(const std::string& name, PDRIVER_INITIALIZE entry);
    // Another hold on a loaded driver; false when `driver` is not one (the
    // pointer is only compared, never followed).
    bool Hold(PDRIVER_OBJECT driver);
    // Drops a hold; the driver unloads later if it was the last and no device is left.
    void Release(PDRIVER_OBJECT driver);
    // Asks the system worker to unload every driver nobody holds that has no
    // device objects left; called when a hold or a device object goes.
    void UnloadUnusedLater();
    // From now on only the host's end unloads: nothing more is queued.
    void StopUnloading();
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
        int holds = 0;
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
    Build* BuildOf(PDRIVER_OBJECT driver);
    void UnloadUnused();

    std::recursive_mutex m_Lock;
    std::map<std::string, Build> m_Builds;
    std::string m_LastError;
    bool m_Unloading = true;
};

}  // namespace kvo::usbhost
