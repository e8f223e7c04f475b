// Block reading with line splitting in place. The buffer is one block plus room for
// the start of a line carried over from the block before; it never grows, so memory
// stays the same whatever the file holds (one endless line from /dev/zero included).
#include "format/LineReader.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t blockBytes = size_t{1} << 20;
// A carried-over line is at most longestLine bytes; behind it a whole block still
// fits, and one byte stays free for the terminating zero of a last line.
constexpr size_t bufferBytes = LineReader::longestLine + blockBytes + 1;
}

LineReader::LineReader(std::FILE* file)
    : file(file),
      buffer(nullptr),
      begin(0),
      end(0),
      endOfInput(false),
      discarding(false),
      tooLong(false),
      memoryExhausted(false),
      readError(false),
      emptyLine{'\0'} {}

LineReader::~LineReader() { std::free(buffer); }

bool LineReader::refill() {
    if (endOfInput) return false;
    if (buffer == nullptr) {
        buffer = static_cast<char*>(std::malloc(bufferBytes));
        if (buffer == nullptr) {
            memoryExhausted = true;
            endOfInput = true;
            return false;
        }
    }
    // Keep the unfinished line, moved to the front, and read behind it.
    if (begin > 0) {
        std::memmove(buffer, buffer + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    size_t got = std::fread(buffer + end, 1, bufferBytes - 1 - end, file);
    end += got;
    if (got == 0) {
        endOfInput = true;
        readError = std::ferror(file) != 0;
        return false;
    }
    return true;
}

char* LineReader::overlongLine() {
    discarding = false;
    tooLong = true;
    emptyLine[0] = '\0';
    return emptyLine;
}

char* LineReader::nextLine() {
    tooLong = false;
    size_t searchFrom = begin;
    for (;;) {
        if (buffer != nullptr && searchFrom < end) {
            void* found = std::memchr(buffer + searchFrom, '\n', end - searchFrom);
            if (found != nullptr) {
                char* lineStart = buffer + begin;
                char* lineFeed = static_cast<char*>(found);
                begin = static_cast<size_t>(lineFeed - buffer) + 1;
                if (discarding || isTooLong(static_cast<size_t>(lineFeed - lineStart))) return overlongLine();
                *lineFeed = '\0';
                if (lineFeed > lineStart && lineFeed[-1] == '\r') lineFeed[-1] = '\0';
                return lineStart;
            }
        }
        // No line feed yet: a line already past the bound is dropped as it streams by.
        if (isTooLong(end - begin)) discarding = true;
        if (discarding) begin = end = 0;
        size_t searched = end - begin;
        if (!refill()) break;
        searchFrom = begin + searched;
    }
    if (memoryExhausted) return nullptr;
    if (discarding) return overlongLine();
    if (buffer == nullptr || begin >= end) return nullptr;
    // A last line without a line feed.
    char* lineStart = buffer + begin;
    buffer[end] = '\0';
    begin = end;
    return lineStart;
}
