#pragma once
// A serial port as the program writes to it. The chart view owns one port
// object per slot; the ship-state hub and the alarm player write sentences
// through it. Writes to one port never overlap, whichever thread makes them.

#include <mutex>
#include <string>
#include <vector>

namespace kvo::serial {

class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual bool IsOpen() const = 0;
    // Queues the bytes for sending; false when the port is closed or the
    // write failed. Safe from any thread.
    virtual bool Write(const std::string& bytes) = 0;
};

// The test double: an open port that keeps what was written to it.
class RecordingPort : public SerialPort {
public:
    bool IsOpen() const override;
    bool Write(const std::string& bytes) override;
    void SetOpen(bool open);
    std::vector<std::string> Written() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    bool open_ = true;
    std::vector<std::string> written_;
};

}  // namespace kvo::serial
