/*
 * Maps a form's id to its fixed caption, a string literal that callers may keep but must not free.
 */
#include "kvo/view/model/modeless_forms.h"

const char* FormCaption(FormId form) {
    switch (form) {
        case FormId::kAlarms:
            return "Alarms";
        case FormId::kDampening:
            return "Dampening and Calibrating";
        case FormId::kTalkingPilot:
            return "Talking Pilot";
        case FormId::kCursor:
            return "Cursor";
        case FormId::kPastTrack:
            return "PastTrack Settings";
        case FormId::kDepthShading:
            return "Depth Shading";
        case FormId::kTargets:
            return "Acquired Targets";
        case FormId::kRaceStart:
            return "Race Start";
        case FormId::kTidalStream:
            return "Tidal Stream Predictions";
        case FormId::kGribViewer:
            return "GRIB Viewer";
        case FormId::kRawNmeaData:
            return "Raw NMEA Data";
        // Not a form but their number, 11; naming it without a default lets compiler switch
        // warnings reveal a new form lacking a caption.
        case FormId::kCount:
            break;
    }
    // Also reached by a cast value outside the enum, so the result is never null.
    return "";
}
