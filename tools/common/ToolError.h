// The one error of the tools and their exit statuses: every tool throws ToolError and
// ends through runTool, which prints its one line and returns its status.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

// The exit statuses of the tools; a number means the same in every tool that gives it.
constexpr int exitDone = 0;
constexpr int exitBadInput = 1;          // import, movie: an input is not what its format requires
constexpr int exitWrongCommandLine = 2;  // every tool
constexpr int exitFileError = 3;         // import, movie: a file cannot be read, or the output cannot be written or encoded
constexpr int exitNoRenderer = 4;        // movie: no offscreen OpenGL context
constexpr int exitServiceFailed = 5;     // import: a web service cannot be reached, or refuses or breaks its answers
constexpr int exitInterrupted = 130;     // movie: SIGINT, SIGTERM or SIGHUP (the others end by the signal itself)
// tremvis-synth reads no input, so its only failure, the file not written, has always been 1.
constexpr int exitNotWritten = 1;

// What went wrong, as the tool's one line says it (without the program's name), and the
// status the tool ends with.
class ToolError : public std::runtime_error {
public:
    ToolError(int status, const std::string& message) : std::runtime_error(message), exitStatus(status) {}
    int status() const { return exitStatus; }

private:
    int exitStatus;
};

// How a tool ends on what its own checks did not turn into a ToolError: the status of
// memory running out (std::bad_alloc, std::length_error: the machine could not hold what
// was asked) and of any other exception, and the input being read, named in the line
// when not empty (looked at only once memory has run out).
struct UnforeseenEnds {
    int outOfMemory = exitFileError;
    int otherError = exitFileError;
    const std::string* reading = nullptr;
};

// Runs a tool's body and returns its status: the one funnel of every tool's ending. A
// ToolError escaping it becomes one line on standard error, "name: message" ("name:
// message; try --help" for a wrong command line), and the error's status; memory running
// out becomes "name: out of memory" ("... reading INPUT") and any other exception "name: what it says", with the
// statuses of ends.
int runTool(const char* name, const std::function<int()>& body, const UnforeseenEnds& ends = {});

// The one line for a wrong command line, without its line feed: "program: what; try --help".
std::string wrongCommandLine(const std::string& program, const std::string& what);
