// The one funnel every tool ends through: each kind of failure becomes one line on standard
// error and a status, a memory shortage included, where it once ended the generator and the
// movie in std::terminate.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "common/CommandLine.h"
#include "common/ToolError.h"
#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

namespace {

TEST(RunTool, EveryFailureEndsAsOneLineAndItsStatus) {
    struct Case {
        const char* what;
        void (*fail)();
        const char* reading;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"done", [] {}, "", 0, ""},
        {"a tool's error", [] { throw ToolError(exitBadInput, "q.csv:2: bad"); }, "", 1, "tool: q.csv:2: bad\n"},
        {"a wrong command line", [] { throw CommandLineError("option --x: expected y, found \"z\""); }, "", 2,
         "tool: option --x: expected y, found \"z\"; try --help\n"},
        {"memory, reading a file", [] { throw std::bad_alloc(); }, "q.csv", 7, "tool: out of memory reading q.csv\n"},
        {"memory, reading nothing", [] { throw std::bad_alloc(); }, "", 7, "tool: out of memory\n"},
        {"a container too large", [] { throw std::length_error("vector::reserve"); }, "", 7, "tool: out of memory\n"},
        {"a library's exception", [] { throw std::runtime_error("parse error at 3"); }, "", 8,
         "tool: parse error at 3\n"},
        {"something else thrown", [] { throw 42; }, "", 8, "tool: stopped by an unknown failure\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reading = c.reading;
        testing::internal::CaptureStderr();
        const int status = runTool("tool", [&] {
            c.fail();
            return 0;
        }, UnforeseenEnds{7, 8, &reading});
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(status, c.status);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// A catalogue too large for the memory the generator may use: one line, its status, no file.
TEST(RunTool, TheGeneratorOutOfMemoryEndsAsNotWritten) {
    ScratchFolder folder;
    const ToolRun run = runProgram(TREMVIS_SYNTH_BINARY, {"--count", "1000000000000", "-o", folder.path("big.txt")},
                                   "", size_t{256} << 20);
    EXPECT_EQ(run.status, exitNotWritten);
    EXPECT_EQ(run.err, "tremvis-synth: out of memory\n");
    EXPECT_TRUE(folder.names().empty());
}
#endif

}  // namespace
