// Peak memory of tremvis-import against the size of its input, per input format.
// Generates a USGS CSV, a USGS GeoJSON feed, a GeoJSON of land polygons and a quantized
// TopoJSON of about the same size, converts each with the real tool and reports the
// child's peak resident set (getrusage) over the input's size; the peak of the tool
// printing its help is the floor every run pays.
//
//   build-bench/bench/tremvis-import-memory [MEGABYTES] [REPETITIONS] [OTHER-TREMVIS-IMPORT]
//
// With another build of the tool named, its runs take turns with this build's, so the
// two are measured side by side on the same inputs.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Peak resident set of one run of the tool with the arguments, in bytes; -1 when it failed.
long peakOf(const std::string& tool, const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {tool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss * 1024L;
}

void writeFile(const std::string& path, const std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(content.data(), 1, content.size(), file) != content.size()) std::abort();
    std::fclose(file);
}

// Rows shaped like the ComCat CSV download.
std::string usgsCsv(size_t bytes) {
    std::string text =
        "time,latitude,longitude,depth,mag,magType,nst,gap,dmin,rms,net,id,updated,place,type,horizontalError,"
        "depthError,magError,magNst,status,locationSource,magSource\n";
    char row[400];
    for (long i = 0; text.size() < bytes; ++i) {
        std::snprintf(row, sizeof row,
                      "2018-%02ld-%02ldT%02ld:%02ld:%02ld.%03ldZ,%ld.%04ld,-%ld.%07ld,%ld.%02ld,%ld.%02ld,ml,%ld,%ld,"
                      "0.0%ld,0.%ld,ci,ci%ld,2018-02-07T01:29:56.303Z,\"%ldkm W of Castaic, CA\",earthquake,0.47,1.16,"
                      "0.218,25,automatic,ci,ci\n",
                      1 + i % 12, 1 + i % 28, i % 24, i % 60, (i / 7) % 60, i % 1000, 31 + i % 12, i % 10000, 113 + i % 10,
                      (i * 7919) % 10000000, i % 30, i % 100, i % 6, i % 100, i % 40, i % 300, i % 9000, i % 99,
                      37000000 + i, i % 50);
        text += row;
    }
    return text;
}

// Features shaped like the USGS summary feeds.
std::string usgsGeoJson(size_t bytes) {
    std::string text = "{\"type\":\"FeatureCollection\",\"metadata\":{\"generated\":1518000000000,\"title\":\"USGS\"},\"features\":[";
    char feature[1200];
    for (long i = 0; text.size() < bytes; ++i) {
        std::snprintf(feature, sizeof feature,
                      "%s{\"type\":\"Feature\",\"properties\":{\"mag\":%ld.%02ld,\"place\":\"%ldkm W of Castaic, CA\","
                      "\"time\":%ld,\"updated\":1517967000000,\"tz\":null,\"url\":\"https://example.org/event/ci%ld\","
                      "\"detail\":\"https://example.org/detail/ci%ld.geojson\",\"felt\":null,\"cdi\":null,\"mmi\":null,"
                      "\"alert\":null,\"status\":\"automatic\",\"tsunami\":0,\"sig\":%ld,\"net\":\"ci\",\"code\":\"%ld\","
                      "\"ids\":\",ci%ld,\",\"sources\":\",ci,\",\"types\":\",geoserve,nearby-cities,origin,phase-data,\","
                      "\"nst\":%ld,\"dmin\":0.0%ld,\"rms\":0.%ld,\"gap\":%ld,\"magType\":\"ml\",\"type\":\"earthquake\","
                      "\"title\":\"M %ld.%ld - %ldkm W of Castaic, CA\"},\"geometry\":{\"type\":\"Point\","
                      "\"coordinates\":[-%ld.%07ld,%ld.%04ld,%ld.%02ld]},\"id\":\"ci%ld\"}",
                      i == 0 ? "" : ",", i % 6, i % 100, i % 50, 1517966773849L - i * 60000, 37000000 + i, 37000000 + i,
                      i % 900, 37000000 + i, 37000000 + i, i % 40, i % 300, i % 99, i % 300, i % 6, i % 10, i % 50,
                      113 + i % 10, (i * 7919) % 10000000, 31 + i % 12, i % 10000, i % 30, i % 100, 37000000 + i);
        text += feature;
    }
    return text + "]}";
}

// Land polygons of 2,000 points each, coordinates written as Natural Earth writes them.
std::string landGeoJson(size_t bytes) {
    std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
    char point[64];
    for (long f = 0; text.size() < bytes; ++f) {
        text += f == 0 ? "" : ",";
        text += "{\"type\":\"Feature\",\"properties\":{\"featurecla\":\"Land\",\"scalerank\":0},\"geometry\":"
                "{\"type\":\"Polygon\",\"coordinates\":[[";
        for (long p = 0; p < 2000; ++p) {
            const double angle = 6.283185307179586 * p / 2000;
            std::snprintf(point, sizeof point, "%s[%.9f,%.9f]", p == 0 ? "" : ",", (f % 300) - 150 + 0.9 * std::cos(angle),
                          (f % 150) - 75 + 0.9 * std::sin(angle));
            text += point;
        }
        text += "]]}}";
    }
    return text + "]}";
}

