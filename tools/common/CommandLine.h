// The command line of every tool: one parser (CLI11) and one way of answering help,
// --version and a wrong command line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "common/ToolError.h"

// The ToolError of a tool's own checks of the values it was given; what() says what is wrong.
class CommandLineError : public ToolError {
public:
    explicit CommandLineError(const std::string& what) : ToolError(exitWrongCommandLine, what) {}
};

// Sets the name, --version (the project's version) and the help flag of a tool's app.
void prepareToolApp(CLI::App& app);

// Parses argv with app. Help (of the program or of its command) and the version go to out
// and give 0; a wrong command line gives one line "program: what; try --help" on err and
// exitWrongCommandLine. Without either the tool goes on: the result is empty.
std::optional<int> parseToolCommandLine(CLI::App& app, int argc, const char* const* argv, std::FILE* out,
                                        std::FILE* err);
