// Tool runs and file contents for the tests of the tools.
#include "support/ToolRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

// A file that cannot be opened gives an empty string, just as an empty file does; fileExists tells
// the two apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

ToolRun runProgram(const std::string& binary, const std::vector<std::string>& arguments, const std::string& standardInput,
                   size_t memoryLimit) {
    std::vector<std::string> command = {binary};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Twice runToEnd's own default of 60 seconds; a run past it is killed and comes back with
    // status -1.
    return runToEnd(command, standardInput, std::chrono::seconds(120), memoryLimit);
}
