// Each segment's answers read into one vector, its size known beforehand where it can be.
#include "import/fetch/SegmentWriter.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "common/ToolError.h"
#include "format/InputFormats.h"
#include "import/formats/FdsnTextFormat.h"
#include "import/formats/QuakeMlFormat.h"
#include "import/input/InputSource.h"
#include "import/output/ViewerFiles.h"

namespace {

// The lines of the segment's FDSN text answers, at least as many as their events: a vector
// of a segment's events grown by doubling would, while it moved, take up to three times
// their size.
size_t textLines(const std::vector<std::string>& paths, const std::string& name) {
    size_t lines = 0;
    char block[65536];
    for (const std::string& path : paths) {
        std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
        if (file == nullptr) continue;
        InputSource input(file, name);
        const std::string_view head = input.head();
        const size_t first = head.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos || head[first] == '<') continue;
        for (size_t got; (got = input.read(block, sizeof block)) > 0;)
            lines += static_cast<size_t>(std::count(block, block + got, '\n'));
        ++lines;
    }
    return lines;
}

}  // namespace

SegmentWriter::SegmentWriter(const QuakeSelection& keep, std::FILE* stream, bool holdUntilEnd, const std::string& output)
    : keepSelection(keep), stream(stream), holdUntilEnd(holdUntilEnd), output(output), thread([this] { run(); }) {}

SegmentWriter::~SegmentWriter() {
    queue.close();
    if (thread.joinable()) thread.join();
}

void SegmentWriter::finish() {
    queue.close();
    if (thread.joinable()) thread.join();
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

void SegmentWriter::run() {
    try {
        std::fprintf(stream, "%s\n", quakeFileHeader);
        for (ReadySegment segment; queue.pop(segment);) write(segment);
        std::vector<ImportedQuake> rest = std::move(waiting);
        const size_t waited = rest.size();
        QuakeCounts spanCounts;
        std::vector<ImportedQuake> last = selectSpanQuakes(std::move(rest), waited, 0, 0, true, keepSelection, spanCounts, waiting);
        keep(std::move(last), spanCounts);
    } catch (...) {
        // Read by finish() once the thread has ended.
        failure = std::current_exception();
        stopped = true;
    }
}

void SegmentWriter::write(const ReadySegment& segment) {
    // What the segment before left waiting goes first, as read before this segment's.
    std::vector<ImportedQuake> read = std::move(waiting);
    const size_t waited = read.size();
    read.reserve(waited + textLines(segment.paths, segment.name));
    for (const std::string& path : segment.paths) {
        if (path.empty()) continue;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) throw ToolError(exitFileError, path + ": cannot read the cached answer");
        InputSource input(file, segment.name);
        const std::string_view head = input.head();
        const size_t first = head.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) continue;
        if (head[first] == '<') {
            sawQuakeMl = true;
            readQuakeMl(input, [&](ImportedQuake& quake) { read.push_back(std::move(quake)); }, withoutOrigin);
        } else {
            sawText = true;
            readFdsnText(segment.name, input, [&](ImportedQuake& quake) { read.push_back(std::move(quake)); });
        }
    }
    QuakeCounts spanCounts;
    std::vector<ImportedQuake> quakes = selectSpanQuakes(std::move(read), waited, segment.start, segment.end, false,
                                                         keepSelection, spanCounts, waiting);
    keep(std::move(quakes), spanCounts);
}

void SegmentWriter::keep(std::vector<ImportedQuake> quakes, const QuakeCounts& spanCounts) {
    addQuakeCounts(counts, spanCounts);
    if (holdUntilEnd) {
        held.insert(held.end(), std::make_move_iterator(quakes.begin()), std::make_move_iterator(quakes.end()));
    } else {
        writeQuakeLines(stream, quakes);
        if (std::ferror(stream)) throw ToolError(exitFileError, output + ": write failed");
    }
    writtenEvents += quakes.size();
}
