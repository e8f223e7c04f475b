// The fetch subcommand: its options, with the converter's own names and meanings where it
// has them, and the summary line.
#include "import/fetch/FetchCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "common/GregorianTime.h"
#include "common/CommandLine.h"
#include "format/StrictNumbers.h"
#include "common/ToolError.h"
#include "import/command/Conversion.h"
#include "import/command/QuakesConversion.h"
#include "import/fetch/FetchCache.h"
#include "import/world/WorldRegion.h"

namespace {

// "500M", "2G", "1048576": bytes, K, M and G counting 1024s.
bool parseByteSize(const std::string& text, uint64_t& bytes) {
    int64_t number = 0;
    uint64_t unit = 1;
    std::string digits = text;
    const char last = text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (last == 'K' || last == 'M' || last == 'G') {
        unit = uint64_t{1} << (last == 'K' ? 10 : last == 'M' ? 20 : 30);
        digits.pop_back();
    }
    if (!parseStrictInteger(digits, number) || number < 0 || static_cast<uint64_t>(number) > (uint64_t{1} << 50) / unit)
        return false;
    bytes = static_cast<uint64_t>(number) * unit;
    return true;
}

std::optional<double> numberOption(const char* option, const std::string& text, const char* expected) {
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    if (!parseStrictDouble(text, value)) badOptionValue(option, expected, text);
    return value;
}

std::string servicesList() {
    std::string text = "Services (--service NAME, or any URL ending in /fdsnws/event/1/):\n";
    for (const FdsnService& service : knownFdsnServices()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-7s %s%s\n", service.name.c_str(), service.baseUrl.c_str(),
                      service.limit > 0 ? (" (at most " + std::to_string(service.limit) + " events a query)").c_str() : "");
        text += line;
    }
    return text;
}

// What the steps left out, as the quakes conversion says it.
std::string leftOutText(const FetchResult& result) {
    std::string text = quakesLeftOut(result.counts);
    if (result.withoutOrigin > 0) text += ", " + std::to_string(result.withoutOrigin) + " without an origin";
    return text;
}

}  // namespace

FetchCommand::FetchCommand(CLI::App& app)
    : subcommand(app.add_subcommand("fetch", "Fetch an earthquake catalogue from an FDSN event service")) {
    CLI::App& fetch = *subcommand;
    fetch.add_option("-o,--output", settings.output,
                     "The quake file to write (- for standard output); named only when complete, so an older file is "
                     "kept after an error or a kill")
        ->option_text("OUTPUT");
    fetch.add_option("--out-dir", outDir,
                     "Write DIR/quakes.txt, and DIR/landscape.txt and DIR/cities.txt cut from the world data to the "
                     "box or the circle's box: the three files the viewer opens")
        ->option_text("DIR");
    fetch.add_option("--service", serviceText, "The service: a name listed below, or its URL (default usgs)")
        ->option_text("NAME|URL");
    fetch.add_option("--box", boxText, boxHelp)->option_text("W,S,E,N");
    fetch.add_option("--circle", circleText,
                     "Keep only what lies within RADIUS_KM (great-circle distance) of the point; longitudes are "
                     "written in the range of the circle's box")
        ->option_text("LAT,LON,RADIUS_KM");
    addQuakeSelectionOptions(fetch, fromText, toText, typesText, " (default: now)");
    fetch.add_option("--min-magnitude", minMagnitudeText, "Ask only for quakes of at least magnitude M")->option_text("M");
    fetch.add_option("--max-magnitude", maxMagnitudeText, "Ask only for quakes of at most magnitude M")->option_text("M");
    fetch.add_option("--min-depth", minDepthText, "Ask only for quakes at least KM deep")->option_text("KM");
    fetch.add_option("--max-depth", maxDepthText, "Ask only for quakes at most KM deep")->option_text("KM");
    fetch.add_option("--limit", limitText,
                     "The most events the service answers one query with, where the list below does not say "
                     "(a service that cuts its answers at a limit without saying so must be given it)")
        ->option_text("N");
    fetch.add_option("--jobs", jobsText, "At most N requests at once, 1 to 8 (default 2)")->option_text("N");
    fetch.add_option("--cache", settings.cacheFolder,
                     "Keep finished answers in DIR, so that a rerun asks only for what is missing (default: "
                     "$XDG_CACHE_HOME/tremvis/fetch or ~/.cache/tremvis/fetch)")
        ->option_text("DIR");
    fetch.add_option("--cache-size", cacheSizeText,
                     "Hold the cache to SIZE bytes (K, M or G after the number), deleting the answers used longest "
                     "ago after each run (default 1G)")
        ->option_text("SIZE");
    fetch.add_flag("--refresh", settings.refresh, "Ask the service again for what the cache holds");
    fetch.add_option("--stall-timeout", stallText,
                     "Give up on an answer that brings less than 1 KiB a second for SECONDS, and ask again "
                     "(1 to 3600, default 30)")
        ->option_text("SECONDS");
    fetch.add_option("--max-requests", maxRequestsText,
                     "Make at most N requests to the service, whatever it answers (default 10000)")
        ->option_text("N");
    fetch.add_option("--ca-file", settings.caFile, "Trust the certificates in FILE (a private authority) for HTTPS")
        ->option_text("FILE");
    fetch.add_flag("-q,--quiet", quiet, "Print neither the progress bar nor the summary line");
    fetch.footer(servicesList());
    fetch.allow_extras();
}

