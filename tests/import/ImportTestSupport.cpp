// File contents, fixtures and the importer's runs for the importer tests.
#include "ImportTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string fixture(const std::string& name) { return std::string(TREMVIS_FIXTURES_DIR) + "/import/" + name; }

ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput) {
    return runTool(TREMVIS_IMPORT_BINARY, arguments, standardInput);
}

ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit) {
    return runTool(TREMVIS_IMPORT_BINARY, arguments, "", memoryLimit);
}

ToolRun runTool(const std::string& binary, const std::vector<std::string>& arguments, const std::string& standardInput,
                size_t memoryLimit) {
    std::vector<std::string> command = {binary};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runToEnd(command, standardInput, std::chrono::seconds(120), memoryLimit);
}
