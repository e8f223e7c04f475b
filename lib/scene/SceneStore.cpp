// The loader: the three file readers, the growth of the arrays, the extents and the centring.
#include "scene/SceneStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "scene/Console.h"
#include "scene/Processors.h"
#include "scene/QuakeLines.h"
#include "scene/FieldValues.h"
#include "scene/SceneExtents.h"
#include "format/FieldSplitter.h"
#include "format/LineReader.h"
#include "format/LenientNumbers.h"

namespace {

void reportSkipped(std::FILE* console, const SkippedLines& skipped, const char* fileKind) {
    if (skipped.count == 0) return;
    char message[160];
    std::snprintf(message, sizeof message, "Skipped %" PRId64 " line%s of the %s (first: line %" PRId64 ")",
                  skipped.count, skipped.count == 1 ? "" : "s", fileKind, skipped.firstLine);
    printLine(console, message);
}

// A directory or a device is no file of records: a device such as /dev/zero
// never ends, and one such as a serial line may wait or act on being opened.
bool isDirectoryOrDevice(const struct stat& status) {
    return S_ISDIR(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode);
}

// Opens a path for reading; a directory, a device, or a file whose first read
// fails (an I/O error, a file that refuses reads) counts as a file that cannot
// be read, so that it is reported rather than read as an empty or endless file.
// A device is refused before it is opened; a FIFO is opened, and read, as a file.
std::FILE* openForReading(const char* path) {
    struct stat status;
    if (stat(path, &status) == 0 && isDirectoryOrDevice(status)) return nullptr;
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return nullptr;
    if (fstat(fileno(file), &status) != 0 || isDirectoryOrDevice(status)) {
        std::fclose(file);
        return nullptr;
    }
    int first = std::fgetc(file);
    if (first == EOF && std::ferror(file)) {
        std::fclose(file);
        return nullptr;
    }
    if (first != EOF) std::ungetc(first, file);
    return file;
}

void reportOpenFailure(std::FILE* console, const char* messageStart, const char* path) {
    std::string message = std::string(messageStart) + "\"" + path + "\"";
    printLine(console, message.c_str());
    printLine(console, "");
}


// How a reader ended: the whole file read, or stopped by memory or a read error.
enum class ReadOutcome { complete, outOfMemory, readError };

// What a reader made of one line after the header.
enum class LineUse { stored, skipped, ignored, outOfMemory };

// The one line-by-line reading of the three files: the header (line 1) passed over,
// every later line handed to useLine in order, a line past the longest one and every line
// useLine skips counted in skipped, and the records cut to their count at the end.
template <typename Record, typename UseLine>
ReadOutcome readLines(std::FILE* file, SkippedLines& skipped, RecordArray<Record>& records, UseLine useLine) {
    LineReader reader(file);
    int64_t lineNumber = 1;
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            ++lineNumber;
            const LineUse use = reader.lineTooLong() ? LineUse::skipped : useLine(line);
            if (use == LineUse::skipped) skipped.note(lineNumber);
            if (use == LineUse::outOfMemory) return ReadOutcome::outOfMemory;
        }
    }
    records.trim();
    if (reader.outOfMemory()) return ReadOutcome::outOfMemory;
    if (reader.readFailed()) return ReadOutcome::readError;
    return ReadOutcome::complete;
}

// Reports a reader that did not finish; true when it read its file whole.
bool reportOutcome(std::FILE* console, ReadOutcome outcome, const char* fileKind, const char* path) {
    switch (outcome) {
    case ReadOutcome::complete:
        return true;
    case ReadOutcome::outOfMemory:
        printLine(console, (std::string("Out of memory while reading the ") + fileKind).c_str());
        return false;
    case ReadOutcome::readError:
        // Part of the file would be shown as if it were all of it; say so and stop instead.
        printLine(console, (std::string("Could not read the whole ") + fileKind + " named \"" + path + "\"").c_str());
        printLine(console, "");
        return false;
    }
    return false;
}

}  // namespace

