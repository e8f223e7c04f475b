// Reads a text file in large blocks and hands out its lines whole, however long.
#pragma once

#include <cstddef>
#include <cstdio>

class LineReader {
public:
    // Reads from file, which stays open and owned by the caller.
    explicit LineReader(std::FILE* file);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its line feed (nor a carriage return right before
    // it), terminated by a zero and writable until the next call; nullptr at
    // the end of the file, on a read error, or when memory runs out.
    char* nextLine();

    // True when reading stopped because a line did not fit in memory.
    bool outOfMemory() const { return memoryExhausted; }
    // True when reading stopped on a read error rather than at the end of the file.
    bool readFailed() const { return readError; }

private:
    bool refill();

    std::FILE* file;
    char* buffer;
    size_t capacity;  // bytes of buffer, one kept free for a terminating zero
    size_t begin;     // first byte not yet handed out
    size_t end;       // one past the last byte read
    bool endOfInput;
    bool memoryExhausted;
    bool readError;
};