void FetchCommand::check() {
    std::string problem;
    if (!findFdsnService(serviceText, settings.service, problem)) badOptionValue("--service", problem, serviceText);
    FetchSelection& selection = settings.selection;
    if (!boxText.empty() && !circleText.empty()) usageError("give --box or --circle, not both");
    if (!boxText.empty()) {
        const Region box = boxOption(boxText);
        selection.box = box;
        settings.keep.region = box;
    }
    if (!circleText.empty()) {
        Circle circle{};
        if (!parseCircle(circleText, circle))
            badOptionValue("--circle", "LATITUDE,LONGITUDE,RADIUS_KM with -90 <= LATITUDE <= 90 and 0 < RADIUS_KM <= 20015",
                circleText);
        selection.circle = circle;
        settings.keep.region = circleBox(circle);
        settings.keep.circle = circle;
    }
    if (fromText.empty()) usageError("no start given (--from TIME)");
    selection.from = *timeOption("--from", fromText, false);
    if (!toText.empty()) {
        selection.until = *timeOption("--to", toText, true);
    } else {
        selection.until = openEnd(static_cast<int64_t>(std::time(nullptr)) * 100, selection.from);
    }
    if (selection.from >= selection.until) usageError("--from must lie before --to");
    settings.keep.from = selection.from;
    settings.keep.until = selection.until;
    selection.minMagnitude = numberOption("--min-magnitude", minMagnitudeText, "a magnitude");
    selection.maxMagnitude = numberOption("--max-magnitude", maxMagnitudeText, "a magnitude");
    selection.minDepthKm = numberOption("--min-depth", minDepthText, "a depth in km");
    selection.maxDepthKm = numberOption("--max-depth", maxDepthText, "a depth in km");
    // The service's filters are checked again, as the box and the times are.
    settings.keep.minMagnitude = selection.minMagnitude;
    settings.keep.maxMagnitude = selection.maxMagnitude;
    settings.keep.minDepthKm = selection.minDepthKm;
    settings.keep.maxDepthKm = selection.maxDepthKm;
    readTypesOption(typesText, settings.keep.types, settings.keep.allTypes);
    if (!limitText.empty()) {
        int64_t limit = 0;
        if (!parseStrictInteger(limitText, limit) || limit < 1) badOptionValue("--limit", "a count of 1 or more", limitText);
        settings.service.limit = static_cast<size_t>(limit);
    }
    if (!jobsText.empty()) {
        int64_t jobs = 0;
        if (!parseStrictInteger(jobsText, jobs) || jobs < 1 || jobs > 8) badOptionValue("--jobs", "a count from 1 to 8", jobsText);
        settings.jobs = static_cast<int>(jobs);
    }
    takeWholeNumber("--stall-timeout", stallText, 1, 3600, "seconds from 1 to 3600", settings.stallTimeoutS);
    takeWholeNumber("--max-requests", maxRequestsText, 1, 100000000, "a count of 1 or more", settings.maxRequests);
    if (!cacheSizeText.empty() && !parseByteSize(cacheSizeText, settings.cacheBytes))
        badOptionValue("--cache-size", "a size in bytes, with K, M or G after the number (500M, 2G)", cacheSizeText);
    if (!outDir.empty() && !settings.output.empty()) usageError("give -o or --out-dir, not both");
    if (!outDir.empty()) settings.output = outDir + "/quakes.txt";
    if (settings.output.empty()) usageError("no output file given (-o OUTPUT or --out-dir DIR)");
    if (settings.cacheFolder.empty()) settings.cacheFolder = defaultFetchCacheFolder();
    settings.version = TREMVIS_VERSION;
}

void FetchCommand::run(std::FILE* summary, std::FILE* progress) const {
    const bool terminal = !quiet && progress != nullptr && isatty(fileno(progress));
    if (!outDir.empty() && mkdir(outDir.c_str(), 0777) != 0 && errno != EEXIST)
        throw ToolError(exitFileError, outDir + ": cannot make the folder: " + std::strerror(errno));
    RegionWritten region;
    const Region regionBox = settings.keep.region.value_or(Region{-180.0, -90.0, 180.0, 90.0});
    const FetchResult result = runFetch(settings, terminal ? progress : nullptr, progress, [&](const FetchResult& fetched) {
        if (fetched.counts.kept == 0)
            throw ToolError(exitBadInput, "nothing kept, no file written: read " + std::to_string(fetched.counts.read) +
                                                " quakes from " + settings.service.name + " and left out " +
                                                leftOutText(fetched) +
                                                (fetched.counts.otherTypes.empty() ? "" : "; --types all keeps every type"));
        // The landscape and cities go first: should they fail, the older quake file stays too.
        if (!outDir.empty()) region = writeWorldRegion(regionBox, outDir);
    });
    if (quiet) return;
    const std::string target = settings.output == "-" ? "standard output" : settings.output;
    std::fprintf(summary,
                 "tremvis-import: wrote %zu quakes to %s (fetched %zu segments from %s, %zu of them from the cache, "
                 "%.1f MB; read %zu as %s; left out %s)\n",
                 result.counts.kept, target.c_str(), result.segments, settings.service.name.c_str(), result.fromCache,
                 static_cast<double>(result.bytes) / 1e6, result.counts.read, result.formats.c_str(),
                 leftOutText(result).c_str());
    if (!outDir.empty()) std::fprintf(summary, "tremvis-import: %s\n", describeRegionWritten(region).c_str());
    const std::string command = outDir.empty() || settings.output == "-"
                                    ? std::string()
                                    : wholeBoxCommand(regionBox, region, settings.output);
    if (!command.empty()) std::fprintf(summary, "tremvis-import: %s\n", command.c_str());
}
