// The e2e harness: child processes by fork/exec, X queries through xdotool,
// xwininfo and xwd, every wait a poll with a deadline.
#include "e2e/support/TremvisProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <utility>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

static constexpr auto pollInterval = std::chrono::milliseconds(20);

std::string fixturePath(const std::string& name) {
    return std::string(TREMVIS_FIXTURES_DIR) + "/" + name;
}

static std::vector<char*> argumentVector(const std::vector<std::string>& arguments) {
    std::vector<char*> vector;
    for (const std::string& argument : arguments) vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    return vector;
}

static std::optional<int> statusFromWait(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return std::nullopt;
}

static std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

static std::string makeCaptureFile(const char* role) {
    const char* directory = std::getenv("TMPDIR");
    std::string path = std::string(directory != nullptr ? directory : "/tmp") + "/tremvis-e2e-" + role + "-XXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) return std::string();
    close(descriptor);
    return path;
}

CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds timeout) {
    CommandResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return result;
    std::vector<char*> argv = argumentVector(command);
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);

    const auto deadline = Clock::now() + timeout;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd ready{pipeEnds[0], POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) {
            timedOut = polled == 0;
            break;
        }
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(pipeEnds[0]);
    if (timedOut) kill(child, SIGKILL);
    int waitStatus = 0;
    while (waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    const std::optional<int> status = statusFromWait(waitStatus);
    result.status = timedOut || !status ? -1 : *status;
    return result;
}

TremvisProcess::TremvisProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    : outputPath(makeCaptureFile("stdout")), errorPath(makeCaptureFile("stderr")) {
    std::vector<std::string> command{TREMVIS_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argumentVector(command);
    // The child's environment is made before the fork: the child only execs.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp = argumentVector(variables);
    processId = fork();
    if (processId == 0) {
        const int out = open(outputPath.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(errorPath.c_str(), O_WRONLY | O_TRUNC);
        if (out >= 0) dup2(out, STDOUT_FILENO);
        if (err >= 0) dup2(err, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

TremvisProcess::~TremvisProcess() {
    if (processId > 0 && running()) {
        kill(processId, SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
    if (!outputPath.empty()) unlink(outputPath.c_str());
    if (!errorPath.empty()) unlink(errorPath.c_str());
}

bool TremvisProcess::running() {
    if (processId <= 0 || exitStatus) return false;
    int waitStatus = 0;
    const pid_t reaped = waitpid(processId, &waitStatus, WNOHANG);
    if (reaped == processId) {
        exitStatus = statusFromWait(waitStatus);
        if (!exitStatus) exitStatus = -1;
        return false;
    }
    return reaped == 0;
}

std::optional<int> TremvisProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(pollInterval);
    }
    return exitStatus;
}

std::string TremvisProcess::output() const {
    return readFile(outputPath);
}

std::string TremvisProcess::errorOutput() const {
    return readFile(errorPath);
}

bool TremvisProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (output().find(text) != std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pollInterval);
    }
}

bool TremvisProcess::waitForWindows(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    const std::pair<unsigned long*, const char*> wanted[] = {
        {&found.main, "Quellith"}, {&found.topDown, "top down"}, {&found.south, "S looking N"}, {&found.east, "E looking W"}};
    for (;;) {
        // A program that has ended will open no window: give up at once.
        if (!running()) return false;
        bool all = true;
        for (const auto& [window, title] : wanted) {
            if (*window == 0) *window = findWindow(title, std::chrono::milliseconds(0));
            all = all && *window != 0;
        }
        if (all) break;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pollInterval);
    }
    // The status text is the one thing every main-window frame draws whatever
    // the scene; once it shows, the main loop runs and every window has drawn.
    const auto drawn = [](const Screenshot& shot) {
        return shot.count(0, shot.height - 40, shot.width, shot.height, isRed) > 0;
    };
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const Screenshot shot = waitForScreenshot(found.main, drawn, std::max(left, std::chrono::milliseconds(0)));
    return drawn(shot) && running();
}

unsigned long findWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const CommandResult result = runCommand({"xdotool", "search", "--name", "^" + title + "$"});
        unsigned long window = 0;
        if (result.status == 0 && std::sscanf(result.output.c_str(), "%lu", &window) == 1 && window != 0) {
            return window;
        }
        if (Clock::now() >= deadline) return 0;
        std::this_thread::sleep_for(pollInterval);
    }
}

// The integer after label on a line of xwininfo's report.
static int reportValue(const std::string& report, const std::string& label) {
    const size_t at = report.find(label);
    if (at == std::string::npos) return 0;
    return std::atoi(report.c_str() + at + label.size());
}

WindowGeometry windowGeometry(unsigned long window) {
    const CommandResult result = runCommand({"xwininfo", "-id", std::to_string(window)});
    WindowGeometry geometry;
    if (result.status != 0) return geometry;
    geometry.x = reportValue(result.output, "Absolute upper-left X:");
    geometry.y = reportValue(result.output, "Absolute upper-left Y:");
    geometry.width = reportValue(result.output, "Width:");
    geometry.height = reportValue(result.output, "Height:");
    return geometry;
}

Screenshot takeScreenshot(unsigned long window) {
    Screenshot picture;
    const CommandResult result = runCommand({"xwd", "-id", std::to_string(window), "-silent"});
    if (result.status == 0) parseXwd(result.output, picture);
    return picture;
}

bool sendKey(unsigned long window, const std::string& key) {
    // xdotool key --window goes through XSendEvent, which freeglut does not
    // take reliably; focus plus XTEST is what a real keyboard does.
    if (runCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)}).status != 0) return false;
    return runCommand({"xdotool", "key", key}).status == 0;
}

bool dragMouse(unsigned long window, int fromX, int fromY, int toX, int toY, int steps) {
    const std::string id = std::to_string(window);
    const auto moveTo = [&](int x, int y) {
        return runCommand({"xdotool", "mousemove", "--window", id, "--sync", std::to_string(x), std::to_string(y)})
                   .status == 0;
    };
    if (!moveTo(fromX, fromY)) return false;
    if (runCommand({"xdotool", "mousedown", "1"}).status != 0) return false;
    bool moved = true;
    if (steps < 1) steps = 1;
    for (int step = 1; step <= steps && moved; ++step) {
        moved = moveTo(fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
    }
    return runCommand({"xdotool", "mouseup", "1"}).status == 0 && moved;
}
