#pragma once
// The window-free half of the chart view: its chart display settings and
// what it tells the chart library about them (start-up, display settings,
// units, coverage borders, rotation), and the orderly close of the library.
// CTesselView (tessel_view.h) is this plus its window; tests drive this
// half alone, with the chart library's call recorder.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/settings/stored_values.h"

// Path of the chart maker's chart-selection program and the chart library's
// destination folder; each at most 511 characters. Set by StartChartLibrary.
extern std::string g_PickwellPath;
extern std::string g_ChartDestPath;

class ChartViewModel : public ChartViewStoredValues, public GribRequestArea {
  public:
    // Bytes of the light-animation buffer handed to the chart library.
    static constexpr int kLightAnimationBytes = 95000;

    ChartViewModel();
    virtual ~ChartViewModel();
    ChartViewModel(const ChartViewModel&) = delete;
    ChartViewModel& operator=(const ChartViewModel&) = delete;

    // Shown when the chart library does not start (text, caption); the
    // window half installs a message box.
    std::function<void(const std::string&, const std::string&)> m_ReportFailure;

    // The chart library start-up of the view's initial update, in order:
    // ovgInit, ovgiWinInit(window), StartChartLibrary, ovInitMagvar,
    // ovInitSwapLibState, ApplyChartDisplaySettings, then the chart centred
    // on the own position at the profile's "Level". False when the library
    // did not start: the program must end with exit code 1.
    bool StartChartDisplay(void* window, const std::string& data_root);

    // Starts the library with the chart folders below `data_root` (ending in
    // '/') and the screen resolution; false (after the message and ovClose)
    // unless ovInit gives 0 or 18.
    bool StartChartLibrary(const std::string& data_root);
    // Hands every display setting to the library; returns 1.
    int ApplyChartDisplaySettings();
    // The user's depth, distance and speed units (g_NavTools) to the library.
    void SetChartLibraryUnits();
    // Called before each drawing of the chart.
    void ApplyCoverageBorders();
    void ApplyChartRotation();

    // The settings store's load and save (kvo/core/settings/settings_store.h)
    // of every record, each with its owner (this view, g_NMEA, g_NavTools):
    // once at construction and once at destruction of the chart view, the
    // save before the chart library closes (it asks the library for the
    // chart level and scale).
    void LoadSettings();
    bool SaveSettings();

    // ovClose, ovgClose, and only then the buffers the library was given.
    void CloseChartLibrary();
    bool chart_library_open() const { return library_open_; }
    const uint8_t* light_animation_buffer() const { return m_LightAnimationBuffer.get(); }

    // Full-screen width in pixels, for the screen resolution (the window half
    // sets the display's width before the start).
    int m_FullScreenWidth = 1920;

    // The display settings themselves are the stored values
    // (ChartViewStoredValues), filled by LoadSettings.
    int m_ColourScheme = 0;  // night-mode colours: 0 normal, 1 grey, 2 red, 3 black; not stored

    // The document's switches copied into the chart scale controller at start-up.
    int m_DocScaleSwitch1 = 1;
    int m_DocScaleSwitch2 = 0;

    // Settings of the targets display and the serial ports, which this view
    // owns and the settings store fills.
    TargetDisplaySettings m_TargetDisplay;
    SerialPortSettings m_PortSettings;
    OutputPortSettings m_OutputPorts;

  private:
    std::unique_ptr<uint8_t[]> m_LightAnimationBuffer;
    bool library_open_ = false;
    bool graphics_open_ = false;
};
