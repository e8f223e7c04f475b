// tremvis-import quakes: an earthquake catalogue into the viewer's quake file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/command/Conversion.h"
#include "import/formats/TableFormat.h"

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
