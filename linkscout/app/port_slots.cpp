#include "linkscout/app/port_slots.h"

#include "linkscout/app/linkscout_strings.h"
#include "platform/serial/serial_devices.h"

namespace linkscout {

namespace {
constexpr char kApp[] = "";
}

std::string SlotValueName(const char* family, int slot) {
    std::string name = std::string("COMM ") + family;
    if (slot > 1) name += std::to_string(slot);
    return name;
}

PortSlots LoadPortSettings(const kvo::profile::ProfileStore& store) {
    PortSlots s;
    const PortSlots d;
    for (int i = 1; i <= kSlots; ++i) {
        s.com[i] = store.GetInt(kApp, SlotValueName("Port", i), d.com[i]);
        s.baud[i] = store.GetInt(kApp, SlotValueName("Baud", i), d.baud[i]);
        s.flow[i] = store.GetInt(kApp, SlotValueName("Flow", i), d.flow[i]);
        s.alive[i] = store.GetInt(kApp, SlotValueName("Alive", i), d.alive[i]);
        s.checksums[i] = store.GetInt(kApp, SlotValueName("Checksums", i), d.checksums[i]);
    }
    return s;
}

bool SavePortSettings(kvo::profile::ProfileStore& store, const PortSlots& s,
                      const std::vector<DevicePin>& pins) {
    if (!store.Reload()) return false;
    // One save for the twenty, told back; the batch then has nothing left to save.
    kvo::profile::ProfileBatch batch(store);
    const std::pair<const char*, const std::array<int, kSlots + 1>*> families[] = {
        {"Port", &s.com},
        {"Baud", &s.baud},
        {"Flow", &s.flow},
        {"Alive", &s.alive},
        {"Checksums", &s.checksums}};
    for (const auto& [family, values] : families)
        for (int i = 1; i <= kSlots; ++i)
            store.WriteInt(kApp, SlotValueName(family, i), (*values)[i]);
    // KVO opens exactly the device the user chose under that number.
    kvo::serial::SerialPortMap map(store, [] { return std::vector<std::string>{}; });
    for (const auto& [com, device] : pins)
        if (com >= 1 && !device.empty()) map.Pin(com, device);
    return store.Save();
}

int RateEntryIndex(int baud) {
    switch (baud / 4800) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        case 12:
            return 4;
        case 24:
            return 5;
        default:
            return 0;
    }
}

std::string SlotText(int com) {
    if (com == kNoPort) return kTextNotAssigned;
    if (com == kAutoPort) return kTextAuto;
    return "COM" + std::to_string(com);
}

}  // namespace linkscout