// The three readers; a friend of the store so they fill its arrays directly.
class SceneFileReaders {
public:
    static ReadOutcome readLandscape(SceneStore& store, std::FILE* file, SceneExtents& extents);
    static ReadOutcome readQuakes(SceneStore& store, std::FILE* file, SceneExtents& extents);
    static bool readsInPieces(std::FILE* file);
    static ReadOutcome readQuakesInPieces(SceneStore& store, int descriptor, SceneExtents& extents);
    static ReadOutcome finishPieces(SceneStore& store, ReadOutcome outcome);
    // Below this a file reads line by line about as soon.
    static constexpr off_t fewestBytesInPieces = off_t{16} << 20;
    // A window and its pieces' records are held besides the catalogue while it
    // is read; larger windows read no sooner.
    static constexpr size_t windowBytes = size_t{8} << 20;
    static ReadOutcome readCities(SceneStore& store, std::FILE* file);
    // Reads the three open files in order, reporting skipped lines after each on console,
    // then centres the scene.
    static bool readAll(SceneStore& store, std::FILE* const files[3], const char* const paths[3], std::FILE* console);
};

bool SceneFileReaders::readAll(SceneStore& store, std::FILE* const files[3], const char* const paths[3],
                               std::FILE* console) {
    SceneExtents extents;
    if (!reportOutcome(console, readLandscape(store, files[0], extents), "landscape file", paths[0])) return false;
    reportSkipped(console, store.skippedLandscape, "landscape file");
    if (!reportOutcome(console, readQuakes(store, files[1], extents), "earthquake file", paths[1])) return false;
    reportSkipped(console, store.skippedQuakes, "earthquake file");
    if (!reportOutcome(console, readCities(store, files[2]), "cities file", paths[2])) return false;
    reportSkipped(console, store.skippedCities, "cities file");
    store.recenter(SpacePoint{extents.x.centre(), extents.y.centre(), extents.depth.centre()});
    return true;
}

ReadOutcome SceneFileReaders::readLandscape(SceneStore& store, std::FILE* file, SceneExtents& extents) {
    RecordArray<MapPoint>& points = store.coastPoints;
    const ReadOutcome outcome = readLines(file, store.skippedLandscape, points, [&](char* line) {
        // A line without a comma ends the loop the points before it draw.
        if (!hasComma(line)) {
            if (!points.empty()) points.back().endsRing = 1;
            return LineUse::ignored;
        }
        char* fields[landscapeFieldCount];
        if (splitFields(line, fields, landscapeFieldCount) < landscapeFieldCount) return LineUse::skipped;
        float y = fieldAsFloat(fields[landscapeLatitude]);
        float x = fieldAsFloat(fields[landscapeLongitude]);
        if (!allFinite(x, y)) return LineUse::skipped;
        extents.y.include(y);
        extents.x.include(x);
        MapPoint* point = points.append();
        if (point == nullptr) return LineUse::outOfMemory;
        *point = MapPoint{x, y, 0};
        return LineUse::stored;
    });
    if (!points.empty()) points.back().endsRing = 1;
    return outcome;
}

ReadOutcome SceneFileReaders::readQuakes(SceneStore& store, std::FILE* file, SceneExtents& extents) {
    if (readsInPieces(file)) return readQuakesInPieces(store, fileno(file), extents);
    RecordArray<QuakeRecord>& quakes = store.quakes;
    return readLines(file, store.skippedQuakes, quakes, [&](char* line) {
        QuakeRecord quake;
        switch (readQuakeLine(line, quake)) {
        case QuakeLineOutcome::stored: {
            QuakeRecord* stored = quakes.append();
            if (stored == nullptr) return LineUse::outOfMemory;
            *stored = quake;
            extents.y.include(quake.position.y);
            extents.x.include(quake.position.x);
            extents.depth.include(quake.position.depth);
            return LineUse::stored;
        }
        case QuakeLineOutcome::skipped:
            return LineUse::skipped;
        case QuakeLineOutcome::ignored:
            break;
        }
        return LineUse::ignored;
    });
}

// A large catalogue is read in windows of the file, each cut at line feeds into
// one piece per processor and its pieces read at once; the pieces' quakes are
// then stored in file order. The records, the skipped lines and the messages are
// those of the line-by-line reading, which smaller files, pipes and FIFOs keep.
bool SceneFileReaders::readsInPieces(std::FILE* file) {
    struct stat status;
    return fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= fewestBytesInPieces &&
           usableProcessorCount() >= 3;
}

