// The block line reader: whole lines up to the bound, longer ones passed over, line ends, read errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "format/LineReader.h"

namespace {

// A stream that hands out its bytes in small pieces and then, if asked, fails.
struct FailingSource {
    std::string bytes;
    size_t position = 0;
    bool failAtEnd = false;
};

ssize_t readSource(void* cookie, char* out, size_t size) {
    FailingSource& source = *static_cast<FailingSource*>(cookie);
    if (source.position == source.bytes.size()) {
        if (!source.failAtEnd) return 0;
        errno = EIO;
        return -1;
    }
    size_t count = std::min({size, source.bytes.size() - source.position, size_t{7}});
    std::memcpy(out, source.bytes.data() + source.position, count);
    source.position += count;
    return static_cast<ssize_t>(count);
}

// Each line as read; a line the reader passed over as too long reads as "<too long>".
std::vector<std::string> readAllLines(FailingSource& source, bool& failed) {
    cookie_io_functions_t functions = {readSource, nullptr, nullptr, nullptr};
    std::FILE* file = fopencookie(&source, "r", functions);
    std::vector<std::string> lines;
    {
        LineReader reader(file);
        while (char* line = reader.nextLine()) {
            EXPECT_TRUE(!reader.lineTooLong() || line[0] == '\0');
            lines.emplace_back(reader.lineTooLong() ? "<too long>" : line);
        }
        failed = reader.readFailed();
    }
    std::fclose(file);
    return lines;
}

TEST(LineReaderTest, HandsOutWholeLinesUpToTheBoundAndPassesOverLongerOnes) {
    const std::string longest(LineReader::longestLine, 'x');
    const std::string longestWithReturn(LineReader::longestLine - 1, 'x');
    const std::string pastBlock(3u << 20, 'x');  // past the reader's block size
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"one line feed", "\n", {""}},
        {"last line without line feed", "a\nb", {"a", "b"}},
        {"carriage return before line feed only", "a\r\nb\rc\r\n\r", {"a", "b\rc", "\r"}},
        {"longest line in the middle", "a\n" + longest + "\nb\n", {"a", longest, "b"}},
        {"longest line, carriage return counted", longestWithReturn + "\r\n" + longest + "\r\n", {longestWithReturn, "<too long>"}},
        {"one byte past the bound", "a\n" + longest + "y\nb", {"a", "<too long>", "b"}},
        {"longest last line", longest, {longest}},
        {"line past a block in the middle", "a\n" + pastBlock + "\nb\n", {"a", "<too long>", "b"}},
        {"line past a block at the end", "a\n" + pastBlock, {"a", "<too long>"}},
        {"two overlong lines in a row", pastBlock + "\n" + pastBlock + "\n\n", {"<too long>", "<too long>", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingSource source{c.bytes};
        bool failed = true;
        EXPECT_EQ(readAllLines(source, failed), c.lines);
        EXPECT_FALSE(failed);
    }
}

TEST(LineReaderTest, AReadErrorEndsTheLinesAndIsReported) {
    FailingSource source{"first\nsecond\nthird", 0, true};
    bool failed = false;
    std::vector<std::string> lines = readAllLines(source, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(lines.front(), "first");
}

}  // namespace
