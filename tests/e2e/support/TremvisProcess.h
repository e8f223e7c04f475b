// End-to-end harness: runs the real tremvis under the test's own X display
// (every e2e test process gets a private Xvfb from tests/support/with-xvfb),
// finds its windows, reads their geometry and pixels, and drives them with
// XTEST keys and mouse drags through xdotool.
//
// How to write an e2e test with it (add the file to tests/e2e/CMakeLists.txt):
//
//     #include "e2e/support/TremvisProcess.h"
//
//     TEST(PlaybackE2e, PlayMovesTheDates) {
//         TremvisProcess tremvis({fixturePath("views-landscape.txt"),
//                                 fixturePath("views-quakes.txt"),
//                                 fixturePath("views-cities.txt")});
//         ASSERT_TRUE(tremvis.waitForWindows());          // all four, first frame drawn
//         Screenshot before = takeScreenshot(tremvis.windows().main);
//         ASSERT_TRUE(sendKey(tremvis.windows().main, "p"));
//         Screenshot after = waitForScreenshot(tremvis.windows().main,
//             [&](const Screenshot& shot) { return shot.differsFrom(before); });
//         EXPECT_TRUE(after.differsFrom(before));
//         ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
//         EXPECT_EQ(tremvis.waitForExit(), 0);
//         EXPECT_NE(tremvis.output().find("Exiting..."), std::string::npos);
//     }
//
// Poll for what you expect (waitForScreenshot, waitForOutput, waitForExit)
// rather than sleeping: every change is drawn in the next frame of the windows
// it touches, so the screen shows it within a few milliseconds, but how soon
// varies. The destructor kills the program by its PID if it is still running.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "e2e/support/Screenshot.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

// Path of a file under tests/fixtures.
std::string fixturePath(const std::string& name);

// The small scene of the views fixtures (a square coast of side 8 about the origin, two
// quakes, one city) with options after its three files.
std::vector<std::string> viewsSceneWith(const std::vector<std::string>& options);

// X ids of the four windows, as xdotool and xwd name them.
struct TremvisWindows {
    unsigned long main = 0;     // "Quellith"
    unsigned long topDown = 0;  // "top down"
    unsigned long south = 0;    // "S looking N"
    unsigned long east = 0;     // "E looking W"
};

class TremvisProcess {
public:
    // Starts the tremvis under test (TREMVIS_BINARY) with these arguments,
    // standard output and standard error captured to files of its own; the
    // environment is the test's, plus the "NAME=value" entries of environment.
    explicit TremvisProcess(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment = {});
    // The destructor kills the program (SIGKILL, by PID) if it still runs, reaps it
    // and removes the capture files.
    TremvisProcess(const TremvisProcess&) = delete;
    TremvisProcess& operator=(const TremvisProcess&) = delete;

    // Finds the four windows by their titles and waits until the main window
    // shows its first frame (the red status text); false on timeout or exit.
    bool waitForWindows(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The ids found by waitForWindows.
    const TremvisWindows& windows() const { return found; }

    // Everything the program has written to standard output so far.
    std::string output() const;
    // Its standard error so far (GLUT's and Mesa's complaints land here).
    std::string errorOutput() const;
    // Waits until standard output contains text; false on timeout.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Waits for the program to end: its exit status (0 to 255; 128 + n after
    // signal n), or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True while the program has not ended.
    bool running();
    pid_t pid() const { return child.pid(); }

private:
    ScratchFolder captures;  // stdout and stderr of the program; made before child
    ChildProcess child;
    TremvisWindows found;
};

// The first window whose title is exactly title, waiting up to timeout; 0 if none.
unsigned long findWindow(const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(10));

struct WindowGeometry {
    int x = 0;  // absolute upper-left corner on the screen, pixels
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's place and size from xwininfo; all zero if it cannot be read.
WindowGeometry windowGeometry(unsigned long window);

// The window's pixels now, from xwd; empty if it cannot be read.
Screenshot takeScreenshot(unsigned long window);

// Takes screenshots until accept returns true for one or the timeout passes;
// returns the last one taken.
template <typename Accept>
Screenshot waitForScreenshot(unsigned long window, Accept accept, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Gives the window the keyboard focus (xdotool windowfocus --sync), then types
// key through XTEST (xdotool key; names like "a", "Z", "Escape", "Left", "Home").
bool sendKey(unsigned long window, const std::string& key);
// The same, with the keys typed one after another after one focus.
bool typeKeys(unsigned long window, const std::vector<std::string>& keys);

// Presses mouse button 1 at (fromX, fromY) in window pixels, moves in steps to
// (toX, toY) and releases it there, all through XTEST.
bool dragMouse(unsigned long window, int fromX, int fromY, int toX, int toY, int steps = 10);

// Moves the pointer to (x, y) in window pixels and presses and releases button
// there (1 the left, 4 and 5 the wheel's steps away and towards), through XTEST.
bool clickMouse(unsigned long window, int x, int y, int button = 1);

// Asks the window's client to close it as a window manager's close button does:
// a WM_DELETE_WINDOW ClientMessage of the WM_PROTOCOLS type, sent to the window
// through Xlib. (xdotool's windowclose and windowkill destroy the window or
// kill its client instead; neither sends this message.)
bool closeWithWindowManager(unsigned long window);

struct CommandResult {
    int status = -1;  // exit status; -1 if it could not run or timed out
    std::string output;
};

// Runs a command (argument vector, looked up on PATH) and collects its
// standard output; kills it after timeout (status -1).
CommandResult runCommand(const std::vector<std::string>& command, std::chrono::milliseconds timeout = std::chrono::seconds(10));

template <typename Accept>
Screenshot waitForScreenshot(unsigned long window, Accept accept, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Screenshot shot = takeScreenshot(window);
    while (!accept(shot) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shot = takeScreenshot(window);
    }
    return shot;
}
