// The earthquake file read with the viewer's own line reading (scene/QuakeLines.h):
// a regular file in byte ranges, one per thread, each read in blocks with pread; a
// pipe line by line.
#include "stats/CatalogueScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/ToolError.h"
#include "format/LineReader.h"
#include "scene/Processors.h"
#include "scene/QuakeLines.h"

namespace {

// A block small enough to stay in a processor's cache between its copy out of the
// page cache and its parsing: on 10 million quakes, blocks of 4 MiB took half as
// long again.
constexpr size_t defaultBlockBytes = size_t{256} << 10;

// What one byte range of the file gives.
struct RangeResult {
    QuakeTally tally;
    int64_t lines = 0;     // lines that start in the range (the header not counted)
    SkippedLines skipped;  // line 1 is the range's first
    int readError = 0;         // errno of a failed read, else 0
};

// Tallies the quakes of piece that selection keeps; order counts from orderBase.
void tallyPiece(const QuakePiece& piece, const QuakeSelection& selection, int64_t orderBase, RangeResult& result) {
    for (size_t i = 0; i < piece.quakes.size(); ++i) {
        const QuakeRecord& quake = piece.quakes[i];
        if (selects(selection, quake)) tallyQuake(result.tally, quake, orderBase + static_cast<int64_t>(i));
    }
    result.skipped.add(piece.skipped, result.lines);
    result.lines += piece.lines;
}

// Reads, in blocks of blockBytes, the lines that start in [begin, end) of the file: a range other than the
// first starts after the first line feed at or after begin - 1, and the first
// after the header, so that every line after the header is read by exactly one
// range; the last line read may run past end. A line longer than longestLine is
// skipped, as the viewer skips it.
void scanRange(int descriptor, off_t begin, off_t end, size_t blockBytes, const QuakeSelection& selection,
               RangeResult& result) {
    std::unique_ptr<char[]> buffer(new char[LineReader::longestLine + blockBytes + 1]);
    char* const front = buffer.get();
    QuakePiece piece;
    off_t readAt = begin == 0 ? 0 : begin - 1;
    off_t frontOffset = readAt;  // the file offset of front[0]
    size_t filled = 0;
    // Until the next line feed: the header, the end of a line of the range before,
    // or the rest of a line too long to be a record.
    bool dropping = true;
    for (;;) {
        ssize_t got;
        do {
            got = pread(descriptor, front + filled, blockBytes, readAt);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            result.readError = errno;
            return;
        }
        readAt += got;
        filled += static_cast<size_t>(got);
        const bool atEnd = got == 0;
        char* start = front;
        char* const stop = front + filled;
        if (dropping) {
            char* lineFeed = static_cast<char*>(std::memchr(start, '\n', filled));
            if (lineFeed == nullptr) {
                if (atEnd) return;
                frontOffset += static_cast<off_t>(filled);
                filled = 0;
                continue;
            }
            start = lineFeed + 1;
            dropping = false;
        }
        const auto offsetOf = [&](const char* at) { return frontOffset + (at - front); };
        if (offsetOf(start) >= end) return;
        // Whole lines only, except at the file's end.
        char* wholeEnd = stop;
        if (!atEnd) {
            void* lastFeed = memrchr(start, '\n', static_cast<size_t>(stop - start));
            wholeEnd = lastFeed != nullptr ? static_cast<char*>(lastFeed) + 1 : start;
        }
        // The range's last line is the one holding its last byte.
        bool rangeDone = false;
        if (offsetOf(wholeEnd) >= end) {
            char* last = front + (end - 1 - frontOffset);
            char* lineFeed = static_cast<char*>(std::memchr(last, '\n', static_cast<size_t>(wholeEnd - last)));
            wholeEnd = lineFeed != nullptr ? lineFeed + 1 : wholeEnd;
            rangeDone = true;
        }
        if (start < wholeEnd) {
            piece.clear();
            readQuakePiece(start, wholeEnd, piece);
            if (piece.outOfMemory) throw ToolError(exitFileError, "out of memory reading the quakes");
            tallyPiece(piece, selection, offsetOf(start), result);
        }
        if (rangeDone || atEnd) return;
        // The start of the next line goes to the front, unless it is already too
        // long to be a record: then it is dropped up to its line feed.
        const size_t carried = static_cast<size_t>(stop - wholeEnd);
        frontOffset = offsetOf(wholeEnd);
        if (LineReader::isTooLong(carried)) {
            ++result.lines;
            result.skipped.note(result.lines);
            dropping = true;
            frontOffset += static_cast<off_t>(carried);
            filled = 0;
        } else {
            std::memmove(front, wholeEnd, carried);
            filled = carried;
        }
    }
}

// A pipe or standard input, line by line.
RangeResult scanStream(std::FILE* file, const QuakeSelection& selection) {
    RangeResult result;
    LineReader reader(file);
    if (reader.nextLine() != nullptr) {
        while (char* line = reader.nextLine()) {
            ++result.lines;
            if (reader.lineTooLong()) {
                result.skipped.note(result.lines);
                continue;
            }
            QuakeRecord quake;
            switch (readQuakeLine(line, quake)) {
            case QuakeLineOutcome::stored:
                if (selects(selection, quake)) tallyQuake(result.tally, quake, result.lines);
                break;
            case QuakeLineOutcome::skipped:
                result.skipped.note(result.lines);
                break;
            case QuakeLineOutcome::ignored:
                break;
            }
        }
    }
    if (reader.outOfMemory()) throw ToolError(exitFileError, "out of memory reading the quakes");
    if (reader.readFailed()) result.readError = errno != 0 ? errno : EIO;
    return result;
}

[[noreturn]] void cannotRead(const std::string& path, const std::string& why) {
    throw ToolError(exitFileError, path + ": " + why);
}

// The ranges' results merged in file order.
CatalogueScan merged(const std::vector<RangeResult>& results, const std::string& path) {
    CatalogueScan scan;
    int64_t linesBefore = 1;  // the header
    for (const RangeResult& result : results) {
        if (result.readError != 0) cannotRead(path, std::strerror(result.readError));
        mergeTally(scan.tally, result.tally);
        if (result.skipped.count > 0 && scan.skippedLines == 0)
            scan.firstSkippedLine = linesBefore + result.skipped.firstLine;
        scan.skippedLines += result.skipped.count;
        linesBefore += result.lines;
    }
    return scan;
}

}  // namespace

