/*
 * Judges a target against own ship and, when it turns dangerous, sounds the alarm, shows a red
 * warning and may speak it. WarnIfDangerous takes the closest approach from the target, tests it
 * against the limits and remembers in the target's m_Warned that the warning was given. It reaches
 * signal, panel and speech only through the DangerWarningOutputs it is handed, whose members here
 * pass the work on to the program's own functions. The shown and the spoken text are built
 * separately, since the spoken one has its degree sign put into words.
 */
#include "kvo/view/targets/dangerous_target_warning.h"

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/missing_services.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kBearingText = 36019,
    kDangerTarget = 36312,
    kDegrees = 36289,
};
constexpr size_t kAnnouncementDuz = 199;
constexpr int kCollisionSignal = 7;
constexpr Colour kWarningRed = 0x0000FF;  // RGB(255, 0, 0)
}  // namespace

void DangerWarningOutputs::SoundCollisionAlarm() {
    PlaySignal(kCollisionSignal, g_NavTools.NewCollisionThreat, 0);
}

bool DangerWarningOutputs::TargetsChannelEnabled() {
    return kvo::targets::missing::TargetsChannelEnabled();
}

bool DangerWarningOutputs::SpeechBusy() {
    return g_bAnnouncing.load() != 0;
}

void DangerWarningOutputs::Speak(const std::string& text) {
    StartSpeakTextThread(text);
}

void DangerWarningOutputs::ShowWarning(const std::string& text) {
    PostMessagesPanel("\n" + text + "\n", 10, kWarningRed, true);
    ShowMessagesPanel();
}

std::string DangerTargetShownWarning(const CTargets& target, double distanceNm, double bearing) {
    std::string name = target.m_Name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // A name made only of blanks is empty after the trimming above and is replaced by the number
    // as well.
    if (name.empty()) name = "MMSI " + std::to_string(target.m_Mmsi);
    return ResString(kDangerTarget) + ": " + name + "  " +
           CUtils::FormatDistance(distanceNm, g_NavTools.Distances, 0) + " " +
           ResString(kBearingText) + " " +
           CUtils::FormatHeading(bearing, false, 0.0, 0.0, g_NavTools.CompassDecimal);
}

std::string DangerTargetAnnouncement(double distanceNm, double bearing) {
    std::string bt = CUtils::FormatHeading(bearing, false, 0.0, 0.0, g_NavTools.CompassDecimal);
    const std::string degreesTrue = "\xC2\xB0T";  // "°T"
    const size_t at = bt.find(degreesTrue);
    // The sign becomes a blank, the string table's word and a full stop; a bearing text without
    // "°T" is spoken as it is.
    if (at != std::string::npos)
        bt.replace(at, degreesTrue.size(), " " + ResString(kDegrees) + ".");
    const std::string text = ResString(kDangerTarget) + " " +
                             CUtils::FormatDistance(distanceNm, g_NavTools.Distances, 0) + " " +
                             ResString(kBearingText) + " " + bt;
    // Pairs of blanks become one, left to right in one pass.
    std::string out;
    // Each pair is reduced once and not looked at again, so two blanks become one but three become
    // two.
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i;
    }
    if (out.size() > kAnnouncementDuz) out.resize(kAnnouncementDuz);
    return out;
}

int WarnIfDangerous(CTargets& target, const OwnShipMotion& own, int safeNm, int stationaryTenths,
                    DangerWarningOutputs& outputs) {
    // The outs keep their values when the CPA is undefined (no relative
    // motion, a motion not known): such a target comes back not approaching.
    double cpaLat = 0.0, cpaLon = 0.0, run = 0.0, dcpa = -1.0;
    target.ComputeCpa(own.lat, own.lon, own.cog, own.sog, cpaLat, cpaLon, run, dcpa);
    // The speed limit in tenths, compared with a margin for the float a
    // speed of 1.3 kn is stored in.
    const bool moving = !IsSogNotAvailable(target.m_Sog) &&
                        static_cast<double>(target.m_Sog) >= stationaryTenths * 0.1 - 1e-6;
    // The closest approach must lie ahead and be nearer than the limit; a distance equal to
    // `safeNm` does not count. For the speed, a limit of 13 tenths is 1.3, while a float 1.3
    // widens to about 1.29999995, which the margin still lets through.
    const bool dangerous = run > 0.0 && dcpa >= 0.0 && dcpa < safeNm && moving;
    if (!dangerous) {
        // Clearing the mark arms the warning again, so a target that leaves danger and comes back
        // is announced anew.
        target.m_Warned = 0;
        return 0;
    }
    // The result says that the target is dangerous, not that a warning was just given: later calls
    // return 1 without any output.
    if (target.m_Warned) return 1;
    target.m_Warned = 1;
    outputs.SoundCollisionAlarm();
    double distance = 0.0, bearing = 0.0;
    CUtils::DistanceBearing(own.lat, own.lon, target.m_Lat, target.m_Lon, &distance, &bearing);
    outputs.ShowWarning(DangerTargetShownWarning(target, distance, bearing));
    if (outputs.TargetsChannelEnabled()) {
        // Speech is decided only on the call that gives the warning, and text already being spoken
        // is not interrupted.
        if (!outputs.SpeechBusy() && distance < kAnnouncedWithinNm)
            outputs.Speak(DangerTargetAnnouncement(distance, bearing));
    }
    return 1;
}
