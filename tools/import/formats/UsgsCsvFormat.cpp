// The USGS ComCat CSV reader: a fast path for plain lines and libcsv for the rest.
#include "import/formats/UsgsCsvFormat.h"

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/AsciiText.h"
#include "format/StrictNumbers.h"
#include "import/input/BadInput.h"
#include "import/formats/QuakeRows.h"
#include "import/input/CsvInput.h"

bool hasUsgsCsvHeader(const std::string& firstLine) {
    return asciiLowered(firstLine.substr(0, 33)) == "time,latitude,longitude,depth,mag";
}

namespace {

// Asks the kernel to back the whole pages of a large block with huge pages, which a million
// events fill in a few dozen faults rather than tens of thousands. Only advice: where it is
// not taken, nothing changes.
void adviseLargePages(void* start, size_t bytes) {
    constexpr uintptr_t hugePage = uintptr_t{1} << 21;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(hugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The fields of one USGS record as views into the content; only those read are exact.
using FieldViews = std::vector<std::string_view>;

// The position of the first comma or quote in line from at on, or its size. Fields are
// short: sixteen bytes compared at once mostly hold the end of one, found without a loop
// whose exit the branch predictor would miss on every field.
size_t nextCommaOrQuote(std::string_view line, size_t at) {
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; at + 16 <= line.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
        const unsigned marks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, comma), _mm_cmpeq_epi8(bytes, quote))));
        if (marks != 0) return at + static_cast<size_t>(__builtin_ctz(marks));
    }
#endif
    while (at < line.size() && line[at] != ',' && line[at] != '"') ++at;
    return at;
}

// The commas in text, or npos when it holds a quote: what the columns after the last one
// read need, counted sixteen bytes at a time as the fields before them are split.
size_t commasWithoutQuote(std::string_view text) {
    size_t commas = 0;
    size_t at = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i quote = _mm_set1_epi8('"');
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)) != 0) return std::string_view::npos;
        const unsigned commaMarks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)));
        commas += static_cast<size_t>(__builtin_popcount(commaMarks));
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] == '"') return std::string_view::npos;
        if (text[at] == ',') ++commas;
    }
    return commas;
}

// Splits one line of a USGS CSV the way libcsv would, for the lines that need none of its
// care: false when the line holds a quote out of place, a quoted field that does not end on
// this line, a carriage return or fewer fields than the header, or when a column that is read
// holds a doubled quote. Such a file is read again through libcsv, which names the fault.
// Only the first readCount fields are given (every column read lies among them); those after
// are counted, and split only when they hold a quote.
bool splitPlainLine(std::string_view line, size_t wanted, const std::vector<bool>& read, size_t readCount,
                    FieldViews& fields) {
    fields.clear();
    size_t at = 0;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (true) {
        if (fields.size() == readCount) {
            const size_t commas = commasWithoutQuote(line.substr(at));
            if (commas != std::string_view::npos) return fields.size() + commas + 1 >= wanted;
        }
        while (at < line.size() && isSpace(line[at])) ++at;
        if (at < line.size() && line[at] == '"') {
            const size_t start = ++at;
            bool doubled = false;
            while (true) {
                const size_t quote = line.find('"', at);
                if (quote == std::string_view::npos) return false;
                if (quote + 1 < line.size() && line[quote + 1] == '"') {
                    doubled = true;
                    at = quote + 2;
                    continue;
                }
                if (doubled && fields.size() < read.size() && read[fields.size()]) return false;
                fields.push_back(line.substr(start, quote - start));
                at = quote + 1;
                break;
            }
            while (at < line.size() && isSpace(line[at])) ++at;
            if (at == line.size()) break;
            if (line[at] != ',') return false;
            ++at;
            continue;
        }
        const size_t end = nextCommaOrQuote(line, at);
        if (end < line.size() && line[end] == '"') return false;
        // Built from its two ends in registers: a view trimmed in memory and then copied
        // stalls on every field.
        size_t stop = end;
        while (stop > at && isSpace(line[stop - 1])) --stop;
        fields.emplace_back(line.data() + at, stop - at);
        if (end == line.size()) break;
        at = end + 1;
    }
    return fields.size() >= wanted;
}

}  // namespace

