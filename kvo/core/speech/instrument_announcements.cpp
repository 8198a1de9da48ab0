// The heading, speed and depth announcements: "Heading, 62degrees.",
// "Steer 15, degrees to Starboard", "Speed, 7 point 3knots.".

#include <cmath>
#include <cstdlib>

#include "kvo/core/speech/speech_channel.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kDecimal = 36277,
    kDegrees = 36289,
    kMagnetic = 36330,
    kOnCourse = 36135,
    kPort = 36149,
    kStarboard = 36200,
    kSteer = 36206,
};

constexpr double kFeetPerMetre = 1.0 / 0.3048;
// Closer to the course than this is "On Course".
constexpr double kOnCourseDegrees = 1.4;

}  // namespace

std::string CSpeechChannel::SpellDigits(double value) const {
    const std::string digits = StrPrintf(m_bThreeDigits ? "%03.0f" : "%.0f", value);
    std::string words;
    for (char c : digits) {
        if (c >= '0' && c <= '9')
            words += CUtils::DigitWord(c - '0') + "; ";
        else if (c == '.')
            words += ResString(kDecimal) + " ";
    }
    return words;
}

std::string CSpeechChannel::BuildNumberPhrase(double value, int kind) const {
    std::string text = m_bSayBefore ? m_SayBefore + ", " : "";
    const bool small = (kind == kDepth && value < 5.0) || (kind == kSpeed && value < 10.0);
    if (small && m_bEachNumber) {
        int whole = static_cast<int>(value);
        int tenths = CUtils::RoundToInt((value - whole) * 10.0);
        // 3.96 is "4 point 0", never "3 point 10".
        if (tenths >= 10) {
            ++whole;
            tenths -= 10;
        } else if (tenths <= -10) {
            --whole;
            tenths += 10;
        }
        text += StrPrintf("%i %s %i", whole, "point", tenths);
    } else if (kind == kHeading && m_bEachNumber) {
        text += SpellDigits(value);
    } else {
        text += StrPrintf("%.0f", value);
    }
    if (m_bSayAfter) text += m_SayAfter;
    if (kind == kHeading && m_nChoice) text += " " + ResString(kMagnetic);
    return text + ".";
}

void CSpeechChannel::AnnounceFileOrText(const std::string& candidate) {
    if (!candidate.empty() && CUtils::FileExists(candidate)) {
        m_Utterance = candidate;
        Announce(Worker::kPlay);
    } else {
        Announce(Worker::kSpeak);
    }
}

void CSpeechChannel::SayHeading(float value, std::optional<double> destinationBearing) {
    std::string candidate;
    if (m_bAlert) {
        double course = std::atof(m_AlertValue.c_str());
        if (m_bAuto && destinationBearing) course = *destinationBearing;
        const double d = value - course;
        bool toPort = false;
        double amount = 0.0;
        if (d >= 0.0 && d <= 180.0) {
            toPort = true;
            amount = d;
        } else if (d < -180.0) {
            toPort = true;
            amount = 360.0 + d;
        } else if (d < 0.0) {
            amount = -d;
        } else {
            amount = 360.0 - d;
        }
        if (amount < kOnCourseDegrees) {
            m_Utterance = ResString(kOnCourse);
            RefreshVoiceName();
            candidate = PhraseWaveFile(m_Utterance);
        } else {
            m_Utterance = StrPrintf("%s %i, %s to %s\n", ResString(kSteer).c_str(),
                                    static_cast<int>(amount), ResString(kDegrees).c_str(),
                                    ResString(toPort ? kPort : kStarboard).c_str());
        }
    } else {
        RefreshVoiceName();
        candidate = NumberWaveFile(value);
        m_Utterance = BuildNumberPhrase(value, kHeading);
    }
    AnnounceFileOrText(candidate);
}

bool CSpeechChannel::PastAlertLimit(float value) const {
    if (!m_bAlert) return true;
    const double limit = std::atof(m_AlertValue.c_str());
    return m_bAuto ? value >= limit : value <= limit;
}

void CSpeechChannel::SaySpeed(float value) {
    if (!PastAlertLimit(value)) return;
    RefreshVoiceName();
    const std::string candidate = NumberWaveFile(value);
    m_Utterance = BuildNumberPhrase(value, kSpeed);
    AnnounceFileOrText(candidate);
}

void CSpeechChannel::SayDepth(float metres) {
    float value = metres == -99999.0f ? 0.0f : metres;
    // Said in the unit the after-text names; the limit is typed in it too.
    if (m_bFeet) value = static_cast<float>(value * kFeetPerMetre);
    if (!PastAlertLimit(value)) return;
    RefreshVoiceName();
    const std::string candidate = NumberWaveFile(value);
    m_Utterance = value == 0.0f ? "Depth; is not known." : BuildNumberPhrase(value, kDepth);
    AnnounceFileOrText(candidate);
}
