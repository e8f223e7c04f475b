// The tools' one way of ending on an error.
#include "common/ToolError.h"

#include <cstdio>

int runTool(const char* name, const std::function<int()>& body) {
    try {
        return body();
    } catch (const ToolError& error) {
        const std::string line = error.status() == exitWrongCommandLine
                                     ? wrongCommandLine(name, error.what())
                                     : std::string(name) + ": " + error.what();
        std::fprintf(stderr, "%s\n", line.c_str());
        return error.status();
    }
}

std::string wrongCommandLine(const std::string& program, const std::string& what) {
    return program + ": " + what + "; try --help";
}
