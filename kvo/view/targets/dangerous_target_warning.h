#pragma once
// The dangerous-target test the target layer runs for every target it
// draws: a target is dangerous while own ship runs towards its closest
// point of approach, the CPA distance is below the safe distance and the
// target moves at least at the ignore-stationary speed. The first time in
// an approach it sounds the collision alarm (signal 7), is written in the
// Messages panel, which is shown (a sailor without sound still sees it),
// and, with the Talking Pilot's targets channel on, is announced with its
// range and bearing.

#include <string>

class CTargets;

// Where the warning goes; the program's outputs by default, tests replace
// any of them.
class DangerWarningOutputs {
  public:
    virtual ~DangerWarningOutputs() = default;
    // Signal 7 while the "NewCollisionThreat" alarm is on.
    virtual void SoundCollisionAlarm();
    // The Talking Pilot's targets channel is switched on.
    virtual bool TargetsChannelEnabled();
    // Another announcement is being spoken.
    virtual bool SpeechBusy();
    // Speaks the text on a worker of its own; never waits.
    virtual void Speak(const std::string& text);
    // The warning's line in the Messages panel, which is brought up.
    virtual void ShowWarning(const std::string& text);
};

// Own ship as the test takes it: position, COG (degrees true), SOG (kn).
struct OwnShipMotion {
    double lat = 0.0;
    double lon = 0.0;
    float cog = 0.0f;
    float sog = 0.0f;
};

// The test and warning for one target (its CPA values are stored in it);
// 1 when dangerous. `safeNm` is "TRGTS_CPA_dist", `stationaryTenths`
// "TRGTS_Stationary". The target's m_Warned keeps one warning per approach.
int WarnIfDangerous(CTargets& target, const OwnShipMotion& own, int safeNm, int stationaryTenths,
                    DangerWarningOutputs& outputs);

// "Danger target", the distance, "Bearing" and the bearing with its "°T"
// spoken as " degrees.", double blanks made single; at most 199 characters.
std::string DangerTargetAnnouncement(double distanceNm, double bearing);

// The line shown: "Danger target", the target's name (its MMSI without
// one), the distance, "Bearing" and the bearing as the panels write it.
std::string DangerTargetShownWarning(const CTargets& target, double distanceNm, double bearing);

// Targets this far or farther are not announced.
inline constexpr double kAnnouncedWithinNm = 50.0;
