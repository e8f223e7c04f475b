// The command line of every tool: one parser (CLI11) and one way of answering help,
// --version and a wrong command line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "common/ToolError.h"
#include "format/OptionValues.h"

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

// Throws CommandLineError: "option OPTION: expected EXPECTED, found "VALUE"" (format/OptionValues.h).
[[noreturn]] void badOptionValue(const char* option, const std::string& expected, const std::string& value);

// An option's text as a whole number from low to high, into value; an empty text (the
// option not given) leaves value as it is. Throws badOptionValue otherwise.
template <typename Whole>
void takeWholeNumber(const char* option, const std::string& text, int64_t low, int64_t high, const char* expected,
                     Whole& value) {
    if (text.empty()) return;
    int64_t number = 0;
    if (!wholeNumberIn(text, low, high, number)) badOptionValue(option, expected, text);
    value = static_cast<Whole>(number);
}

// An option's text as a number from low to high held as a float (floatIn), into value; an
// empty text leaves value as it is. Throws badOptionValue otherwise.
void takeFloat(const char* option, const std::string& text, double low, double high, const char* expected,
               float& value);
