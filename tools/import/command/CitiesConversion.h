// tremvis-import cities: a city list into the viewer's city file.
#pragma once

#include <cstddef>
#include <string>

#include "import/command/Conversion.h"
#include "import/ImportSteps.h"
#include "import/formats/CityFormats.h"

class CitiesConversion : public Conversion {
public:
    // Adds the cities subcommand and its options to app.
    explicit CitiesConversion(CLI::App& app);
    void check() override;
    void run(std::FILE* summary, std::string& reading) const override;

private:
    const char* accepted() const override;
    std::string guessFormat(std::string_view head, const std::string& file) const override;

    size_t largest = 0;        // 0: no limit
    double spacing = 0.0;      // kilometres
    CitySpread spread = CitySpread::circles;
    CityFields fields;
    // The texts as given, checked and converted by check.
    std::string largestText, spacingText, spreadText;
};
