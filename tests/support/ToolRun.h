// Running a tool's executable to its end, and reading the files it writes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

// Exit status (128 + n after signal n, -1 past the deadline), standard output and error.
using ToolRun = FinishedRun;

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

bool fileExists(const std::string& path);

// Runs the program binary with the arguments (no shell involved), standardInput as its
// standard input; with memoryLimit above 0, its address space is capped at that many bytes.
ToolRun runProgram(const std::string& binary, const std::vector<std::string>& arguments,
                   const std::string& standardInput = "", size_t memoryLimit = 0);
