// The e2e harness: the program and the X tools as child processes, X queries
// through xdotool, xwininfo and xwd, every wait a poll with a deadline.
#include "e2e/support/TremvisProcess.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

using Clock = std::chrono::steady_clock;

static constexpr auto pollInterval = std::chrono::milliseconds(20);

std::string fixturePath(const std::string& name) {
    return std::string(TREMVIS_FIXTURES_DIR) + "/" + name;
}

std::vector<std::string> viewsSceneWith(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {fixturePath("views-landscape.txt"), fixturePath("views-quakes.txt"),
                                          fixturePath("views-cities.txt")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

static std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds timeout) {
    const FinishedRun run = runToEnd(command, "", timeout);
    return CommandResult{run.status, run.out};
}

static ChildSetup captureSetup(const ScratchFolder& folder, const std::vector<std::string>& environment) {
    ChildSetup setup;
    setup.standardOutput = folder.path("stdout");
    setup.standardError = folder.path("stderr");
    setup.environment = environment;
    return setup;
}

static std::vector<std::string> tremvisCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{TREMVIS_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

TremvisProcess::TremvisProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    : child(tremvisCommand(arguments), captureSetup(captures, environment)) {}

bool TremvisProcess::running() { return child.running(); }

std::optional<int> TremvisProcess::waitForExit(std::chrono::milliseconds timeout) { return child.waitForExit(timeout); }

std::string TremvisProcess::output() const { return readFile(captures.path("stdout")); }

std::string TremvisProcess::errorOutput() const { return readFile(captures.path("stderr")); }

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

bool typeKeys(unsigned long window, const std::vector<std::string>& keys) {
    // xdotool key --window goes through XSendEvent, which freeglut does not
    // take reliably; focus plus XTEST is what a real keyboard does.
    if (runCommand({"xdotool", "windowfocus", "--sync", std::to_string(window)}).status != 0) return false;
    std::vector<std::string> command{"xdotool", "key"};
    command.insert(command.end(), keys.begin(), keys.end());
    return runCommand(command).status == 0;
}

bool sendKey(unsigned long window, const std::string& key) { return typeKeys(window, {key}); }

bool closeWithWindowManager(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    XCloseDisplay(display);
    return sent;
}

bool clickMouse(unsigned long window, int x, int y, int button) {
    // No --sync: xdotool waits for ever for a move to where the pointer already is.
    // The server takes the move before the click either way.
    return runCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                       std::to_string(y), "click", std::to_string(button)})
               .status == 0;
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
