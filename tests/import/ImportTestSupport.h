// Helpers of the importer tests: a private folder, file contents, and running tremvis-import.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

bool fileExists(const std::string& path);

// The path of a fixture under tests/fixtures/import.
std::string fixture(const std::string& name);

// Exit status (128 + n after signal n, -1 past the deadline), standard output and error.
using ToolRun = FinishedRun;

// The content as one gzip member.
std::string gzipped(const std::string& content);

// One gzip member of count bytes c, compressed as it is made: some 250 KiB for 256 MiB.
// Members joined end to end read as one stream, so a small file can hold a huge line.
std::string gzippedRun(char c, size_t count);

// Runs the program binary with the arguments (no shell involved), standardInput as its
// standard input; with memoryLimit above 0, its address space is capped at that many bytes.
ToolRun runTool(const std::string& binary, const std::vector<std::string>& arguments,
                const std::string& standardInput = "", size_t memoryLimit = 0);

// Runs the tremvis-import executable.
ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput = "");

// Runs the tremvis-import executable with its address space capped at memoryLimit bytes.
ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit);
