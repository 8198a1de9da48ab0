#pragma once
// KVO's four port slots as the configurator keeps them, and their twenty
// values in the application key of the shared profile. KVO reads the same
// values at start-up and again when the configurator ends.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "kvo/core/settings/serial_port_settings.h"
#include "platform/profile/profile_store.h"

namespace linkscout {

inline constexpr int kSlots = 4;

// COM number: -1 no port, 0 KVO's automatic search, n >= 1 COMn.
inline constexpr int kNoPort = -1;
inline constexpr int kAutoPort = 0;

struct PortSlots {
    // Indexed by slot number 1 to 4; index 0 is never used.
    // A first start's slots: the configurator's own defaults, beside KVO's.
    std::array<int, kSlots + 1> com = kPortDefaultsOfConfigurator.port;
    std::array<int, kSlots + 1> baud = kPortDefaultsOfConfigurator.baud;
    std::array<int, kSlots + 1> flow = kPortDefaultsOfConfigurator.flow;
    std::array<int, kSlots + 1> alive = kPortDefaultsOfConfigurator.alive;
    std::array<int, kSlots + 1> checksums = kPortDefaultsOfConfigurator.checksums;
};

// "COMM Port", "COMM Port2", ...: slot 1 has no number.
std::string SlotValueName(const char* family, int slot);

// The twenty values, each falling back to its default when missing or not a number.
PortSlots LoadPortSettings(const kvo::profile::ProfileStore& store);

// A slot's COM number and the device it means on this machine.
using DevicePin = std::pair<int, std::string>;

// Re-reads the file first (KVO may have written it meanwhile), changes only
// the twenty values and the port map's entries of `pins` (a number already
// pinned keeps its device), and saves once, atomically. False when the save
// failed (the store's LastError says why).
bool SavePortSettings(kvo::profile::ProfileStore& store, const PortSlots& slots,
                      const std::vector<DevicePin>& pins = {});

// The rate boxes' entries, and the entry a stored rate selects.
inline constexpr std::array<const char*, 6> kRateEntries{"4800",  "9600",  "19200",
                                                         "38400", "57600", "115200"};
int RateEntryIndex(int baud);

// "not assigned", "auto" or "COM<n>".
std::string SlotText(int com);

}  // namespace linkscout
