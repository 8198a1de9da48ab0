#pragma once
// The settings store: every persistent setting of the navigation core read
// from the profile once when the chart view is built (LoadSettings) and
// written back once when it is destroyed (SaveSettings). The chart view
// calls both; they need no window, only the profile and the objects they
// fill, so they run the same in the program and in the tests.
//
// Profile layout: the application key ("") and the sections "Settings",
// "Settings\\NMEA", "Settings\\AIS", "Settings\\Windows",
// "Settings\\ShipsForm", "Settings\\ShipStaticData\\AIS",
// "Settings\\Customise", "Settings\\ChartDefaults", and (read only here)
// "Settings\\FuelEngine". Encodings (profile_codec.h): switches 0/1, raw
// integers, fractions as whole tenths, hundredths or thousandths, texts.
//
// Other owners keep their own keys in the same profile at their own times:
// the dampening keys of "Settings\\Customise", "Settings\\Quenbry",
// "Settings\\GRIBS" (but for the request area read here),
// "Settings\\Tracks", the window positions of "Settings\\Windows",
// "RootDataPath", the position-sharing account. The store never writes them.

#include <string>

#include "kvo/core/settings/fuel_engine.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/settings/stored_values.h"
#include "platform/profile/profile_store.h"

// The alarm configuration's share of the load and save: the section
// "Settings\\Alarms", read and written at the same two moments, and the
// Alarms dialog's two alarm-clock time texts that the load sets.
class AlarmSettingsSection {
  public:
    virtual ~AlarmSettingsSection() = default;
    virtual void LoadSettings(kvo::profile::ProfileStore& store) = 0;
    virtual void SaveSettings(kvo::profile::ProfileStore& store) = 0;
    // The decimal text ("%i") of the whole part of Alarm1's and Alarm2's
    // thresholds, e.g. "930".
    virtual void SetAlarmClockTimes(const std::string& alarm1, const std::string& alarm2) = 0;
};

// What the store fills and saves.
struct SettingsStoreTargets {
    CNavTools& nav;
    CFuelEngine& fuel;  // the hub's m_Fuel: loaded here, saved by the hub
    HubStoredValues& hub;
    ChartViewStoredValues& view;
    WanServerSettings& wan;
    TargetDisplaySettings& targets;
    SerialPortSettings& ports;    // saved here, read by the view's start-up
    OutputPortSettings& outputs;  // saved here, read by the view's start-up
    // Null until the alarm configuration exists: the load and save then
    // leave "Settings\\Alarms" alone and say so in a trace line.
    AlarmSettingsSection* alarms = nullptr;
};

// Reads every setting; a missing value gives its default, a damaged one its
// default (or the setting's own replacement) and a trace line. Deletes the
// one-shot value "AISCorrection_lat" of "Settings\\NMEA" when set.
void LoadSettings(kvo::profile::ProfileStore& store, SettingsStoreTargets& t);

// Writes every setting in one save of the profile (so a crash leaves the old
// or the new profile whole). May adjust what it saves in the objects too: a
// "no data" speed over ground becomes 0, a "ShowBoundingBoxes" above 1
// becomes 1. Asks the chart library for the chart level and display scale,
// so it runs before the library is closed. False, with a trace line, when
// the profile could not be saved.
bool SaveSettings(kvo::profile::ProfileStore& store, SettingsStoreTargets& t);

// The weather request area, read by the chart view's constructor just before
// LoadSettings.
void LoadGribRequestArea(const kvo::profile::ProfileStore& store, GribRequestArea& area);

// The floating-panel switches "VP_SHIP".."VP_NAV DR" of "Settings\\Windows",
// read by the view's start-up (defaults 1, 1, 0, 0, 0, 1, 1 and 1, 0, 0, 1).
void LoadPanelSwitches(const kvo::profile::ProfileStore& store, ChartViewStoredValues& view);

// The chart level and display scale that SaveSettings wrote, read back by the
// view's initial update.
struct ChartScaleAndLevel {
    int level = 5;
    int zoomed_display_scale = 1000000;
};
ChartScaleAndLevel LoadChartScaleAndLevel(const kvo::profile::ProfileStore& store);