std::vector<ImportedQuake> readUsgsCsv(const std::string& file, const ReadMore& readMore, size_t sizeHint) {
    // The columns are found by their names in any case; messages name them as ComCat does.
    QuakeColumns columns;
    columns.noun = "column";
    size_t headerSize = 0;
    const auto onHeader = [&](const CsvTable& table) {
        headerSize = table.header.size();
        const std::vector<std::string> keys = lowerCaseKeys(table.header);
        const auto find = [&](const std::vector<std::string>& names) { return QuakeColumn{findColumn(keys, names), names[0]}; };
        columns.time = find({"time"});
        columns.latitude = find({"latitude", "lat"});
        columns.longitude = find({"longitude", "lon", "lng"});
        columns.depth = find({"depth"});
        columns.magnitude = find({"mag", "magnitude"});
        columns.type = find({"type"});
        columns.id = find({"id"});
        columns.updated = find({"updated"});
        for (const QuakeColumn* required :
             {&columns.time, &columns.latitude, &columns.longitude, &columns.depth, &columns.magnitude}) {
            if (required->index < 0)
                failAtLine(file, 1, "expected a column named \"" + required->label + "\" in the header");
        }
    };
    std::vector<ImportedQuake> quakes;
    const auto onRow = [&](const CsvRow& row) { quakeOfRow(file, columns, row, quakes.emplace_back()); };

    // The content goes through a buffer of whole lines, refilled from readMore, so a large
    // file is never held whole: buffer[lineStart, filled) is read but not yet taken.
    std::string buffer(size_t{1} << 18, '\0');
    size_t lineStart = 0;
    size_t filled = 0;
    bool ended = false;
    // The next line without its line feed, false at the end; a line longer than the buffer
    // makes it grow.
    const auto nextLine = [&](std::string_view& text) {
        size_t searched = lineStart;
        while (true) {
            const void* feed = std::memchr(buffer.data() + searched, '\n', filled - searched);
            if (feed != nullptr) {
                const size_t end = static_cast<size_t>(static_cast<const char*>(feed) - buffer.data());
                text = std::string_view(buffer).substr(lineStart, end - lineStart);
                lineStart = end + 1;
                return true;
            }
            if (ended) {
                if (lineStart == filled) return false;
                text = std::string_view(buffer).substr(lineStart, filled - lineStart);
                lineStart = filled;
                return true;
            }
            searched = filled - lineStart;
            std::memmove(buffer.data(), buffer.data() + lineStart, filled - lineStart);
            filled -= lineStart;
            lineStart = 0;
            if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
            const size_t got = readMore(buffer.data() + filled, buffer.size() - filled);
            filled += got;
            ended = got == 0;
        }
    };
    // The rest of the content from the line not yet taken, read whole after prefix: what
    // libcsv reads.
    const auto rest = [&](const std::string& prefix) {
        std::string content = prefix;
        content.append(buffer, lineStart, filled - lineStart);
        buffer = std::string();
        char block[65536];
        for (size_t got = 0; !ended && (got = readMore(block, sizeof block)) > 0;) content.append(block, got);
        return content;
    };

    // ComCat's own files are read line by line without libcsv: a record per line, quotes only
    // around places. The header still goes through libcsv, and from the first line out of the
    // plain (a quote out of place, a line break in quotes) the rest of the file goes there.
    std::string_view headerLine;
    if (!nextLine(headerLine)) headerLine = std::string_view();
    const bool plainHeader = std::count(headerLine.begin(), headerLine.end(), '"') % 2 == 0 &&
                             headerLine.find('\r') == std::string_view::npos;
    if (!plainHeader) {
        lineStart = 0;
        readCsv(file, rest(std::string()), onHeader, onRow);
        return quakes;
    }
    const std::string header(headerLine);
    readCsv(file, header + "\n", onHeader, [](const CsvRow&) {});
    // One record per line at most: reserving for the lines the size suggests spares the
    // copies of a growing vector, and room reserved beyond them is never touched.
    if (sizeHint > 0) {
        const size_t sample = filled - lineStart;
        const size_t lines = static_cast<size_t>(std::count(buffer.data() + lineStart, buffer.data() + filled, '\n'));
        if (lines > 0 && sample > 0) quakes.reserve(sizeHint / (sample / lines + 1) * 5 / 4 + lines + 1);
        adviseLargePages(quakes.data(), quakes.capacity() * sizeof(ImportedQuake));
    }
    std::vector<bool> read(headerSize, false);
    size_t readCount = 0;
    for (const QuakeColumn* used : {&columns.time, &columns.latitude, &columns.longitude, &columns.depth,
                                    &columns.magnitude, &columns.type, &columns.id, &columns.updated}) {
        const int column = used->index;
        if (column < 0) continue;
        read[static_cast<size_t>(column)] = true;
        readCount = std::max(readCount, static_cast<size_t>(column) + 1);
    }
    FieldViews fields;
    fields.reserve(headerSize + 1);
    long line = 2;
    for (std::string_view text; ; ++line) {
        const size_t start = lineStart;
        if (!nextLine(text)) return quakes;
        if (text.empty()) continue;
        if (text.find('\r') != std::string_view::npos || !splitPlainLine(text, headerSize, read, readCount, fields)) {
            lineStart = start;
            break;
        }
        quakeOfRow(file, columns, fields.data(), fields.size(), line, quakes.emplace_back());
    }
    // The lines before were plain, and libcsv reads them alike: it starts at this one.
    readCsv(file, rest(header + "\n"), onHeader, onRow, ',', line - 2);
    return quakes;
}

std::vector<ImportedQuake> readUsgsCsv(const std::string& file, std::string_view content) {
    size_t at = 0;
    const auto readMore = [&](char* buffer, size_t size) {
        const size_t taken = std::min(size, content.size() - at);
        std::memcpy(buffer, content.data() + at, taken);
        at += taken;
        return taken;
    };
    return readUsgsCsv(file, readMore, content.size());
}