ReadOutcome SceneFileReaders::readQuakesInPieces(SceneStore& store, int descriptor, SceneExtents& extents) {
    const int pieceCount = usableProcessorCount();
    // A window, behind the start of a line carried over from the window before
    // (at most longestLine bytes), and one byte for the zero after a last line.
    std::unique_ptr<char, decltype(&std::free)> buffer(
        static_cast<char*>(std::malloc(LineReader::longestLine + windowBytes + 1)), &std::free);
    if (buffer == nullptr) return finishPieces(store, ReadOutcome::outOfMemory);
    std::vector<QuakePiece> pieces(static_cast<size_t>(pieceCount));
    size_t carried = 0;
    off_t offset = 0;
    int64_t linesBefore = 0;     // lines of the file wholly read so far, the header included
    bool inHeader = true;        // the first line is the header, whatever it holds
    bool inLongLine = false;     // inside a line already past longestLine
    for (;;) {
        ssize_t got;
        do {
            got = pread(descriptor, buffer.get() + carried, windowBytes, offset);
        } while (got < 0 && errno == EINTR);
        if (got < 0) return finishPieces(store, ReadOutcome::readError);
        offset += got;
        const bool atEnd = got == 0;
        char* const begin = buffer.get();
        char* const filled = begin + carried + static_cast<size_t>(got);
        // The whole lines: up to the last line feed, or at the end everything.
        char* end = filled;
        if (!atEnd) {
            void* lastFeed = memrchr(begin, '\n', static_cast<size_t>(filled - begin));
            end = lastFeed != nullptr ? static_cast<char*>(lastFeed) + 1 : begin;
        }
        char* start = begin;
        // A line begun in an earlier window and not kept: the header, whatever it
        // holds, or a line too long to be a record.
        if (inHeader || inLongLine) {
            char* lineFeed = static_cast<char*>(std::memchr(start, '\n', static_cast<size_t>(filled - start)));
            if (lineFeed == nullptr && !atEnd) {
                carried = 0;
                continue;
            }
            ++linesBefore;
            if (inLongLine) store.skippedQuakes.note(linesBefore);
            inHeader = inLongLine = false;
            if (lineFeed == nullptr) break;
            start = lineFeed + 1;
        }
        if (start < end) {
            // One piece per processor, each cut just after a line feed.
            std::vector<char*> cuts(static_cast<size_t>(pieceCount) + 1, end);
            cuts[0] = start;
            for (int i = 1; i < pieceCount; ++i) {
                char* from = cuts[static_cast<size_t>(i) - 1];
                char* guess = start + (end - start) * i / pieceCount;
                if (guess < from) guess = from;
                char* lineFeed = guess < end ? static_cast<char*>(std::memchr(guess, '\n', static_cast<size_t>(end - guess)))
                                             : nullptr;
                cuts[static_cast<size_t>(i)] = lineFeed != nullptr ? lineFeed + 1 : end;
            }
            std::vector<std::thread> readers;
            bool started = true;
            try {
                for (int i = 0; i < pieceCount; ++i) {
                    QuakePiece& piece = pieces[static_cast<size_t>(i)];
                    piece.clear();
                    readers.emplace_back(readQuakePiece, cuts[static_cast<size_t>(i)],
                                         cuts[static_cast<size_t>(i) + 1], std::ref(piece));
                }
            } catch (const std::exception&) {
                started = false;  // no memory for a thread's stack
            }
            for (std::thread& reader : readers) reader.join();
            if (!started) return finishPieces(store, ReadOutcome::outOfMemory);
            for (const QuakePiece& piece : pieces) {
                if (piece.outOfMemory) return finishPieces(store, ReadOutcome::outOfMemory);
                if (!store.quakes.appendAll(piece.quakes.data(), static_cast<int>(piece.quakes.size()))) {
                    return finishPieces(store, ReadOutcome::outOfMemory);
                }
                extents.x.include(piece.extents.x);
                extents.y.include(piece.extents.y);
                extents.depth.include(piece.extents.depth);
                store.skippedQuakes.add(piece.skipped, linesBefore);
                linesBefore += piece.lines;
            }
        }
        if (atEnd) break;
        // The start of the next line goes to the front; past longestLine it is
        // dropped as it streams by, and the line counted as skipped at its end.
        carried = static_cast<size_t>(filled - end);
        if (LineReader::isTooLong(carried)) {
            inLongLine = true;
            carried = 0;
        } else {
            std::memmove(begin, end, carried);
        }
    }
    return finishPieces(store, ReadOutcome::complete);
}

