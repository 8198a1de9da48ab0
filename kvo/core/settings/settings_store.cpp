#include "kvo/core/settings/settings_store.h"

#include "kvo/core/settings/profile_codec.h"
#include "kvo/core/settings/settings_keys.h"
#include "kvo/core/util/panel_messages.h"

using kvo::profile::ProfileStore;
using kvo::settings::KeyContext;
using kvo::settings::ProfileReader;

namespace kvo::settings {
namespace {

std::string WholeText(float threshold) {
    return std::to_string(WholePartForSave(threshold));
}

}  // namespace
}  // namespace kvo::settings

void LoadSettings(ProfileStore& store, SettingsStoreTargets& t) {
    using namespace kvo::settings;
    LoadFuelSettings(store, t.fuel);

    ProfileReader reader(store, "LoadSettings");
    KeyContext ctx{store, reader, t, ""};
    for (const SectionTable* table : AllSectionTables()) LoadSection(ctx, *table);

    if (!t.alarms) {
        KvoTrace(
            "LoadSettings: \"Settings\\Alarms\" not read: no alarm configuration is attached; "
            "the alarms keep their initial values");
        return;
    }
    t.alarms->LoadSettings(store);
    t.alarms->SetAlarmClockTimes(WholeText(t.nav.Alarm1.threshold),
                                 WholeText(t.nav.Alarm2.threshold));
}

bool SaveSettings(ProfileStore& store, SettingsStoreTargets& t) {
    using namespace kvo::settings;
    ProfileReader reader(store, "SaveSettings");
    KeyContext ctx{store, reader, t, ""};
    // One save for everything: the profile on disk is the old one or the new
    // one, never half of each.
    kvo::profile::ProfileBatch batch(store);

    SaveSection(ctx, AppKeyTable());
    WriteSerialPortSettings(store, t.ports);
    WriteOutputPortSettings(store, t.outputs);
    SaveSection(ctx, SettingsTable());
    SaveSection(ctx, NmeaTable());
    SaveSection(ctx, AisTable());
    SaveSection(ctx, WindowsTable());
    SaveSection(ctx, ChartDefaultsTable());
    SaveSection(ctx, ShipsFormTable());
    SaveSection(ctx, ShipStaticDataTable());
    SaveSection(ctx, CustomiseTable());
    if (t.alarms) {
        t.alarms->SaveSettings(store);
    } else {
        KvoTrace(
            "SaveSettings: \"Settings\\Alarms\" not written: no alarm configuration is "
            "attached");
    }

    if (!store.Save()) {
        KvoTrace("SaveSettings: the settings were not saved: %s", store.LastError().c_str());
        return false;
    }
    return true;
}

void LoadGribRequestArea(const ProfileStore& store, GribRequestArea& area) {
    ProfileReader r(store, "LoadGribRequestArea");
    const char* s = "Settings\\GRIBS";
    area.m_GribLat1 = r.Text(s, "Lat1", "-20");
    area.m_GribLat2 = r.Text(s, "Lat2", "-60");
    area.m_GribLng1 = r.Text(s, "Lng1", "120");
    area.m_GribLng2 = r.Text(s, "Lng2", "160");
}

void LoadPanelSwitches(const ProfileStore& store, ChartViewStoredValues& view) {
    using namespace kvo::settings;
    // The same rows that SaveSettings writes, with their defaults.
    ProfileReader r(store, "LoadPanelSwitches");
    const SectionTable& table = WindowsTable();
    static const char* const kPanels[] = {"VP_SHIP", "VP_MSG", "VP_N2D", "VP_AG",
                                          "VP_AIS",  "VP_WND", "VP_NAV"};
    static const char* const kSections[] = {"VP_NAV Time", "VP_NAV Wind", "VP_NAV Routes",
                                            "VP_NAV DR"};
    for (int i = 0; i < 7; ++i)
        view.m_PanelShown[i] = r.Switch(table.section, kPanels[i], FindRow(table, kPanels[i])->def);
    for (int i = 0; i < 4; ++i)
        view.m_NavSections[i] =
            r.Switch(table.section, kSections[i], FindRow(table, kSections[i])->def);
}

ChartScaleAndLevel LoadChartScaleAndLevel(const ProfileStore& store) {
    ProfileReader r(store, "LoadChartScaleAndLevel");
    ChartScaleAndLevel v;
    v.zoomed_display_scale = r.NonNegative("Settings", "ZDS", 1000000);
    v.level = r.NonNegative("Settings", "Level", 5);
    return v;
}
