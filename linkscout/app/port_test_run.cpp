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
    : store_(store), hooks_(std::move(hooks)) {}

PortTestRun::~PortTestRun() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

bool PortTestRun::Start(const std::vector<PortRow>& rows) {
    if (running_) return false;
    if (worker_.joinable()) worker_.join();
    stop_ = false;
    running_ = true;
    worker_ = std::thread([this, rows] { Run(rows); });
    return true;
}

void PortTestRun::Run(std::vector<PortRow> rows) {
    const std::weak_ptr<int> alive = alive_;
    // Everything the UI sees goes through its queue, and is dropped when the
    // run's owner has gone by then.
    auto post = [alive](std::function<void()> task) {
        kvo::uiqueue::PostToUi([alive, task = std::move(task)] {
            if (alive.lock()) task();
        });
    };
    auto log = [&](const std::string& text) { post([this, text] { hooks_.log(text); }); };

    int nmea_rows = 0;
    bool aborted = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PortRow& row = rows[i];
        if (stop_) {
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
            post([this, result] { hooks_.row(result); });
            continue;
        }
        log("\r\nCOM" + std::to_string(row.item) + " Testing...\r\n");
        if (PortTestMarkerSet(store_, row.item) && hooks_.skip_unfinished &&
            hooks_.skip_unfinished(row.item)) {
            log(std::string("* ") + kTextNotTested + " *\r\n");
            result.tick_skip = true;
            result.identified = kTextNotTested;
            post([this, result] { hooks_.row(result); });
            continue;
        }
        std::unique_ptr<kvo::serial::SerialLine> port = hooks_.make_port();
        ProbeHooks probe;
        probe.log = log;
        probe.beep = hooks_.beep;
        probe.stop = &stop_;
        probe.clock = hooks_.clock;
        const ProbeOutcome out =
            ProbePort(*port, {row.device, row.item, IsBluetooth(row.description)}, store_, probe);
        result.nmea = out.nmea == 1;
        result.baud = out.rate;
        result.identified = out.status;
        if (result.nmea) ++nmea_rows;
        post([this, result] { hooks_.row(result); });
    }
    aborted = aborted || stop_;
    post([this, nmea_rows, aborted] {
        running_ = false;
        hooks_.finished(nmea_rows, aborted);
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
