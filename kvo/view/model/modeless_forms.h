#pragma once
// The program's modeless forms: created hidden when the program starts,
// owned by one registry in the main frame (kvo/view/frame/
// modeless_form_registry.h), shown and hidden by commands and keys. Each form's plain half
// is the program-wide object the rest of the program reads (g_AlarmOptions
// for the Alarms form, g_DlgDampen for the dampening form, ...); its window
// only shows it.

#include <string>

enum class FormId : int {
    kAlarms,        // "Alarms" (g_DlgAlarmOptions; plain half g_AlarmOptions)
    kDampening,     // "Dampening and Calibrating" (g_DlgDampen)
    kTalkingPilot,  // "Talking Pilot" (g_TalkingPilot)
    kCursor,        // "Cursor" (g_DlgCursor)
    kPastTrack,     // "PastTrack Settings" (g_DlgPastTrack)
    kDepthShading,  // "Depth Shading" (g_DlgDepthShading)
    kTargets,       // "Acquired Targets" (g_Radar)
    kRaceStart,     // "Race Start" (g_DlgRaceStart)
    kTidalStream,   // "Tidal Stream Predictions" (g_DlgTidalStream)
    kGribViewer,    // "GRIB Viewer" (g_DlgGribViewer)
    kRawNmeaData,   // "Raw NMEA Data" (the hub's window)
    kCount
};

// The form's caption, as its notices name it.
const char* FormCaption(FormId form);
