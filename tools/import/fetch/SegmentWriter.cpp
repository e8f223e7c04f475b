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

SegmentWriter::SegmentWriter(const QuakeSelection& keep, std::FILE* stream, bool holdUntilEnd, const std::string& output,
                             CacheCommitter& cache)
    : keepSelection(keep), stream(stream), holdUntilEnd(holdUntilEnd), output(output), cache(cache),
      thread([this] { run(); }) {}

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

void SegmentWriter::write(ReadySegment& segment) {
    // What the segment before left waiting goes first, as read before this segment's. The
    // lines are known from the transfers, so the vector is sized once: grown by doubling it
    // would, while it moved, take up to three times the events' size.
    std::vector<ImportedQuake> read = std::move(waiting);
    const size_t waited = read.size();
    size_t lines = 0;
    for (const ReadyAnswer& answer : segment.answers) lines += answer.lines;
    read.reserve(waited + lines);
    for (ReadyAnswer& answer : segment.answers) {
        if (answer.path.empty() && !answer.fetched) continue;
        std::FILE* file = answer.fetched ? answer.fetched->readBack() : openCachePayload(answer.path);
        if (file == nullptr)
            throw ToolError(exitFileError, (answer.fetched ? answer.fetched->path() : answer.path) +
                                               ": cannot read the answer kept in the cache");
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
    // Read and found good: kept in the cache from now on.
    for (ReadyAnswer& answer : segment.answers)
        if (answer.fetched) cache.add(std::move(answer.fetched));
    ++readSegments;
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
