// Child processes for the tests: fork, redirect, exec; polled waits with deadlines.
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/ScratchFolder.h"

// Starts a command with its three standard streams tied to files, and follows it by polling until
// it ends or a deadline passes. The constructor forks; from then on running() does the polling and
// records the exit status, and waiting, signalling and destruction all ask it first. runToEnd puts
// the whole sequence together: write the input, start, wait, then read the captured output.
extern char** environ;

namespace {

// A wait polls at first every 0.2 ms, so a short command costs next to nothing more,
// then backs off to every 10 ms for a long one.
constexpr auto firstPoll = std::chrono::microseconds(200);
constexpr auto longestPoll = std::chrono::microseconds(10000);

// The pointers lead into words, which must stay alive and unchanged while they are used; the
// closing null ends the list for exec.
std::vector<char*> pointersTo(const std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

bool redirect(const std::string& path, int flags, int descriptor) {
    const int opened = open(path.c_str(), flags, 0644);
    if (opened < 0) return false;
    const bool moved = dup2(opened, descriptor) >= 0;
    close(opened);
    return moved;
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildSetup& setup) {
    // Everything the child needs is made before the fork: the child only redirects and execs.
    std::vector<char*> argv = pointersTo(command);
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    variables.insert(variables.end(), setup.environment.begin(), setup.environment.end());
    // Taken only once variables is complete, since a growing vector may move its strings.
    std::vector<char*> envp = pointersTo(variables);
    processId = fork();
    // The parent leaves here, also when fork failed with -1; running() then reports false and no
    // exit status is ever set.
    if (processId != 0) return;
    if (!redirect(setup.standardInput, O_RDONLY, STDIN_FILENO) ||
        !redirect(setup.standardOutput, O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO) ||
        !redirect(setup.standardError, O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)) {
        // _exit skips the exit handlers and stream buffers copied from the parent. 126 means the
        // setup failed, 127 below that the command could not be executed.
        _exit(126);
    }
    if (setup.memoryLimit > 0) {
        const struct rlimit limit = {setup.memoryLimit, setup.memoryLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
}

ChildProcess::~ChildProcess() {
    if (!running()) return;
    kill(processId, SIGKILL);
    int waitStatus = 0;
    // Waits for the killed child so that no zombie remains, trying again when a signal interrupts
    // the wait.
    while (waitpid(processId, &waitStatus, 0) < 0 && errno == EINTR) {
    }
}

bool ChildProcess::running() {
    // Once the child is reaped its id may be reused, so a recorded status rules out another
    // waitpid.
    if (processId <= 0 || exitStatus) return false;
    int waitStatus = 0;
    const pid_t reaped = waitpid(processId, &waitStatus, WNOHANG);
    if (reaped != processId) return reaped == 0;
    if (WIFEXITED(waitStatus)) exitStatus = WEXITSTATUS(waitStatus);
    else if (WIFSIGNALED(waitStatus)) exitStatus = 128 + WTERMSIG(waitStatus);
    else exitStatus = -1;
    return false;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = firstPoll;
    while (running()) {
        // Checked after running(), so a child that has ended is reported even past the deadline;
        // on timeout it is left running.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(pause);
        // Pauses go 0.2, 0.4, 0.8 and so on to 6.4 ms, then stay at 10 ms.
        pause = std::min(pause * 2, longestPoll);
    }
    return exitStatus;
}

void ChildProcess::signal(int number) {
    if (running()) kill(processId, number);
}

FinishedRun runToEnd(const std::vector<std::string>& command, const std::string& standardInput,
                     std::chrono::milliseconds timeout, size_t memoryLimit) {
    ScratchFolder capture;
    ChildSetup setup;
    setup.standardInput = capture.write("in", standardInput);
    setup.standardOutput = capture.path("out");
    setup.standardError = capture.path("err");
    setup.memoryLimit = memoryLimit;
    FinishedRun run;
    {
        // The inner block ends the child's life before its output is read: after a timeout the
        // destructor kills it, and the status is -1.
        ChildProcess child(command, setup);
        const std::optional<int> status = child.waitForExit(timeout);
        run.status = status ? *status : -1;
    }
    run.out = contentOf(setup.standardOutput);
    run.err = contentOf(setup.standardError);
    return run;
}
