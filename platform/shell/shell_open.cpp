#include "platform/shell/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace kvo::shell {
namespace {
DocumentOpener* g_opener = nullptr;
}

bool XdgOpener::Open(const std::string& path, const std::string& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string program = "xdg-open";
    // A relative path that begins with "-" would read as an option
    // (xdg-open --version answers 0 and opens nothing); "./" keeps it a path.
    std::string arg = !path.empty() && path[0] == '-' ? "./" + path : path;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running: the opened program lives on; reap it when it ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

DocumentOpener& Opener() {
    static XdgOpener xdg;
    return g_opener ? *g_opener : xdg;
}

void SetOpener(DocumentOpener* opener) {
    g_opener = opener;
}

}  // namespace kvo::shell
