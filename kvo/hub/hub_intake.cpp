// Sentence intake: every line of instrument data enters the hub here, is
// counted, logged, echoed, checked, split into fields and handed to the
// handler of its sentence type.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/reserved_identity.h"

namespace {

// The raw text of the window is cleared when it reaches this size, so the
// edit control never grows large.
constexpr size_t kRawTextLimit = 10000;

bool EndsWithCrLf(const std::string& s) {
    return s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// No instrument value comes near this; larger "numbers" are damaged fields,
// and they would overflow the hub's float fields.
constexpr double kLargestValue = 1e15;

bool Usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kLargestValue;
}

}  // namespace

double NmeaValue(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || !Usable(v)) return 0.0;
    return v;
}

bool NmeaNumber(const std::string& text, double* value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (end == begin || !Usable(v)) return false;
    while (*end && IsBlank(*end)) ++end;
    // Text after the number (other than blanks) makes the field no number;
    // a field cut at "*" or the end of the data holds nothing more.
    if (*end) return false;
    *value = v;
    return true;
}

const std::string& NmeaSentence::Text(size_t i) const {
    static const std::string kNone;
    return i < f.size() ? f[i] : kNone;
}

char NmeaSentence::First(size_t i) const {
    const std::string& t = Text(i);
    return t.empty() ? '\0' : t[0];
}

double NmeaSentence::Value(size_t i) const {
    return NmeaValue(Text(i));
}

bool NmeaSentence::Number(size_t i, double* value) const {
    if (i >= f.size() || empty[i]) return false;
    return NmeaNumber(f[i], value);
}

