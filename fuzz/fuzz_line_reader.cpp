// Differential: the loader's block line reader against a plain split of the same
// bytes. The input is placed behind a filler of short lines that ends just before,
// at or after the reader's first block boundary (1 MiB) and may be repeated, so
// that lines start, end and grow across blocks: the cases small inputs never reach.
// Lines longer than the reader's bound must come back empty and marked too long.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "format/LineReader.h"

namespace {

constexpr size_t blockBytes = size_t{1} << 20;

// Lines as the loader defines them, one at a time from position: split at line
// feeds, a carriage return right before one dropped, a last line without a line
// feed kept, an empty tail not a line. False when no line is left.
bool nextReferenceLine(const std::string& bytes, size_t& position, size_t& start, size_t& length) {
    if (position >= bytes.size()) return false;
    start = position;
    size_t feed = bytes.find('\n', start);
    if (feed == std::string::npos) {
        length = bytes.size() - start;
        position = bytes.size();
        return true;
    }
    size_t end = feed > start && bytes[feed - 1] == '\r' ? feed - 1 : feed;
    length = end - start;
    position = feed + 1;
    return true;
}

[[noreturn]] void differ(const char* what, size_t line) {
    std::fprintf(stderr, "line reader differs at line %zu: %s\n", line, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Byte 0: where the filler ends, in 64-byte steps around the block boundary;
    // byte 1: length of the filler's lines; byte 2: how often the rest repeats;
    // byte 3: whether the filler ends with a line feed.
    const size_t fillerBytes = blockBytes - 8192 + static_cast<size_t>(data[0]) * 64;
    const size_t fillerLine = 1 + data[1];
    const size_t repeats = 1 + data[2] % 4;
    const bool fillerEndsLine = data[3] & 1;
    std::string bytes;
    bytes.reserve(fillerBytes + repeats * size);
    while (bytes.size() < fillerBytes) {
        bytes.append(std::min(fillerLine, fillerBytes - bytes.size()), 'f');
        if (bytes.size() < fillerBytes || fillerEndsLine) bytes += '\n';
    }
    for (size_t i = 0; i < repeats; ++i) bytes.append(reinterpret_cast<const char*>(data + 4), size - 4);

    static int descriptor = memfd_create("lines", 0);
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0) std::abort();
    if (pwrite(descriptor, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) std::abort();
    std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) std::abort();

    LineReader reader(file);
    size_t position = 0;
    size_t count = 0;
    size_t start = 0;
    size_t length = 0;
    while (char* line = reader.nextLine()) {
        if (!nextReferenceLine(bytes, position, start, length)) differ("a line too many", count);
        // A line past the bound is passed over; the carriage return before its line feed counts.
        size_t rawLength = start + length < bytes.size() && bytes[start + length] == '\r' ? length + 1 : length;
        if ((rawLength > LineReader::longestLine) != reader.lineTooLong()) differ("other length bound", count);
        if (reader.lineTooLong()) {
            if (line[0] != '\0') differ("an overlong line not empty", count);
            ++count;
            continue;
        }
        // The loader sees each line as a C string: up to its first zero byte.
        const char* want = bytes.data() + start;
        size_t wantLength = strnlen(want, length);
        if (std::strlen(line) != wantLength || std::memcmp(line, want, wantLength) != 0) differ("other text", count);
        ++count;
    }
    if (reader.outOfMemory()) differ("out of memory", count);
    if (nextReferenceLine(bytes, position, start, length)) differ("a line too few", count);
    std::fclose(file);
    return 0;
}
