#include "platform/process/program_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/uiqueue/ui_queue.h"

extern char** environ;

namespace kvo::process {

namespace {

int StatusOf(int wait_status) {
    if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    return -1;
}

ProgramLauncher* g_launcher = nullptr;

}  // namespace

int SpawnLauncher::Start(const std::string& program, const std::vector<std::string>& args,
                         EndedHandler ended) {
    // argv[0] is the program's own name, as a shell would pass it.
    const size_t slash = program.rfind('/');
    std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
    std::vector<char*> argv;
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // A bare name is looked up along PATH; a name with a "/" is used as it is.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) return error;
    // The waiting thread owns nothing of ours but the handler: it may
    // outlive a window that started the program.
    std::thread([pid, ended = std::move(ended)]() mutable {
        int wait_status = 0;
        while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
        }
        const int status = StatusOf(wait_status);
        kvo::uiqueue::PostToUi([ended = std::move(ended), status] {
            if (ended) ended(status);
        });
    }).detach();
    return 0;
}

int RecordingLauncher::Start(const std::string& program, const std::vector<std::string>& args,
                             EndedHandler ended) {
    started.push_back({program, args});
    if (result != 0) return result;
    m_Ended = std::move(ended);
    return 0;
}

void RecordingLauncher::Finish(int status) {
    EndedHandler ended = std::move(m_Ended);
    m_Ended = nullptr;
    kvo::uiqueue::PostToUi([ended = std::move(ended), status] {
        if (ended) ended(status);
    });
}

ProgramLauncher& Launcher() {
    static SpawnLauncher spawn;
    return g_launcher ? *g_launcher : spawn;
}

void SetLauncher(ProgramLauncher* launcher) {
    g_launcher = launcher;
}

}  // namespace kvo::process
