// tremvis-import fetch: the options of a query to an FDSN event service, their checks, and
// the run that writes the quake file.
#pragma once

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "import/fetch/FetchRun.h"

class FetchCommand {
public:
    // Adds the fetch subcommand and its options to app.
    explicit FetchCommand(CLI::App& app);
    CLI::App& command() const { return *subcommand; }
    // Converts and checks the texts the parser took; throws CommandLineError for a wrong one.
    void check();
    // Fetches and writes; the summary goes to summary unless -q, the progress bar to the
    // terminal of progress, if it is one. Throws ToolError.
    void run(std::FILE* summary, std::FILE* progress) const;
    // The service's name (or its URL's host), once checked.
    const std::string& serviceName() const { return settings.service.name; }
    // True when the output is standard output (-o -).
    bool writesToStandardOutput() const { return settings.output == "-"; }

private:
    CLI::App* subcommand;
    FetchSettings settings;
    bool quiet = false;
    std::string outDir;  // DIR/quakes.txt, DIR/landscape.txt and DIR/cities.txt
    // The texts as given, checked and converted by check.
    std::string serviceText = "usgs", boxText, circleText, fromText, toText, typesText, jobsText, limitText;
    std::string minMagnitudeText, maxMagnitudeText, minDepthText, maxDepthText;
    std::string cacheSizeText, stallText, maxRequestsText;
};
