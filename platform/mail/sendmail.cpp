#include "platform/mail/sendmail.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace kvo::mail {
namespace {

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// The output is for a message box, not a log: its first few lines do.
constexpr size_t kOutputLimit = 4096;

}  // namespace

bool IsPlainAddress(const std::string& a) {
    const size_t at = a.find('@');
    if (a.empty() || a[0] == '-' || at == 0 || at == std::string::npos || at + 1 >= a.size() ||
        a.find('@', at + 1) != std::string::npos)
        return false;
    for (unsigned char c : a)
        if (c <= ' ' || c == 0x7F || std::strchr("<>()[],;:\"\\", c)) return false;
    return true;
}

std::string CheckOutgoingMail(const OutgoingMail& m) {
    for (const std::string* field : {&m.m_SenderName, &m.m_SenderAddress, &m.m_To, &m.m_Subject})
        if (HasLineBreak(*field)) return "a header field holds a line break";
    if (!IsPlainAddress(m.m_To)) return "'" + m.m_To + "' is not one plain e-mail address";
    if (!IsPlainAddress(m.m_SenderAddress))
        return "'" + m.m_SenderAddress + "' is not one plain e-mail address";
    return {};
}

std::string RunSendmail(const std::string& program, const std::string& address,
                        const std::string& text, std::chrono::milliseconds timeout) {
    if (program.empty()) return "no sendmail program is set";
    // A socket, not a pipe, for the input: a program that exits early gives
    // a write error instead of a SIGPIPE that would end this program.
    int in[2], out[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
        return std::string("cannot start ") + program + ": " + std::strerror(errno);
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return std::string("cannot start ") + program + ": " + std::strerror(errno);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[1], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::string arg0 = program, i = "-i", dashes = "--", to = address;
    char* argv[] = {arg0.data(), i.data(), dashes.data(), to.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[1]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[0]);
        ::close(out[0]);
        return "cannot start " + program + ": " + std::strerror(rc);
    }
    ::fcntl(in[0], F_SETFL, O_NONBLOCK);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);

    std::string output;
    size_t sent = 0;
    bool inputOpen = true, outputOpen = true, exited = false, timedOut = false;
    int status = 0;
    auto drain = [&] {
        char block[1024];
        while (outputOpen) {
            const ssize_t n = ::read(out[0], block, sizeof block);
            if (n > 0) {
                if (output.size() < kOutputLimit) output.append(block, static_cast<size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EINTR && errno != EAGAIN)) outputOpen = false;
            if (n < 0 && errno == EAGAIN) break;
        }
    };
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // Woken by output or room for input; the end of the program itself
        // is looked for at least every 50 ms (a helper it left running may
        // hold its output open).
        pollfd fds[2] = {{outputOpen ? out[0] : -1, POLLIN, 0},
                         {inputOpen ? in[0] : -1, POLLOUT, 0}};
        const int wait = static_cast<int>(std::min<long long>(left.count(), 50));
        if (::poll(fds, 2, wait) < 0 && errno != EINTR) break;
        if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
            const ssize_t n = ::send(in[0], text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<size_t>(n);
            if (n < 0 && errno != EAGAIN && errno != EINTR) sent = text.size();
            if (sent >= text.size()) {
                ::close(in[0]);
                inputOpen = false;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) drain();
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        exited = done == pid || (done < 0 && errno != EINTR);
    }
    if (inputOpen) ::close(in[0]);
    if (timedOut) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    drain();
    ::close(out[0]);
    if (timedOut) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", timeout.count() / 1000.0);
        return program + " did not finish within " + seconds + " s";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    output = Trimmed(output);
    if (WIFSIGNALED(status))
        return program + " ended by signal " + std::to_string(WTERMSIG(status)) +
               (output.empty() ? "" : ": " + output);
    const int code = WEXITSTATUS(status);
    // posix_spawnp's child reports a program it could not run as 127.
    if (code == 127 && output.empty()) return "cannot start " + program;
    return output.empty() ? program + " failed with exit code " + std::to_string(code) : output;
}

}  // namespace kvo::mail
