// The one error type of the importer: a message that names the file and the line (or
// JSON path) and what was expected, plus the exit status it ends the tool with.
#pragma once

#include <stdexcept>
#include <string>

// Exit statuses of tremvis-import.
enum ExitStatus : int {
    exitOk = 0,
    exitBadInput = 1,  // the input file is not what its format requires
    exitUsage = 2,     // the command line is wrong
    exitFileError = 3  // a file cannot be read, or the output cannot be written
};

class ImportError : public std::runtime_error {
public:
    ImportError(ExitStatus status, const std::string& message) : std::runtime_error(message), status(status) {}
    ExitStatus exitStatus() const { return status; }

private:
    ExitStatus status;
};

// "file:line: what" for a bad input line.
[[noreturn]] void failAtLine(const std::string& file, long line, const std::string& what);

// "file: path: what" for a bad JSON value; path is a JSON pointer such as /features/3/geometry.
[[noreturn]] void failAtPath(const std::string& file, const std::string& path, const std::string& what);

// Quotes a piece of input for a message, cut to a readable length.
std::string quotedInput(const std::string& text);