// A quantized topology as world-atlas ships it: delta-encoded arcs, polygons of two arcs each.
std::string landTopoJson(size_t bytes) {
    std::string arcs;
    std::string geometries;
    char point[32];
    long arcCount = 0;
    for (; arcs.size() + geometries.size() < bytes; arcCount += 2) {
        for (int half = 0; half < 2; ++half) {
            arcs += arcCount + half == 0 ? "[" : ",[";
            long x = 1000 + (arcCount * 37) % 97000;
            long y = 1000 + (arcCount * 53) % 97000;
            for (int p = 0; p < 1000; ++p) {
                std::snprintf(point, sizeof point, p == 0 ? "[%ld,%ld]" : ",[%ld,%ld]", p == 0 ? x : (p % 7) - 3,
                              p == 0 ? y : (p % 5) - 2 + (half == 0 ? 1 : -1));
                arcs += point;
            }
            arcs += "]";
        }
        geometries += arcCount == 0 ? "" : ",";
        geometries += "{\"type\":\"Polygon\",\"arcs\":[[" + std::to_string(arcCount) + "," + std::to_string(arcCount + 1) + "]]}";
    }
    return "{\"type\":\"Topology\",\"bbox\":[-180,-90,180,83],\"transform\":{\"scale\":[0.0036,0.0017],"
           "\"translate\":[-180,-90]},\"objects\":{\"land\":{\"type\":\"GeometryCollection\",\"geometries\":[" +
           geometries + "]}},\"arcs\":[" + arcs + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 50;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tremvis-import-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const size_t bytes = megabytes << 20;

    struct Input {
        const char* name;
        const char* kind;
        std::string file;
    };
    std::vector<Input> inputs = {{"usgs-csv", "quakes", (folder / "quakes.csv").string()},
                                 {"geojson quakes", "quakes", (folder / "quakes.geojson").string()},
                                 {"geojson land", "landscape", (folder / "land.geojson").string()},
                                 {"topojson land", "landscape", (folder / "land.topojson").string()}};
    // Linux counts a child's resident set from before its exec too, so the inputs are made
    // in a process of their own and this one stays small for the children it forks.
    const pid_t maker = fork();
    if (maker == 0) {
        writeFile(inputs[0].file, usgsCsv(bytes));
        writeFile(inputs[1].file, usgsGeoJson(bytes));
        writeFile(inputs[2].file, landGeoJson(bytes));
        writeFile(inputs[3].file, landTopoJson(bytes));
        _exit(0);
    }
    int made = 0;
    if (waitpid(maker, &made, 0) != maker || !WIFEXITED(made) || WEXITSTATUS(made) != 0) return 1;

    // The runs of every format (and of both tools) take turns, so that a change in the
    // machine's load touches all alike.
    std::vector<std::string> tools = {TREMVIS_IMPORT_BINARY};
    if (argc > 3) tools.push_back(argv[3]);
    std::vector<std::vector<std::vector<long>>> peaks(tools.size(), std::vector<std::vector<long>>(inputs.size() + 1));
    for (int r = 0; r < repetitions; ++r) {
        for (size_t t = 0; t < tools.size(); ++t) {
            peaks[t][0].push_back(peakOf(tools[t], {"--help"}));
            for (size_t i = 0; i < inputs.size(); ++i)
                peaks[t][i + 1].push_back(
                    peakOf(tools[t], {inputs[i].kind, inputs[i].file, "-o", (folder / "out.txt").string()}));
        }
    }
    const auto median = [](std::vector<long> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    for (size_t t = 0; t < tools.size(); ++t) {
        const long floor = median(peaks[t][0]);
        std::printf("%s\nfloor (--help): %.1f MB peak\n", tools[t].c_str(), floor / 1048576.0);
        std::printf("%-16s %10s %10s %8s %12s\n", "format", "input MB", "peak MB", "peak/in", "(peak-floor)/in");
        for (size_t i = 0; i < inputs.size(); ++i) {
            const double size = static_cast<double>(std::filesystem::file_size(inputs[i].file));
            const long peak = median(peaks[t][i + 1]);
            if (peak < 0) {
                std::printf("%-16s %10.1f    failed\n", inputs[i].name, size / 1048576.0);
                continue;
            }
            std::printf("%-16s %10.1f %10.1f %8.2f %12.2f\n", inputs[i].name, size / 1048576.0, peak / 1048576.0,
                        peak / size, (peak - floor) / size);
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
