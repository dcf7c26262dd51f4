#include "runprocess.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drains what is ready in a non-blocking pipe.
void Drain(int fd, std::string& into) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        into.append(buffer, static_cast<std::size_t>(got));
}

// The state letter of /proc/PID/stat: R running, S sleeping, T stopped, Z
// ended; '?' once the process is gone.
char ProcessState(pid_t child) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return '?';
    // The name in parentheses may hold blanks and parentheses itself.
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

} // namespace

void StopProcess(pid_t child) {
    ::kill(child, SIGSTOP);
    for (int i = 0; i < 10000; ++i) {
        const char state = ProcessState(child);
        if (state == 'T' || state == 't' || state == 'Z' || state == 'X' || state == '?')
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

ProcessResult RunProcess(const std::vector<std::string>& argv, int timeoutSeconds,
                         const std::function<void()>& inChild,
                         const std::function<void(pid_t)>& whileRunning) {
    ProcessResult result;
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return result;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // The interrupting signals at their default, as a terminal starts a
        // program, whatever the tests were started with (a background job
        // of a shell script ignores SIGINT, and the program keeps it so).
        for (const int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
            ::signal(signalNumber, SIG_DFL);
        if (inChild)
            inChild();
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    ::fcntl(err[0], F_SETFL, O_NONBLOCK);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    rusage usage{};
    for (;;) {
        Drain(out[0], result.out);
        Drain(err[0], result.err);
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (done == 0 && whileRunning)
            whileRunning(child);
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            result.timedOut = done >= 0;
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Drain(out[0], result.out);
    Drain(err[0], result.err);
    ::close(out[0]);
    ::close(err[0]);
    if (!result.timedOut && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    if (!result.timedOut && WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.maxResidentKilobytes = usage.ru_maxrss;
    return result;
}
