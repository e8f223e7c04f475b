// Fixtures and the importer's runs for the importer tests.
#include "ImportTestSupport.h"

std::string fixture(const std::string& name) { return std::string(TREMVIS_FIXTURES_DIR) + "/import/" + name; }

ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput) {
    return runProgram(TREMVIS_IMPORT_BINARY, arguments, standardInput);
}

ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit) {
    return runProgram(TREMVIS_IMPORT_BINARY, arguments, "", memoryLimit);
}
