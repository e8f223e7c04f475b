// The one error of tremvis-movie: what went wrong and the exit status it gives.
#pragma once

#include <stdexcept>
#include <string>

// Exit statuses of tremvis-movie besides 0 (done) and 2 (wrong command line).
constexpr int exitBadInput = 1;      // a file the viewer would not load, nothing to record
constexpr int exitCannotWrite = 3;   // the output cannot be written or encoded
constexpr int exitNoRenderer = 4;    // no offscreen OpenGL context
constexpr int exitInterrupted = 130; // Ctrl-C (SIGINT), SIGTERM or SIGHUP

class MovieError : public std::runtime_error {
public:
    MovieError(int status, const std::string& what) : std::runtime_error(what), exitStatus(status) {}
    int status() const { return exitStatus; }

private:
    int exitStatus;
};
