#pragma once
// The program-wide target display settings ("Settings\\AIS"): one record
// for the whole run that the settings store loads and saves, the chart
// view and the target drawing read, and the Acquired Targets form (g_Radar)
// keeps and edits. UI thread only.

#include "kvo/core/settings/stored_values.h"

extern TargetDisplaySettings g_TargetDisplay;
