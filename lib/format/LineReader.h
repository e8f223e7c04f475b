// Reads a text file in blocks and hands out its lines; a line longer than any
// record could be is passed over without being held.
#pragma once

#include <cstddef>
#include <cstdio>

class LineReader {
public:
    // The longest line handed out, in bytes before its line feed (a carriage
    // return before the line feed included). No valid record comes near it.
    static constexpr size_t longestLine = size_t{64} << 10;
    // The one rule of every reader of the three files: a line of lineBytes (before its
    // line feed) past longestLine is skipped, never held.
    static constexpr bool isTooLong(size_t lineBytes) { return lineBytes > longestLine; }

    // Reads from file, which stays open and owned by the caller.
    explicit LineReader(std::FILE* file);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its line feed (nor a carriage return right before
    // it), terminated by a zero and writable until the next call; nullptr at
    // the end of the file, on a read error, or when the block cannot be allocated.
    // A line longer than longestLine comes back empty with lineTooLong() true.
    char* nextLine();

    // True when the line just handed out was longer than longestLine; its bytes were dropped.
    bool lineTooLong() const { return tooLong; }
    // True when reading stopped because the block buffer could not be allocated.
    bool outOfMemory() const { return memoryExhausted; }
    // True when reading stopped on a read error rather than at the end of the file.
    bool readFailed() const { return readError; }

private:
    bool refill();
    char* overlongLine();

    std::FILE* file;
    char* buffer;
    size_t begin;    // first byte not yet handed out
    size_t end;      // one past the last byte read
    bool endOfInput;
    bool discarding;  // inside a line already past longestLine
    bool tooLong;
    bool memoryExhausted;
    bool readError;
    char emptyLine[1];
};
