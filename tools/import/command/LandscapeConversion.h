// tremvis-import landscape: land or coast polygons into the viewer's landscape file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/command/Conversion.h"

class LandscapeConversion : public Conversion {
public:
    // Adds the landscape subcommand and its options to app.
    explicit LandscapeConversion(CLI::App& app);
    void check() override;
    void run(std::FILE* summary, std::string& reading) const override;

private:
    const char* accepted() const override;
    std::string guessFormat(std::string_view head, const std::string& file) const override;

    double thinSpacing = 0.0;  // degrees; 0 keeps every point
    std::vector<std::string> objects;
    std::vector<std::string> borders;
    size_t maxPoints;
    // The texts as given, checked and converted by check.
    std::string thinText, maxPointsText;
};
