#include "kvo/view/dialogs/routes/gps_send_text.h"

#include <cctype>
#include <cstring>

#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/text_lines.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "platform/serial/serial_port.h"

std::string GpsSendName(const std::string& name) {
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || std::strchr("$!*,\\^~", c)) continue;
        out += static_cast<char>(std::toupper(u));
        if (out.size() == 8) break;
    }
    return out;
}

std::string GpsPositionText(double degrees) {
    return kvo::routes::FormatFixed(degrees, 8);
}

std::vector<std::string> RteSentences(const std::vector<std::string>& names) {
    // W: every name after a comma, one more comma at the end. A chunk runs
    // from its opening comma to the last comma less than 52 characters on.
    std::string w;
    for (const std::string& n : names) w += "," + n;
    w += ",";
    std::vector<std::string> lists;
    size_t open = 0;
    while (open + 1 < w.size()) {
        size_t close = open;
        for (size_t c = w.find(',', open + 1); c != std::string::npos && c - open < 52;
             c = w.find(',', c + 1))
            close = c;
        // A name too long for any chunk goes alone.
        if (close == open) close = w.find(',', open + 1);
        lists.push_back(w.substr(open + 1, close - open - 1));
        open = close;
    }
    if (lists.empty()) lists.push_back("");
    std::vector<std::string> out;
    const int count = int(lists.size());
    for (int i = 0; i < count; ++i) {
        const std::string text =
            StrPrintf("$GPRTE,%i,%i,c,0,%s*", count, i + 1, lists[size_t(i)].c_str());
        out.push_back(text + StrPrintf("%02X\r\n", kvoNMEA::NmeaChecksum(text) & 0xFF));
    }
    return out;
}

bool GpsSendPortReady(
    int slots, const std::function<int(const std::string&, const std::string&)>& abortRetryIgnore,
    const std::function<void(const std::string&, const std::string&)>& tell) {
    for (;;) {
        bool open = false;
        for (int slot = 1; slot <= slots && !open; ++slot) {
            const auto* port = g_NMEA.m_pView ? g_NMEA.m_pView->PortObject(slot) : nullptr;
            open = port && port->IsOpen();
        }
        if (open) break;
        const int answer = abortRetryIgnore
                               ? abortRetryIgnore("No COM port is open.", kGpsPortCaption)
                               : int(kvo::view::kResultAbort);
        if (answer == kvo::view::kResultIgnore) break;
        if (answer != kvo::view::kResultRetry) return false;
    }
    if (!g_NMEA.m_bGps) {
        tell(kGpsOutputHint, kGpsPortCaption);
        return false;
    }
    return true;
}
