#include "linkscout/app/port_test_run.h"

#include <algorithm>
#include <cctype>

#include "linkscout/app/linkscout_strings.h"
#include "platform/uiqueue/ui_queue.h"

namespace linkscout {

namespace {

bool IsBluetooth(std::string description) {
    for (char& c : description) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return description.find("BLUETOOTH") != std::string::npos;
}

}  // namespace

PortTestRun::PortTestRun(kvo::profile::ProfileStore& store, TestRunHooks hooks)
    : m_Store(store), m_Hooks(std::move(hooks)) {}

PortTestRun::~PortTestRun() {
    m_Stop = true;
    if (m_Worker.joinable()) m_Worker.join();
}

bool PortTestRun::Start(const std::vector<PortRow>& rows) {
    if (m_Running) return false;
    if (m_Worker.joinable()) m_Worker.join();
    m_Stop = false;
    m_Running = true;
    m_Worker = std::thread([this, rows] { Run(rows); });
    return true;
}

void PortTestRun::Run(std::vector<PortRow> rows) {
    const std::weak_ptr<int> alive = m_Alive;
    // Everything the UI sees goes through its queue, and is dropped when the
    // run's owner has gone by then.
    auto post = [alive](std::function<void()> task) {
        kvo::uiqueue::PostToUi([alive, task = std::move(task)] {
            if (alive.lock()) task();
        });
    };
    auto log = [&](const std::string& text) { post([this, text] { m_Hooks.log(text); }); };

    int nmea_rows = 0;
    bool aborted = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PortRow& row = rows[i];
        if (m_Stop) {
            log("\r\n-----------\r\n... aborted ...");
            aborted = true;
            break;
        }
        if (row.item == kGarminItem) continue;
        RowResult result;
        result.index = i;
        if (row.skip) {
            log("\r\nCOM" + std::to_string(row.item) + " Skip.\r\n");
            result.identified = kTextNotTested;
            post([this, result] { m_Hooks.row(result); });
            continue;
        }
        log("\r\nCOM" + std::to_string(row.item) + " Testing...\r\n");
        if (PortTestMarkerSet(m_Store, row.item) && m_Hooks.skip_unfinished &&
            m_Hooks.skip_unfinished(row.item)) {
            log(std::string("* ") + kTextNotTested + " *\r\n");
            result.tick_skip = true;
            result.identified = kTextNotTested;
            post([this, result] { m_Hooks.row(result); });
            continue;
        }
        std::unique_ptr<kvo::serial::SerialLine> port = m_Hooks.make_port();
        ProbeHooks probe;
        probe.log = log;
        probe.beep = m_Hooks.beep;
        probe.stop = &m_Stop;
        probe.clock = m_Hooks.clock;
        const ProbeOutcome out =
            ProbePort(*port, {row.device, row.item, IsBluetooth(row.description)}, m_Store, probe);
        result.nmea = out.nmea == 1;
        result.baud = out.rate;
        result.identified = out.status;
        if (result.nmea) ++nmea_rows;
        post([this, result] { m_Hooks.row(result); });
    }
    aborted = aborted || m_Stop;
    post([this, nmea_rows, aborted] {
        m_Running = false;
        m_Hooks.finished(nmea_rows, aborted);
    });
}

void ApplyRowResult(LinkscoutDlgForm& form, const RowResult& r) {
    if (r.index >= form.rows.size()) return;
    PortRow& row = form.rows[r.index];
    if (r.tick_skip) row.skip = true;
    row.nmea = r.nmea ? kTextYes : "";
    row.baud = r.baud;
    row.identified = r.identified;
}

}  // namespace linkscout