int NmeaSentence::Int(size_t i) const {
    const std::string& t = Text(i);
    errno = 0;
    const long v = std::strtol(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
    return static_cast<int>(v);
}

bool kvoNMEA::Reportable(double value, double lo, double hi) {
    if (value >= lo && value <= hi) return true;
    ++m_nBadFields;
    return false;
}

int kvoNMEA::NmeaChecksum(const std::string& text) {
    const size_t star = text.find('*');
    if (star == std::string::npos || star < 5) return -1;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(text[i]);
    return static_cast<int>(sum);
}

int kvoNMEA::CheckNmeaChecksum(const std::string& text) {
    const size_t first_star = text.find('*');
    if (first_star == std::string::npos) return -1;
    if (first_star < 5) return 0;
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') clean += c;
    const size_t star = clean.find('*');
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(clean[i]);
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", sum & 0xFF);
    // The given checksum is the last two characters: lower-case digits and
    // anything after them but the line end fail.
    return clean.compare(clean.size() - 2, 2, expected) == 0 ? 1 : 0;
}

std::string kvoNMEA::SentenceSummary() const {
    std::string out;
    long long total = 0;
    int index = 0;
    for (const auto& [address, count] : m_SentenceCounts) {
        ++index;
        // The address is appended as plain text: a "%" in it is printed as is.
        out += "\t";
        out += address;
        out += "      \t:: ";
        out += std::to_string(count);
        if (index % 2 == 0) out += "\r\n";
        total += count;
    }
    char tail[96];
    std::snprintf(tail, sizeof tail, "\r\nTOTAL NMEA SENTENCES RECEIVED = %lld, (%zu different)",
                  total, m_SentenceCounts.size());
    return out + tail;
}

void kvoNMEA::OnShowNmeaSummary(int checked) {
    m_bShowSummary = checked ? 1 : 0;
}

void kvoNMEA::OnClearWindow() {
    m_SentenceCounts.clear();
    DropPendingRawText();
    if (m_pWindow) m_pWindow->SetRawText("");
}

void kvoNMEA::CountSentence(const std::string& address) {
    auto known = m_SentenceCounts.find(address);
    if (known == m_SentenceCounts.end() && m_SentenceCounts.size() >= kMaxSentenceAddresses)
        known = m_SentenceCounts.try_emplace(kOtherAddresses, 0).first;
    if (known == m_SentenceCounts.end()) known = m_SentenceCounts.emplace(address, 0).first;
    known->second += 1;
}

int64_t kvoNMEA::ReplayFileLength() {
    // The replay measures its file once a tick; a file handed over without
    // a replay start is measured here.
    if (m_ReplayProgress.file_length >= 0) return m_ReplayProgress.file_length;
    if (!m_ReplayFile.is_open()) return 0;
    m_ReplayFile.clear();
    const auto here = m_ReplayFile.tellg();
    m_ReplayFile.seekg(0, std::ios::end);
    const auto length = m_ReplayFile.tellg();
    m_ReplayFile.seekg(here < 0 ? std::streamoff(0) : std::streamoff(here));
    return length < 0 ? 0 : static_cast<int64_t>(length);
}

void RawNmeaWindowLink::QueueWindowTexts(kvoNMEA& hub) {
    hub.ShowWindowTexts();
}

int kvoNMEA::ReceiveText(const std::string& line, int port) {
    m_nSentences += 1;
    m_nBytes += static_cast<int64_t>(line.size()) + 1;

    if (m_ReplayState == 2 && ReplayFileLength() <= 0) m_ReplayState = 5;
    // The counters are written once the events in hand are done: a replay
    // tick feeds hundreds of lines and only the last values can be seen.
    if (WindowShown()) {
        m_WindowTexts.counters = true;
        m_WindowTexts.last_line_bytes = line.size() + 1;
        m_pWindow->QueueWindowTexts(*this);
    }
    // A log that failed to open is skipped; the line is still parsed.
    if (m_bLogRaw && m_RawLog.is_open()) m_RawLog << line;

    if (ParseSentence(line, nullptr, port) == 0) m_nSkipped += 1;
    return 1;
}

void kvoNMEA::ShowWindowTexts() {
    PendingWindowTexts pending = std::move(m_WindowTexts);
    m_WindowTexts = {};
    if (!WindowShown()) return;
    if (pending.counters) {
        char text[96];
        const int64_t length = m_ReplayState == 2 ? ReplayFileLength() : 0;
        if (m_ReplayState != 2) {
            std::snprintf(text, sizeof text, "%5.2f Kb", m_nBytes / 1024.0);
            m_pWindow->SetItemText(kCtlTotalBytes, text);
        } else if (length > 0) {
            std::snprintf(text, sizeof text, "%5.1f/%.0f Kb (%.1f%%)", m_nBytes / 1024.0,
                          length / 1024.0, m_nBytes * 100.0 / length);
            m_pWindow->SetItemText(kCtlTotalBytes, text);
        }
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(m_nSentences));
        m_pWindow->SetItemText(kCtlSentenceCount, text);
        std::snprintf(text, sizeof text, "%zu bytes", pending.last_line_bytes);
        m_pWindow->SetItemText(kCtlBytesRead, text);
    }
    // The newest line goes on top.
    std::string on_top;
    on_top.reserve(pending.on_top_bytes);
    for (auto it = pending.on_top.rbegin(); it != pending.on_top.rend(); ++it) on_top += *it;
    if (pending.replace)
        m_pWindow->SetRawText(on_top + pending.base);
    else if (!on_top.empty())
        m_pWindow->InsertRawTextAtTop(on_top);
}

size_t kvoNMEA::PendingRawTextLength() {
    PendingWindowTexts& p = m_WindowTexts;
    if (!p.length_known && !p.replace) {
        p.shown_length = m_pWindow->RawTextLength();
        p.length_known = true;
    }
    return (p.replace ? p.base.size() : p.shown_length) + p.on_top_bytes;
}

void kvoNMEA::PutRawTextOnTop(const std::string& text) {
    PendingRawTextLength();  // the window's length before this line
    m_WindowTexts.on_top.push_back(text);
    m_WindowTexts.on_top_bytes += text.size();
    m_pWindow->QueueWindowTexts(*this);
}

void kvoNMEA::ReplaceRawText(const std::string& text) {
    DropPendingRawText();
    m_WindowTexts.replace = true;
    m_WindowTexts.base = text;
    m_pWindow->QueueWindowTexts(*this);
}

