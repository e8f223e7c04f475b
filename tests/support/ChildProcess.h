// The tests' one way to run a program: fork and exec, standard streams from and to
// files, every wait bounded by a deadline, and a stop by the child's own PID.
//
//     ScratchFolder files;
//     ChildSetup setup;
//     setup.standardOutput = files.path("out");
//     ChildProcess child({"xdotool", "key", "Escape"}, setup);
//     std::optional<int> status = child.waitForExit(std::chrono::seconds(10));
//
// runToEnd does just that and hands back the status and both outputs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct ChildSetup {
    std::string standardInput = "/dev/null";   // a file read as standard input
    std::string standardOutput = "/dev/null";  // files written (created or emptied first)
    std::string standardError = "/dev/null";
    std::vector<std::string> environment;  // "NAME=value" entries added to the test's own
    size_t memoryLimit = 0;                // bytes of address space (RLIMIT_AS); 0 for no cap
};

class ChildProcess {
public:
    // Starts command[0] (looked up on PATH when it holds no slash) with the rest as its
    // arguments; no shell is involved. A program that cannot start exits with 127,
    // one whose streams or limit cannot be set up with 126.
    explicit ChildProcess(const std::vector<std::string>& command, const ChildSetup& setup = ChildSetup());
    // Kills the child (SIGKILL, by its PID) if it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True while the child has not ended.
    bool running();
    // Waits for the child to end: its exit status (0 to 255; 128 + n after signal n),
    // or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // Sends the signal to the child, by its PID, while it runs.
    void signal(int number);
    pid_t pid() const { return processId; }

private:
    pid_t processId = -1;
    std::optional<int> exitStatus;
};

struct FinishedRun {
    int status = -1;  // exit status (128 + n after signal n); -1 when it ran past the timeout
    std::string out;
    std::string err;
};

// Runs command to its end with standardInput as its standard input and hands back its
// status and both outputs; a child still running after timeout is killed.
FinishedRun runToEnd(const std::vector<std::string>& command, const std::string& standardInput = "",
                     std::chrono::milliseconds timeout = std::chrono::seconds(60), size_t memoryLimit = 0);
