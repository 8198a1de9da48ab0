#pragma once
// Starting another program without waiting for it (the port configurator,
// say): the UI thread goes on with its timers and alarms while the program
// runs, and learns of its end through the UI queue.

#include <functional>
#include <string>
#include <vector>

namespace kvo::process {

// How a program ended: its exit code, or 128 + the signal that ended it.
using EndedHandler = std::function<void(int status)>;

class ProgramLauncher {
  public:
    virtual ~ProgramLauncher() = default;
    // Starts `program` (a path, or a bare name looked up along PATH; no
    // command shell reads it) with `args` after its name. `ended` runs on the UI thread once the
    // program has ended. 0 when it started, else the operating system's error number: ENOENT when
    // the file or its folder is missing, EACCES when it may not run.
    virtual int Start(const std::string& program, const std::vector<std::string>& args,
                      EndedHandler ended) = 0;
};

// posix_spawn, and a waiting thread per program that posts its end.
class SpawnLauncher : public ProgramLauncher {
  public:
    int Start(const std::string& program, const std::vector<std::string>& args,
              EndedHandler ended) override;
};

// Records what was started and answers with `result`; Finish ends the last
// program started, through the UI queue as the real one does.
class RecordingLauncher : public ProgramLauncher {
  public:
    struct Started {
        std::string program;
        std::vector<std::string> args;
    };
    int Start(const std::string& program, const std::vector<std::string>& args,
              EndedHandler ended) override;
    void Finish(int status);

    std::vector<Started> started;
    int result = 0;

  private:
    EndedHandler m_Ended;
};

// The launcher the program uses (SpawnLauncher unless replaced); nullptr
// restores it.
ProgramLauncher& Launcher();
void SetLauncher(ProgramLauncher* launcher);

}  // namespace kvo::process
