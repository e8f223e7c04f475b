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

// Runs a tool's body and returns its status; a ToolError escaping it becomes one line on
// standard error, "name: message" ("name: message; try --help" for a wrong command line),
// and the error's status. Other exceptions pass on.
int runTool(const char* name, const std::function<int()>& body);

// The one line for a wrong command line, without its line feed: "program: what; try --help".
std::string wrongCommandLine(const std::string& program, const std::string& what);
