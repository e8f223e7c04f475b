// Block reading with line splitting in place; the buffer grows only for a line longer than it.
#include "scene/LineReader.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t blockBytes = size_t{1} << 20;
}

LineReader::LineReader(std::FILE* file)
    : file(file), buffer(nullptr), capacity(0), begin(0), end(0), endOfInput(false), memoryExhausted(false), readError(false) {}

LineReader::~LineReader() { std::free(buffer); }

// Returns true only when new bytes arrived. It may shift or reallocate the buffer, so a line
// handed out earlier no longer holds after it.
bool LineReader::refill() {
    if (endOfInput) return false;
    // Keep the unfinished line, moved to the front, and read behind it.
    if (begin > 0) {
        std::memmove(buffer, buffer + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    // With 10 bytes left over in the first buffer of 1048577, 1048567 are free, but a block and
    // its zero need 1048577, so the capacity doubles to 2097154.
    if (capacity - end < blockBytes + 1) {
        size_t newCapacity = capacity == 0 ? blockBytes + 1 : capacity * 2;
        while (newCapacity - end < blockBytes + 1) newCapacity *= 2;
        // realloc leaves the old block in place when it fails, so buffer is replaced only on
        // success and the destructor still has the right pointer to free.
        char* grown = static_cast<char*>(std::realloc(buffer, newCapacity));
        if (grown == nullptr) {
            memoryExhausted = true;
            endOfInput = true;
            return false;
        }
        buffer = grown;
        capacity = newCapacity;
    }
    size_t got = std::fread(buffer + end, 1, capacity - 1 - end, file);
    end += got;
    if (got == 0) {
        endOfInput = true;
        readError = std::ferror(file) != 0;
        return false;
    }
    return true;
}

char* LineReader::nextLine() {
    size_t searchFrom = begin;
    for (;;) {
        if (buffer != nullptr && searchFrom < end) {
            void* found = std::memchr(buffer + searchFrom, '\n', end - searchFrom);
            if (found != nullptr) {
                char* lineStart = buffer + begin;
                char* lineFeed = static_cast<char*>(found);
                *lineFeed = '\0';
                if (lineFeed > lineStart && lineFeed[-1] == '\r') lineFeed[-1] = '\0';
                begin = static_cast<size_t>(lineFeed - buffer) + 1;
                return lineStart;
            }
        }
        // Kept as a distance from begin, because refill moves the unfinished line to the front;
        // the next search then starts at the new bytes.
        size_t searched = end - begin;
        if (!refill()) break;
        searchFrom = begin + searched;
    }
    if (memoryExhausted || buffer == nullptr || begin >= end) return nullptr;
    // A last line without a line feed.
    char* lineStart = buffer + begin;
    // refill reads at most capacity - 1 - end bytes, so the byte at end lies inside the buffer.
    buffer[end] = '\0';
    begin = end;
    return lineStart;
}
