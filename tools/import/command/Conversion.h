// What the three conversions (quakes, landscape, cities) share: a subcommand with its input,
// output, format and box, the checks of those, and the messages about what was read.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/CommandLine.h"
#include "common/Region.h"
#include "import/input/InputSource.h"

// One conversion of tremvis-import: its subcommand and options, their checks, and the run.
class Conversion {
public:
    virtual ~Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // The subcommand, to see whether it was given and what it left over.
    CLI::App& command() const { return *subcommand; }
    // Converts and checks the texts the parser took; throws CommandLineError for a wrong one.
    virtual void check() = 0;
    // Reads the inputs and writes the output; the summary line goes to summary. reading names
    // the input being read, for a message should memory run out. Throws ToolError.
    virtual void run(std::FILE* summary, std::string& reading) const = 0;
    // True when the output is standard output (-o -).
    bool writesToStandardOutput() const { return output == "-"; }

protected:
    // Adds the subcommand name to app with INPUT (inputHelp), -o, --format (formats, the
    // names as help lists them) and --box.
    Conversion(CLI::App& app, const char* name, const char* description, const char* inputHelp, const char* formats);

    // What the conversion reads, for the message that refuses anything else.
    virtual const char* accepted() const = 0;
    // The format the start of the content shows (head: its first bytes); file names it.
    virtual std::string guessFormat(std::string_view head, const std::string& file) const = 0;

    // The format named on the command line, or else the one guessFormat finds.
    std::string formatOf(std::string_view head, const std::string& file) const;
    // Checks --format against names (the list ends with nullptr; nameList as the message
    // says it) and reads --box.
    void checkFormatAndBox(const char* const* names, const char* nameList);
    // Checks that an input and an output were given.
    void checkInputAndOutput() const;

    // Opens an input and refuses what is not text; format becomes the format it holds.
    std::unique_ptr<InputSource> openTextInput(const std::string& path, std::string& reading,
                                               std::string& format) const;

    std::vector<std::string> inputs;  // paths, "-" for standard input
    std::string output;               // a path, "-" for standard output
    std::string format;               // as named by --format; empty: guessed for each input
    std::optional<Region> region;     // from --box, once checked
    std::string boxText;              // --box as given
    // The output's name in the summary: the path, or "standard output".
    std::string target() const { return output == "-" ? "standard output" : output; }

private:
    CLI::App* subcommand;
};

// Throws CommandLineError saying what.
[[noreturn]] void usageError(const std::string& what);

// The box of --box text. Throws CommandLineError naming the form expected.
Region boxOption(const std::string& text);

// The help of --box, the same wherever it is taken.
extern const char* const boxHelp;

// What the summary and the nothing-kept message say was read: "usgs-csv", or each file's
// format once, joined by " and ".
std::string formatsRead(const std::vector<std::string>& formats);

// Nothing left to write is an error: the viewer refuses an empty file, and an older file is
// kept. Throws ToolError (exitBadInput) saying what was read.
[[noreturn]] void nothingKept(const std::string& what);