void kvoNMEA::DropPendingRawText() {
    PendingWindowTexts& p = m_WindowTexts;
    p.replace = false;
    p.base.clear();
    p.on_top.clear();
    p.on_top_bytes = 0;
    p.length_known = false;
}

void kvoNMEA::EchoLine(const std::string& text) {
    if (m_bShowSummary) {
        ReplaceRawText(SentenceSummary());
    } else {
        PutRawTextOnTop(text);
    }
}

// Sentence types in the order they are tested. Rows with `network` set are
// also tested for lines from a network connection, whose own-ship data go
// into a remote target instead of the own ship. A line with fewer fields
// than `fewest` (the address field counts) is not handed to its handler: it
// is recognised, and counts as used unless `short_unused` says otherwise.
// Rows with `fewest` 0 leave every length test to their handler.
const kvoNMEA::HandlerRow kvoNMEA::kHandlers[] = {
    // type  network fewest short_unused handler
    {"HDT", true, 2, false, &kvoNMEA::OnHDT},
    {"HDM", true, 2, false, &kvoNMEA::OnHDM},
    {"HCC", true, 2, false, &kvoNMEA::OnHDM},
    {"HCD", true, 2, false, &kvoNMEA::OnHDM},
    {"HDG", true, 2, false, &kvoNMEA::OnHDG},
    {"VHW", true, 6, false, &kvoNMEA::OnVHW},
    {"RMC", true, 10, true, &kvoNMEA::OnRMC},
    {"VTG", true, 8, false, &kvoNMEA::OnVTG},
    {"GGA", true, 10, false, &kvoNMEA::OnGGA},
    {"GLL", true, 5, false, &kvoNMEA::OnGLL},
    {"GLP", true, 6, false, &kvoNMEA::OnGLP},
    {"GSA", false, 0, false, &kvoNMEA::OnGSA},
    {"GSV", false, 0, false, &kvoNMEA::OnGSV},
    {"ZDA", true, 6, false, &kvoNMEA::OnZDA},
    {"ZTG", false, 4, false, &kvoNMEA::OnZTG},
    {"VPW", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"VWR", false, 0, false, &kvoNMEA::OnVWR},
    {"VWT", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    // The wind sentences forward every line to the autopilot before their
    // own checks, so their handlers test the length themselves.
    {"MWD", false, 0, false, &kvoNMEA::OnMWD},
    {"MWV", false, 0, false, &kvoNMEA::OnMWV},
    // A short depth sentence still stores a depth of 0 (and runs the alarms).
    {"DBK", false, 0, false, &kvoNMEA::OnDBK},
    {"DBS", false, 0, false, &kvoNMEA::OnDBS},
    {"DBT", false, 3, false, &kvoNMEA::OnDBT},
    {"DPT", false, 3, false, &kvoNMEA::OnDPT},
    {"RMA", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"RMB", false, 12, false, &kvoNMEA::OnRMB},
    {"RME", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"RMZ", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"R00", false, 0, false, &kvoNMEA::OnR00},
    {"RTE", false, 0, false, &kvoNMEA::OnRTE},
    {"SGD", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"RSD", false, 14, false, &kvoNMEA::OnRSD},
    {"TTM", false, 15, false, &kvoNMEA::OnTTM},
    {"TLL", true, 9, false, &kvoNMEA::OnTLL},
    {"TLB", true, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"WCV", false, 4, false, &kvoNMEA::OnWCV},
    {"WDC", false, 4, false, &kvoNMEA::OnWDC},
    {"WDR", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"WPL", false, 6, false, &kvoNMEA::OnWPL},
    {"RSA", false, 5, false, &kvoNMEA::OnRSA},
    {"MTW", false, 3, false, &kvoNMEA::OnMTW},
    {"VLW", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"XTE", false, 5, false, &kvoNMEA::OnXTE},
    {"APA", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"APB", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"ASD", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"BOD", false, 7, false, &kvoNMEA::OnBOD},
    {"BWC", false, 13, false, &kvoNMEA::OnBWC},
    {"BWR", false, 13, false, &kvoNMEA::OnBWC},
    {"BWW", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"AAM", false, 0, false, &kvoNMEA::OnRecognisedOnly},
    {"ALR", false, 6, false, &kvoNMEA::OnALR},
    {"TXT", false, 5, false, &kvoNMEA::OnTXT},
    {"XDR", false, 5, false, &kvoNMEA::OnXDR},
};

std::span<const kvoNMEA::HandlerRow> kvoNMEA::TypeRows() {
    return kHandlers;
}

const kvoNMEA::HandlerRow* kvoNMEA::FindHandler(const std::string& address, bool network) const {
    // The sentence type is the last three characters; the talker plays no part.
    if (address.size() < 3) return nullptr;
    const char* type = address.c_str() + address.size() - 3;
    for (const HandlerRow& row : kHandlers) {
        if (std::memcmp(row.type, type, 3) != 0) continue;
        if (network && !row.network) return nullptr;
        return &row;
    }
    return nullptr;
}

int kvoNMEA::ParseSentence(std::string line, CWanTarget* connection, int port, bool network) {
    network = network || connection != nullptr;
    int used = 0;
    try {
        NmeaSentence s;
        s.line = &line;
        s.connection = connection;
        s.port = port;
        if (connection) {
            // The remote ship's identity and name, for the handlers' reports.
            s.net_target = std::make_unique<CTargets>();
            s.net_target->m_Kind = kTargetKindRemote;
            if (connection->m_TargetId == 0) connection->m_TargetId = TakeReservedIdentity();
            s.net_target->m_Mmsi = connection->m_TargetId;
            s.net_target->m_Name = connection->m_Name;
            s.net_target->m_Altitude = 0;
        }

        if (m_bMultiplex) ForwardToMultiplexer(line);
        if (line.empty()) return 0;

        if (line[0] == '!') {
            if (WindowShown()) EchoLine(EndsWithCrLf(line) ? line : line + "\r\n");
            s.net_target.reset();
            return OnAisSentence(line, port);
        }
        if (line[0] != '$') return 0;

        // Checksums are verified only for serial ports whose setting asks for
        // it; replayed and network lines never.
        const bool serial = port >= 1 && port <= 4;
        if (serial && m_pView && m_pView->CommChecksums(port)) {
            if (line.find('*') == std::string::npos) return 0;
            if (CheckNmeaChecksum(line) == 0) return 0;
        }

        // The work copy ends before the "*"; without one it keeps its line end.
        const size_t star = line.find('*');
        const size_t work_end = (star == std::string::npos) ? line.size() : star;

        // Split at every ","; an empty field but the last reads "0".
        size_t start = 0;
        for (;;) {
            const size_t comma = line.find(',', start);
            const size_t end = (comma == std::string::npos || comma > work_end) ? work_end : comma;
            s.f.emplace_back(line, start, end - start);
            s.empty.push_back(end == start);
            if (end == work_end) break;
            start = end + 1;
        }
        for (size_t i = 1; i + 1 < s.f.size(); ++i)
            if (s.empty[i]) s.f[i] = "0";

        if (WindowShown()) {
            if (m_bShowSummary) {
                ReplaceRawText(SentenceSummary());
            } else if (PendingRawTextLength() >= kRawTextLimit) {
                ReplaceRawText("\r\n");
            } else {
                std::string work = s.f[0];
                for (size_t i = 1; i < s.f.size(); ++i) work += "," + s.f[i];
                PutRawTextOnTop(EndsWithCrLf(work) ? work : work + "<|\r\n");
            }
        }

        CountSentence(s.f[0]);

        used = DispatchByAddress(s, network);
        if (used == kGoOn) {
            used = 0;
            if (const HandlerRow* row = FindHandler(s.f[0], network)) {
                if (s.n() >= row->fewest)
                    used = (this->*(row->handle))(s);
                else
                    used = row->short_unused ? 0 : 1;
            }
        }
        // The depth alarms test the water depth this line has just stored.
        if (m_bDepthArrived) TestDepthAlarms();
    } catch (...) {
        // A line that breaks a handler is not used; the hub keeps what it had.
        return 0;
    }
    if (used && WindowShown()) m_pWindow->ShowHubValues();
    return used ? 1 : 0;
}
