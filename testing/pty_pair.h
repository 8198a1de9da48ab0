#pragma once
// A pseudo-terminal pair standing in for a serial instrument: the program
// opens the terminal end by its path (or by a link that a test re-points
// when it "plugs the device in again"); the test writes what the instrument
// sends into the other end and reads what the program sends. Closing the
// instrument's end is pulling the plug.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace kvo::testing {

class PtyPair {
  public:
    // A new pair; when `link` is given, it is (re)made to point at the
    // terminal end and Path() answers with it.
    explicit PtyPair(const std::filesystem::path& link = {});
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // What the program opens.
    std::string Path() const;
    // The terminal end's own device (/dev/pts/N).
    const std::string& TerminalPath() const { return m_Terminal; }

    // Writes everything into the instrument's end (waits while the
    // terminal's buffer is full, at most `limit`); false on failure.
    bool Send(const std::string& bytes,
              std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    // What the program wrote, gathered until `expected` bytes or `limit`.
    std::string Receive(size_t expected, std::chrono::milliseconds limit);
    // Pulls the plug: the program's end hangs up and the link goes.
    void Unplug();
    bool Plugged() const { return m_Master >= 0; }

  private:
    int m_Master = -1;
    std::string m_Terminal;
    std::filesystem::path m_Link;
};

// Runs the UI queue until `done()` holds or `limit` passes; true when done.
bool DrainUiUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

}  // namespace kvo::testing
