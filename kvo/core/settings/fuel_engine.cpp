#include "kvo/core/settings/fuel_engine.h"

#include <cmath>
#include <cstdio>

#include "kvo/core/settings/profile_codec.h"
#include "kvo/core/util/panel_messages.h"

using kvo::settings::ProfileReader;
using kvo::settings::ScaledForSave;

namespace {

std::string TankKey(int tank, const char* what) {
    char key[48];
    std::snprintf(key, sizeof key, "Tank %i %s", tank + 1, what);
    return key;
}

std::string RemainKey(int tank) {
    char key[32];
    std::snprintf(key, sizeof key, "MANUALRemain T%i", tank + 1);
    return key;
}

// Tenths and hundredths in single precision, as the fuel dialogs show them.
float Tenths(int stored) {
    return static_cast<float>(stored) * 0.1f;
}
float Hundredths(int stored) {
    return static_cast<float>(stored) * 0.01f;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

void CFuelEngine::InitFuelRecord() {
    m_Label = "testing";
    m_BurnRate = 0.0f;
    m_WorkingValues[0] = m_WorkingValues[1] = 0.0f;
    for (int i = 0; i < kTanks; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Tank %i", i + 1);
        m_Tanks[i].name = name;
        m_Tanks[i].remaining = 0.0f;
    }
}

void LoadFuelSettings(const kvo::profile::ProfileStore& store, CFuelEngine& fuel) {
    ProfileReader r(store, "LoadFuelSettings");
    const char* s = kFuelEngineSection;
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        fuel.m_Tanks[i].capacity = Tenths(r.NonNegative(s, TankKey(i, "Capacity"), 2000));
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        fuel.m_Tanks[i].reserve = Tenths(r.NonNegative(s, TankKey(i, "Reserve"), 100));
    fuel.m_BurnRate = Tenths(r.NonNegative(s, "MANUALBurnRate", 100));
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        fuel.m_Tanks[i].remaining = Tenths(r.NonNegative(s, RemainKey(i), 0));
    // Anything but "litres" (in any letter case) means gallons.
    fuel.m_VolumeUnits = Lower(r.NonEmptyText(s, "Volume Units", "litres")) != "litres" ? 1 : 0;
    fuel.m_Currency = r.InRange(s, "Currency", 0, 0, CFuelEngine::kCurrencyCount - 1, 0);
    fuel.m_CostPerUnit = Hundredths(r.NonNegative(s, "CostPerLitre", 120));
}

bool SaveFuelSettings(kvo::profile::ProfileStore& store, const CFuelEngine& fuel) {
    const char* s = kFuelEngineSection;
    kvo::profile::ProfileBatch batch(store);
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        store.WriteInt(s, TankKey(i, "Capacity"), ScaledForSave(fuel.m_Tanks[i].capacity, 10));
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        store.WriteInt(s, TankKey(i, "Reserve"), ScaledForSave(fuel.m_Tanks[i].reserve, 10));
    store.WriteInt(s, "MANUALBurnRate", ScaledForSave(fuel.m_BurnRate, 10));
    for (int i = 0; i < CFuelEngine::kTanks; ++i)
        store.WriteInt(s, RemainKey(i), ScaledForSave(fuel.m_Tanks[i].remaining, 10));
    store.WriteString(s, "Volume Units", fuel.m_VolumeUnits ? "gallons" : "litres");
    // The price alone is rounded to whole cents.
    store.WriteInt(s, "CostPerLitre", kvo::settings::RoundedForSave(fuel.m_CostPerUnit, 100));
    store.WriteInt(s, "Currency", fuel.m_Currency);
    if (!store.Save()) {
        KvoTrace("SaveFuelSettings: the profile was not saved: %s", store.LastError().c_str());
        return false;
    }
    return true;
}
