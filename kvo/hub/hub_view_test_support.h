#pragma once
// A chart view for the parser's tests of distress, alarm and man-overboard
// sentences: it records the man-overboard calls, keeps a waypoint list for
// the hub to look into and hands out port objects per slot.

#include <string>
#include <vector>

#include "kvo/hub/hub_test_support.h"

namespace hubtest {

class RecordingView : public ChecksumView {
  public:
    struct Waypoint {
        std::string name;
        double lat = 0;
        double lng = 0;
        bool deleted = false;
        bool duplicate = false;
    };
    struct Move {
        double lat, lng;
        std::string note_prefix;
    };

    bool IsManOverBoardActive() const override { return mob_active; }
    void StartManOverBoard(int quiet) override {
        starts.push_back(quiet);
        // As the view does: the first call starts the procedure.
        mob_active = true;
    }
    bool MoveManOverBoardWaypoint(double lat, double lng, const std::string& prefix) override {
        moves.push_back({lat, lng, prefix});
        return true;
    }
    void VisitWaypoints(const std::function<bool(const ListedWaypoint&)>& visit) const override {
        for (const Waypoint& w : waypoints)
            if (visit({w.name, w.lat, w.lng, w.deleted, w.duplicate})) return;
    }
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot >= 0 && slot < 5 ? ports[slot] : nullptr;
    }

    bool mob_active = false;
    std::vector<int> starts;
    std::vector<Move> moves;
    std::vector<Waypoint> waypoints;
    kvo::serial::SerialPort* ports[5] = {};
};

// A test hub whose chart view is a RecordingView.
struct ViewHub : TestHub {
    ViewHub() { hub.m_pView = &recording; }
    // One sentence body from serial port 1 (no checksum test), as received.
    int Receive(const std::string& body, int port = 1) {
        const long skipped = hub.m_nSkipped;
        hub.ReceiveText(Sentence(body), port);
        return hub.m_nSkipped == skipped ? 1 : 0;
    }
    RecordingView recording;
};

}  // namespace hubtest
