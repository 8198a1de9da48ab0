#pragma once
// A hub for tests: its own filters (all off), a settable millisecond clock,
// a recording raw-data window and a chart view with per-port checksum flags.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/hub/hub.h"

namespace hubtest {

inline int64_t g_now_ms = 1000000;
inline int64_t FakeClockMs() {
    return g_now_ms;
}

// "$" + body + "*" + checksum + CR LF; the checksum computed here, apart from
// the code under test.
inline std::string Sentence(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "$" + body + tail;
}

class RecordingWindow : public RawNmeaWindowLink {
  public:
    void SetItemText(int id, const std::string& text) override { items.push_back({id, text}); }
    void EnableItem(int id, bool enable) override { enabled.push_back({id, enable}); }
    size_t RawTextLength() const override { return raw.size(); }
    void SetRawText(const std::string& text) override { raw = text; }
    void InsertRawTextAtTop(const std::string& text) override { raw = text + raw; }
    void ShowHubValues() override { ++refreshes; }
    int SelectedPage() const override { return page; }
    void RedrawSatellites() override { ++redraws; }

    std::string ItemText(int id) const {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->first == id) return it->second;
        return {};
    }

    std::vector<std::pair<int, std::string>> items;
    std::vector<std::pair<int, bool>> enabled;
    std::string raw;
    int refreshes = 0;
    int redraws = 0;
    int page = 0;
};

class ChecksumView : public NmeaViewLink {
  public:
    bool CommChecksums(int port) const override { return port >= 1 && port <= 4 && on[port]; }
    bool on[5] = {false, false, false, false, false};
};

struct TestHub {
    TestHub() {
        g_now_ms = 1000000;
        hub.m_pClockMs = &FakeClockMs;
        hub.m_pFilters = &filters;
        hub.m_FixClock = g_now_ms;
        hub.m_pView = &view;
    }
    void ShowWindow() {
        hub.m_pWindow = &window;
        hub.m_bVisible = 1;
    }
    // Feeds the lines as a serial port without checksums would.
    void Feed(const std::vector<std::string>& lines, int port = 1) {
        for (const std::string& l : lines) hub.ReceiveText(l, port);
    }
    DampenFilters filters;
    ChecksumView view;
    RecordingWindow window;
    kvoNMEA hub;
};

// A run of sentences (as bodies without "$" and checksum) fed to a fresh
// hub, and what the hub must hold after them.
struct SentenceCase {
    const char* what;
    std::vector<std::string> bodies;
    std::function<void(const kvoNMEA&)> check;
};

// Feeds each case to a fresh hub as serial port 1 and checks it; with
// `every_line_used` the parser must also have used every line.
inline void RunSentenceCases(const std::vector<SentenceCase>& cases,
                             const std::function<void(TestHub&)>& setup, bool every_line_used) {
    for (const SentenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestHub t;
        if (setup) setup(t);
        for (const std::string& b : c.bodies) t.hub.ReceiveText(Sentence(b), 1);
        c.check(t.hub);
        if (every_line_used) {
            EXPECT_EQ(t.hub.m_nSkipped, 0);
        }
    }
}

}  // namespace hubtest
