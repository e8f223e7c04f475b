// CLI11 behind the tools' own answers: its texts for help, ours for mistakes, since its
// error texts are written for programmers ("--box: 1 required TEXT missing").
#include "common/CommandLine.h"

#include <sstream>

#ifndef TREMVIS_VERSION
#error "TREMVIS_VERSION must name the project's version"
#endif

namespace {

// "--box" out of CLI11's "--box: 1 required TEXT missing"; empty for other texts.
std::string optionLackingValue(const std::string& text) {
    const size_t colon = text.find(": ");
    if (colon == std::string::npos || text.compare(0, 1, "-") != 0) return std::string();
    if (text.size() < 8 || text.compare(text.size() - 8, 8, " missing") != 0) return std::string();
    return text.substr(0, colon);
}

std::string explain(const CLI::ParseError& error) {
    const std::string text = error.what();
    const std::string option = optionLackingValue(text);
    if (!option.empty()) return "option " + option + " needs a value";
    if (text == "A subcommand is required") return "no command named";
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        // "The following arguments were not expected: red --colour" lists the words last first.
        const size_t colon = text.find(": ");
        std::istringstream words(colon == std::string::npos ? text : text.substr(colon + 2));
        std::string word, option, first;
        while (words >> word) {
            first = word;
            if (word.size() > 1 && word[0] == '-') option = word;
        }
        if (!option.empty()) return "unknown option " + option.substr(0, option.find('='));
        return "unexpected argument \"" + first + "\"";
    }
    return text;
}

}  // namespace

void prepareToolApp(CLI::App& app) {
    app.set_version_flag("--version", TREMVIS_VERSION, "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
}

std::optional<int> parseToolCommandLine(CLI::App& app, int argc, const char* const* argv, std::FILE* out,
                                        std::FILE* err) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), out);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), out);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::fprintf(out, "%s %s\n", app.get_name().c_str(), TREMVIS_VERSION);
        return 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(err, "%s\n", wrongCommandLine(app.get_name(), explain(error)).c_str());
        return exitWrongCommandLine;
    }
}

void badOptionValue(const char* option, const std::string& expected, const std::string& value) {
    throw CommandLineError(refusedOptionValue(option, expected, value));
}

void takeFloat(const char* option, const std::string& text, double low, double high, const char* expected,
               float& value) {
    if (!text.empty() && !floatIn(text, low, high, value)) badOptionValue(option, expected, text);
}
