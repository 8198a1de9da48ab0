// The Messages panel's time-stamp line.

#include <cstdlib>
#include <ctime>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kLocal = 36097,
};
constexpr Colour kRed = 0x0000FF;
}  // namespace

std::string PostMessagesTimeStamp(bool utc) {
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    std::string prefix;
    if (utc) {
        gmtime_r(&now, &t);
        prefix = "UTC:\t";
    } else {
        localtime_r(&now, &t);
        // Seconds east of Greenwich, shown as signed whole hours and minutes.
        const long east = t.tm_gmtoff;
        const long hours = east / 3600;
        const long minutes = std::labs(east % 3600) / 60;
        prefix = StrPrintf("%s:\t(GMT%+02li:%02li)\n\t", ResString(kLocal).c_str(), hours, minutes);
        prefix += std::string(t.tm_zone ? t.tm_zone : "") + "\n\t";
    }
    const std::string text = prefix + StrPrintf("%02i-%s-%04i %02i:%02i", t.tm_mday,
                                                CUtils::MonthName(t.tm_mon, false).c_str(),
                                                t.tm_year + 1900, t.tm_hour, t.tm_min);
    PostMessagesPanel(text + "\n", 8, kRed, true);
    return text;
}
