// The subcommand options every conversion has, and its shared checks and messages.
#include "import/command/Conversion.h"

#include <algorithm>

#include "common/CommandLine.h"
#include "import/input/BadInput.h"
#include "import/input/InputSource.h"

const char* const boxHelp =
    "Keep only what lies in the box, in degrees; longitudes are written in the box's range, so "
    "170,-50,190,-30 works across the date line";

Conversion::Conversion(CLI::App& app, const char* name, const char* description, const char* inputHelp,
                       const char* formats)
    : subcommand(app.add_subcommand(name, description)) {
    subcommand->add_option("INPUT", inputs, inputHelp)->expected(0, -1);
    subcommand->add_option("-o,--output", output,
                           "The file to write (- for standard output); named only when complete, so an older file is "
                           "kept after an error or a kill; a symlink's file is replaced, a FIFO or device written directly")
        ->option_text("OUTPUT");
    subcommand->add_option("--format", format, std::string("The input format: ") + formats +
                                                   "; without it the format is recognised from the content")
        ->option_text("FORMAT");
    subcommand->add_option("--box", boxText, boxHelp)->option_text("W,S,E,N");
    subcommand->allow_extras();
}

std::string Conversion::formatOf(std::string_view head, const std::string& file) const {
    return format.empty() ? guessFormat(head, file) : format;
}

void Conversion::checkFormatAndBox(const char* const* names, const char* nameList) {
    if (!format.empty()) {
        bool known = false;
        for (const char* const* name = names; *name != nullptr; ++name) known = known || format == *name;
        if (!known) badOptionValue("--format", nameList, format);
    }
    if (!boxText.empty()) region = boxOption(boxText);
}

Region boxOption(const std::string& text) {
    Region box{};
    if (!parseRegion(text, box))
        badOptionValue("--box",
                       "WEST,SOUTH,EAST,NORTH in degrees with west < east (at most 360 apart) and -90 <= south < "
                       "north <= 90",
                       text);
    return box;
}

void Conversion::checkInputAndOutput() const {
    if (inputs.empty()) usageError("no input file given");
    if (output.empty()) usageError("no output file given (-o OUTPUT)");
}

std::unique_ptr<InputSource> Conversion::openTextInput(const std::string& path, std::string& reading,
                                                       std::string& format) const {
    reading = path == "-" ? "standard input" : path;
    auto input = std::make_unique<InputSource>(path);
    refuseNonText(*input, accepted());
    format = formatOf(input->head(), input->name());
    return input;
}

void usageError(const std::string& what) { throw CommandLineError(what); }

std::string formatsRead(const std::vector<std::string>& formats) {
    std::vector<std::string> distinct;
    std::string text;
    for (const std::string& format : formats) {
        if (std::find(distinct.begin(), distinct.end(), format) != distinct.end()) continue;
        distinct.push_back(format);
        text += text.empty() ? format : " and " + format;
    }
    return text;
}

void nothingKept(const std::string& what) { throw ToolError(exitBadInput, "nothing kept, no file written: " + what); }
