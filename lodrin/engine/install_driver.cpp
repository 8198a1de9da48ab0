// Install and uninstall from an INF, line by line of its models section.
#include <iterator>

#include "lodrin/engine/device_walk.h"
#include "lodrin/engine/engine_trace.h"
#include "lodrin/engine/inf_models.h"
#include "lodrin/engine/install_engine.h"
#include "platform/driverstore/text_case.h"

namespace lodrin {

using kvo::driverstore::AsciiLower;
using kvo::driverstore::AsciiUpper;
using kvo::driverstore::StoreError;

namespace {

constexpr InstallResult kGoOn = -1;

// What the driver update's answer means for the install.
struct UpdateOutcome {
    StoreError error;
    InstallResult stop;  // kGoOn: the next steps follow
    const char* trace;
    bool markAbsent;
};
constexpr UpdateOutcome kUpdateOutcomes[] = {
    {StoreError::kNone, kGoOn, "Device is plugged in. New INF file successfully installed.\n",
     false},
    {StoreError::kInvalidFlags, result::kBadInstallFlags, nullptr, false},
    {StoreError::kInWow64, result::kIn64BitSystem, nullptr, false},
    {StoreError::kFileNotFound, result::kBadInfPath, nullptr, false},
    {StoreError::kNoMoreItems, kGoOn,
     "Device is plugged in. New INF file not better than the current one. Reinstall not "
     "needed.\n",
     false},
    {StoreError::kNoSuchDevinst, kGoOn, nullptr, true},
};
// Any other error: the install goes on.
constexpr UpdateOutcome kOtherError = {StoreError::kNone, kGoOn, nullptr, false};

const UpdateOutcome& OutcomeOf(StoreError error) {
    for (const UpdateOutcome& o : kUpdateOutcomes)
        if (o.error == error) return o;
    return kOtherError;
}

// The clean-up of uninstall and of a forced install without the device:
// the INF's store copies and every device node with the ID.
void CleanUp(const std::string& infPath, const std::string& hardwareId) {
    if (const auto windows = kvo::driverstore::Store().WindowsFolder())
        DeleteOemInfFiles(AsciiUpper(FileNameOf(infPath)), hardwareId, *windows);
    RemoveDevices(hardwareId);
}

InstallResult InstallOne(const std::string& infPath, const std::string& hardwareId, int force) {
    auto& store = kvo::driverstore::Store();
    if (force && !IsDevicePresent(hardwareId)) CleanUp(infPath, hardwareId);

    bool reboot = false;
    const UpdateOutcome& outcome = OutcomeOf(store.UpdateDriverForDevices(
        hardwareId, infPath, force ? kvo::driverstore::kInstallFlagForce : 0, reboot));
    if (outcome.trace) Trace("%s", outcome.trace);
    if (outcome.stop != kGoOn) return outcome.stop;

    std::string oemName;
    if (store.CopyOemInf(infPath, oemName) != StoreError::kNone) return result::kOemCopyFailed;
    if (outcome.markAbsent) return MarkAbsentDevicesForReinstall(hardwareId);
    return result::kSuccess;
}

// Runs `each` on the lower-case hardware ID of every models line; the first
// failure ends the walk.
template <typename Each>
InstallResult ForEachHardwareId(const std::string& infPath, Each each) {
    InfModels models(kvo::driverstore::Store(), infPath);
    if (const InstallResult r = models.Start(); r != result::kSuccess) return r;
    do {
        const std::optional<std::string> id = models.HardwareId();
        if (!id) return result::kNoHardwareId;
        Trace("Found INF Hardware ID %s\n", id->c_str());
        if (const InstallResult r = each(AsciiLower(*id)); r != result::kSuccess) return r;
    } while (models.Next());
    return result::kSuccess;
}

}  // namespace

InstallResult InstallDriver(const std::string& infPath, int force) {
    return ForEachHardwareId(infPath,
                             [&](const std::string& id) { return InstallOne(infPath, id, force); });
}

InstallResult UninstallDriver(const std::string& infPath) {
    return ForEachHardwareId(infPath, [&](const std::string& id) {
        CleanUp(infPath, id);
        return result::kSuccess;
    });
}

}  // namespace lodrin
