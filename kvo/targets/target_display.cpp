// The program's one record of the target display settings.

#include "kvo/targets/target_display.h"

TargetDisplaySettings g_TargetDisplay;