bool selects(const QuakeSelection& selection, const QuakeRecord& quake) {
    if (selection.minMagnitude && !(quake.magnitude >= *selection.minMagnitude)) return false;
    if (selection.from && quake.date.isBefore(*selection.from)) return false;
    if (selection.to && selection.to->isBefore(quake.date)) return false;
    if (selection.box && !regionContains(*selection.box, quake.position.y, quake.position.x)) return false;
    return true;
}

namespace {

// Opens path for reading and tells what it is; a directory or a device is refused,
// as the viewer refuses them: a directory holds no lines, and a device may never end.
int openCatalogue(const std::string& path, struct stat& status) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) cannotRead(path, std::strerror(errno));
    if (fstat(descriptor, &status) != 0) {
        const int error = errno;
        close(descriptor);
        cannotRead(path, std::strerror(error));
    }
    if (S_ISDIR(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        close(descriptor);
        cannotRead(path, "not a file of quakes (a directory or a device)");
    }
    return descriptor;
}

// The ranges between the cuts, each on a thread of its own (scene/Processors.h);
// closes descriptor.
CatalogueScan scanRanges(int descriptor, const std::vector<int64_t>& cuts, size_t blockBytes,
                         const QuakeSelection& selection, const std::string& path) {
    const size_t rangeCount = cuts.size() - 1;
    std::vector<RangeResult> results(rangeCount);
    runInShares(static_cast<int>(rangeCount), static_cast<int>(rangeCount), 1, [&](int, int first, int end) {
        for (int i = first; i < end; ++i) {
            try {
                scanRange(descriptor, cuts[i], cuts[i + 1], blockBytes, selection, results[i]);
            } catch (...) {
                results[i].readError = ENOMEM;
            }
        }
    });
    close(descriptor);
    return merged(results, path);
}

}  // namespace

CatalogueScan scanCatalogue(const std::string& path, const QuakeSelection& selection, int threads) {
    if (path == "-") return merged({scanStream(stdin, selection)}, "standard input");
    struct stat status;
    const int descriptor = openCatalogue(path, status);
    if (!S_ISREG(status.st_mode)) {
        std::FILE* file = fdopen(descriptor, "r");
        if (file == nullptr) {
            close(descriptor);
            cannotRead(path, std::strerror(errno));
        }
        const RangeResult result = scanStream(file, selection);
        std::fclose(file);
        return merged({result}, path);
    }
    const int64_t size = status.st_size;
    const int64_t rangeCount = std::max<int64_t>(1, std::min<int64_t>(threads, size / fewestBytesPerRange));
    std::vector<int64_t> cuts;
    for (int64_t i = 0; i <= rangeCount; ++i) cuts.push_back(size * i / rangeCount);
    return scanRanges(descriptor, cuts, defaultBlockBytes, selection, path);
}

CatalogueScan scanCatalogueInRanges(const std::string& path, const QuakeSelection& selection,
                                    const std::vector<int64_t>& cuts, size_t blockBytes) {
    struct stat status;
    const int descriptor = openCatalogue(path, status);
    if (!S_ISREG(status.st_mode)) {
        close(descriptor);
        cannotRead(path, "not a regular file");
    }
    return scanRanges(descriptor, cuts, blockBytes, selection, path);
}
