// tremvis-import region: the landscape and cities of any box, cut from the world data
// installed with the tools, without the network.
#pragma once

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "common/Region.h"

class RegionCommand {
public:
    // Adds the region subcommand and its options (--box, --out-dir) to app.
    explicit RegionCommand(CLI::App& app);
    RegionCommand(const RegionCommand&) = delete;
    RegionCommand& operator=(const RegionCommand&) = delete;

    // The subcommand, to see whether it was given and what it left over.
    CLI::App& command() const { return *subcommand; }
    // Reads the box and checks that a folder is named; throws CommandLineError.
    void check();
    // Writes DIR/landscape.txt and DIR/cities.txt (writeWorldRegion); the summary line goes
    // to summary. Throws ToolError.
    void run(std::FILE* summary) const;

private:
    CLI::App* subcommand;
    std::string boxText;
    std::string outDir;
    Region box{};
};
