// The bound on the lines of a tabular input.
#include "import/input/LineBound.h"

#include <cstring>
#include <utility>

#include "import/input/BadInput.h"
#include "import/input/InputSource.h"

LineBound::LineBound(std::string file, size_t longest) : file(std::move(file)), longest(longest) {}

void LineBound::check(const char* bytes, size_t size) {
    const char* at = bytes;
    const char* const end = bytes + size;
    for (;;) {
        const void* feed = std::memchr(at, '\n', static_cast<size_t>(end - at));
        const char* stop = feed != nullptr ? static_cast<const char*>(feed) : end;
        lineLength += static_cast<size_t>(stop - at);
        if (lineLength > longest)
            failAtLine(file, line,
                       "the line is longer than " + std::to_string(longest >> 20) + " MiB, the longest a line of a table may be");
        if (feed == nullptr) return;
        lineLength = 0;
        ++line;
        at = stop + 1;
    }
}

std::string readRestOfLines(InputSource& input, LineBound& bound) {
    std::string content;
    // A plain file of known size is read into a string of that size: a string grown by
    // doubling would, while it moves, hold up to three times the file.
    content.reserve(input.sizeLeft());
    char block[65536];
    for (size_t got; (got = input.read(block, sizeof block)) > 0;) {
        bound.check(block, got);
        content.append(block, got);
    }
    return content;
}
