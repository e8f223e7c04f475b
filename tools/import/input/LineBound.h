// The bound on the lines of a tabular input: a line past it is refused as soon as its
// bytes pass the bound, so that a small gzip of one endless line costs no more memory
// or time than the bound.
#pragma once

#include <cstddef>
#include <string>

class InputSource;

// The longest line a table, CSV or FDSN text may hold, in bytes before its line feed:
// far past any record (a GeoNames city with every one of its other names is a few
// kilobytes), and small enough that holding one costs nothing.
constexpr size_t longestTableLine = size_t{4} << 20;

// Follows the content of one input block by block and counts its lines.
class LineBound {
public:
    // file names the input in messages; longest is the bound in bytes.
    explicit LineBound(std::string file, size_t longest = longestTableLine);

    // Takes the next size bytes of the content. Throws ToolError (exitBadInput)
    // "file:N: the line is longer than 4 MiB, ..." once a line passes the bound.
    void check(const char* bytes, size_t size);

private:
    std::string file;
    size_t longest;
    size_t lineLength = 0;  // bytes of the current line so far
    long line = 1;          // the current line's number, the first line 1
};

// The rest of input, as InputSource::readRest gives it, checked by bound as it comes in.
// Throws ToolError.
std::string readRestOfLines(InputSource& input, LineBound& bound);
