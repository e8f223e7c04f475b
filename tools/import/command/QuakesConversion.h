// tremvis-import quakes: an earthquake catalogue into the viewer's quake file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/ImportSteps.h"
#include "import/command/Conversion.h"
#include "import/formats/TableFormat.h"

// "2 repeated, 12 of other types (10 quarry blast, 2 explosion), 0 without ...": what the
// quake steps left out and why, the types named most frequent first.
std::string quakesLeftOut(const QuakeCounts& counts);

// An ISO 8601 --from or --to (option names it for the message): hundredths since 1970; a
// date alone with untilEndOfDay is the end of that day. Nothing for an empty value.
std::optional<int64_t> timeOption(const char* option, const std::string& value, bool untilEndOfDay);

// Adds --from, --to and --types, with the meanings quakes gives them, to command; toHelp is
// added to the help of --to.
void addQuakeSelectionOptions(CLI::App& command, std::string& fromText, std::string& toText, std::string& typesText,
                              const std::string& toHelp = std::string());

// Reads --types: the types named, in lower case, added to types; "all" sets allTypes.
void readTypesOption(const std::string& text, std::vector<std::string>& types, bool& allTypes);

class QuakesConversion : public Conversion {
public:
    // Adds the quakes subcommand and its options to app.
    explicit QuakesConversion(CLI::App& app);
    void check() override;
    void run(std::FILE* summary, std::string& reading) const override;

private:
    const char* accepted() const override;
    std::string guessFormat(std::string_view head, const std::string& file) const override;

    std::optional<int64_t> from;   // hundredths since 1970
    std::optional<int64_t> until;
    std::vector<std::string> types;
    bool allTypes = false;
    TableColumns tableColumns;
    // The texts as given, checked and converted by check.
    std::string fromText, toText, typesText, depthUnitText;
};