ReadOutcome SceneFileReaders::finishPieces(SceneStore& store, ReadOutcome outcome) {
    store.quakes.trim();
    return outcome;
}

ReadOutcome SceneFileReaders::readCities(SceneStore& store, std::FILE* file) {
    RecordArray<CityRecord>& cities = store.cities;
    return readLines(file, store.skippedCities, cities, [&](char* line) {
        if (line[0] == '\0') return LineUse::ignored;
        char* fields[cityFieldCount];
        int found = splitFields(line, fields, cityFieldCount);
        if (found < 2) return LineUse::skipped;
        float y = fieldAsFloat(fields[cityLatitude]);
        float x = fieldAsFloat(fields[cityLongitude]);
        if (!allFinite(x, y)) return LineUse::skipped;
        CityRecord* stored = cities.append();
        if (stored == nullptr) return LineUse::outOfMemory;
        CityRecord& city = *stored;
        city.position = MapPoint{x, y, 0};
        const char* name = found == cityFieldCount ? fields[cityName] : "";
        size_t nameLength = strnlen(name, cityNameLength);
        std::memcpy(city.name, name, nameLength);
        city.name[nameLength] = '\0';
        return LineUse::stored;
    });
}

SceneStore::SceneStore() = default;

bool SceneStore::load(const char* landscapePath, const char* quakePath, const char* cityPath, std::FILE* console) {
    printLine(console, (std::string("Trying to open landscape file: ") + landscapePath).c_str());
    printLine(console, (std::string("Trying to open earthquake file: ") + quakePath).c_str());
    printLine(console, (std::string("Trying to open cities file: ") + cityPath).c_str());
    printLine(console, "");

    std::FILE* landscapeFile = openForReading(landscapePath);
    if (landscapeFile == nullptr) reportOpenFailure(console, "Could not open the landscape file named ", landscapePath);
    std::FILE* quakeFile = openForReading(quakePath);
    if (quakeFile == nullptr) reportOpenFailure(console, "Could not open the earthquake data file named ", quakePath);
    std::FILE* cityFile = openForReading(cityPath);
    if (cityFile == nullptr) reportOpenFailure(console, "Could not open the cities file named ", cityPath);

    bool allOpen = landscapeFile != nullptr && quakeFile != nullptr && cityFile != nullptr;
    std::FILE* const files[3] = {landscapeFile, quakeFile, cityFile};
    const char* const paths[3] = {landscapePath, quakePath, cityPath};
    bool loaded = allOpen && SceneFileReaders::readAll(*this, files, paths, console);

    if (landscapeFile != nullptr) std::fclose(landscapeFile);
    if (quakeFile != nullptr) std::fclose(quakeFile);
    if (cityFile != nullptr) std::fclose(cityFile);
    return loaded;
}

void SceneStore::recenter(const SpacePoint& centre) {
    for (MapPoint& point : coastPoints) {
        point.x -= centre.x;
        point.y -= centre.y;
    }
    for (QuakeRecord& quake : quakes) {
        quake.position.x -= centre.x;
        quake.position.y -= centre.y;
    }
    for (CityRecord& city : cities) {
        city.position.x -= centre.x;
        city.position.y -= centre.y;
    }
    depthSpanValue = 2.0f * centre.depth;
    centreXValue = centre.x;
    centreYValue = centre.y;
}

MapPoint* SceneStore::copyCoastPoints() const { return coastPoints.copy(); }

QuakeRecord* SceneStore::copyQuakes() const { return quakes.copy(); }

CityRecord* SceneStore::copyCities() const { return cities.copy(); }
