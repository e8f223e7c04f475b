// The tests' child processes: statuses as the harnesses read them, streams, the
// environment, and a deadline that stops the child.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

namespace {

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST(ChildProcess, StatusesAndStreamsOfARunToItsEnd) {
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string input;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"standard input reaches the program", {"cat"}, "two\nlines\n", 0, "two\nlines\n", ""},
        {"an exit status", {"sh", "-c", "echo out; echo err >&2; exit 3"}, "", 3, "out\n", "err\n"},
        {"a signal counts 128 on", {"sh", "-c", "kill -TERM $$"}, "", 128 + SIGTERM, "", ""},
        {"a program that is not there", {"/nonexistent/program"}, "", 127, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FinishedRun run = runToEnd(c.command, c.input, std::chrono::seconds(20));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(ChildProcess, AddsTheEnvironmentEntriesToTheTestsOwn) {
    ScratchFolder files;
    ChildSetup setup;
    setup.standardOutput = files.path("out");
    setup.environment = {"TREMVIS_CHILD_TEST=seen"};
    ChildProcess child({"sh", "-c", "echo \"$TREMVIS_CHILD_TEST $HOME\""}, setup);
    ASSERT_EQ(child.waitForExit(std::chrono::seconds(20)), 0);
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    EXPECT_EQ(contentOf(files.path("out")), "seen " + home + "\n");
}

TEST(ChildProcess, ARunPastItsDeadlineIsStoppedAndGone) {
    const auto started = std::chrono::steady_clock::now();
    const FinishedRun run = runToEnd({"sleep", "30"}, "", std::chrono::milliseconds(200));
    EXPECT_EQ(run.status, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    pid_t pid = 0;
    {
        ChildProcess child({"sleep", "30"});
        pid = child.pid();
        EXPECT_FALSE(child.waitForExit(std::chrono::milliseconds(50)).has_value());
    }
    // Reaped by the destructor: no process of that id is left, not even a zombie.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
