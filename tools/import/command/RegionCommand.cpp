// The region command: its two options and the world data cut to the box.
#include "import/command/RegionCommand.h"

#include "import/command/Conversion.h"
#include "import/world/WorldRegion.h"

RegionCommand::RegionCommand(CLI::App& app)
    : subcommand(app.add_subcommand("region", "Write the landscape and cities of a box from the world data "
                                              "installed with the tools (no network needed)")) {
    subcommand->add_option("--box", boxText,
                           "The box, in degrees; longitudes are written in its range, so 170,-25,190,-10 is one "
                           "continuous box across the date line")
        ->option_text("W,S,E,N");
    subcommand->add_option("--out-dir", outDir,
                           "The folder to write landscape.txt and cities.txt in (made when missing); both are "
                           "written whole before either is named")
        ->option_text("DIR");
    subcommand->footer(
        "The coast is thinned as for the bundled California box (13 degrees: 0.02 degrees), scaled by the box's "
        "longer side; of its cities the 7 largest come first, and 7 more where their labels meet none kept, at a "
        "spacing of 180 km scaled the same way (cities --spread labels).");
    subcommand->allow_extras();
}

void RegionCommand::check() {
    if (boxText.empty()) usageError("no box given (--box W,S,E,N)");
    box = boxOption(boxText);
    if (outDir.empty()) usageError("no output folder given (--out-dir DIR)");
}

void RegionCommand::run(std::FILE* summary) const {
    const RegionWritten written = writeWorldRegion(box, outDir);
    std::fprintf(summary, "tremvis-import: %s\n", describeRegionWritten(written).c_str());
    // The quakes of a box come from elsewhere: the command names their place.
    const std::string command = wholeBoxCommand(box, written, "QUAKES");
    if (!command.empty()) std::fprintf(summary, "tremvis-import: %s (QUAKES: the box's catalogue)\n", command.c_str());
}
