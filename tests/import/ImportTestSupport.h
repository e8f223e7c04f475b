// Helpers of the importer tests: a private folder, file contents, and running tremvis-import.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

// The path of a fixture under tests/fixtures/import.
std::string fixture(const std::string& name);

// A cap of bytes on a run's address space; none (0) in the AddressSanitizer build, which
// reserves terabytes of address space.
constexpr size_t memoryCap(size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    static_cast<void>(bytes);
    return 0;
#else
    return bytes;
#endif
}

// The content as one gzip member.
std::string gzipped(const std::string& content);

// One gzip member of count bytes c, compressed as it is made: some 250 KiB for 256 MiB.
// Members joined end to end read as one stream, so a small file can hold a huge line.
std::string gzippedRun(char c, size_t count);

// Runs the tremvis-import executable.
ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput = "");

// Runs the tremvis-import executable with its address space capped at memoryLimit bytes.
ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit);
