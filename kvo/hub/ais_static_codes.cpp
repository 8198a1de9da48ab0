/*
 * Reduces own-ship settings to values for an AIS transponder, turning what does not fit into a
 * blank or a "not available" code rather than an error. Text takes one pass: a decoder feeds a
 * character mapper, one output character per step. The code and ETA conversions stand apart from
 * it and keep no state, though the ETA depends on the process's time zone.
 */
#include "kvo/hub/ais_static_codes.h"

#include <cstring>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/civil_date.h"
#include "kvo/hub/hub.h"

namespace kvo::ais {

namespace {

// Base letters of U+00C0 to U+00FF (Latin-1 letters with accents); '\0'
// where there is none (the multiplication and division signs).
constexpr char kLatin1Base[] =
    "AAAAAAACEEEEIIII"
    "DNOOOOO\0OUUUUYTS"
    "AAAAAAACEEEEIIII"
    "DNOOOOO\0OUUUUYTY";

// One UTF-8 character from `at`; its code point, or -1 for a broken byte.
// `at` moves past it.
long NextCodePoint(const std::string& s, size_t& at) {
    const auto lead = static_cast<unsigned char>(s[at++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return -1;
    // Keeps the lead byte's payload bits: for "Å" (C3 85), 0xC3 & 0x1F is 3, then 3 << 6 | 5 gives
    // 0xC5.
    long cp = lead & (0x3F >> more);
    for (; more > 0; --more) {
        // The offending byte is not consumed, so it is decoded afresh as the next character.
        if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (static_cast<unsigned char>(s[at++]) & 0x3F);
    }
    return cp;
}

char SixBitChar(long cp) {
    if (cp >= 0xC0 && cp <= 0xFF) cp = static_cast<unsigned char>(kLatin1Base[cp - 0xC0]);
    if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
    // The range test must come first, as strchr narrows its argument to char; it also blanks -1
    // and the '\0' table entries.
    if (cp < ' ' || cp > '_' || std::strchr("$!*,\\^", static_cast<int>(cp))) return ' ';
    return static_cast<char>(cp);
}

}  // namespace

std::string SixBitText(const std::string& text, size_t length) {
    std::string out;
    for (size_t at = 0; at < text.size() && out.size() < length;)
        out += SixBitChar(NextCodePoint(text, at));
    return out;
}

int ShipTypeCode(int listValue) {
    if (listValue < 10 || listValue > 89) return 0;
    return listValue + 10;
}

int NavStatusCode(int listPosition) {
    return listPosition >= 0 && listPosition <= 11 ? listPosition : 15;
}

int64_t EtaTime(const ShipStaticDataRecord& ship, int64_t now) {
    std::tm today{};
    const std::time_t t = static_cast<std::time_t>(now);
    localtime_r(&t, &today);
    const int year = today.tm_year + 1900;
    if (ship.EtaMonth < 1 || ship.EtaMonth > 12) return kAisEtaNotAvailable;
    // Without this check mktime would roll 31 April over to 1 May.
    if (ship.EtaDay < 1 || ship.EtaDay > DaysInMonth(year, ship.EtaMonth))
        return kAisEtaNotAvailable;
    if (ship.EtaHour < 0 || ship.EtaHour > 23 || ship.EtaMinute < 0 || ship.EtaMinute > 59)
        return kAisEtaNotAvailable;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = ship.EtaMonth - 1;
    tm.tm_mday = ship.EtaDay;
    tm.tm_hour = ship.EtaHour;
    tm.tm_min = ship.EtaMinute;
    tm.tm_isdst = -1;  // the library decides daylight saving
    return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace kvo::ais
