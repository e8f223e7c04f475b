// Helpers of the importer tests: a private folder, file contents, and running tremvis-import.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

// The path of a fixture under tests/fixtures/import.
std::string fixture(const std::string& name);

// Runs the tremvis-import executable.
ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput = "");

// Runs the tremvis-import executable with its address space capped at memoryLimit bytes.
ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit);
