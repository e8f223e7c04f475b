// Where tremvis-import's -o may point and what becomes of it: a new or existing file (mode
// and owner kept), a symlink (the file it names is replaced, the link stays), a FIFO or a
// device (written in place), and the targets it refuses. Then kills part-way through a
// write: the old output stays and the folder holds nothing else, whichever temporary is used;
// and stop signals at the commit point, which must never end a run that replaced its file
// as interrupted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/AtomicFile.h"
#include "support/CommitPoint.h"
#include "support/ScratchFolder.h"
#include "support/ToolRun.h"

namespace {

const std::string oldContent = "old content\n";
const std::string usgsWeek = std::string(TREMVIS_FIXTURES_DIR) + "/import/usgs-week.csv";

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

struct stat statusOf(const std::string& path, bool followLinks = true) {
    struct stat status {};
    (followLinks ? stat(path.c_str(), &status) : lstat(path.c_str(), &status));
    return status;
}

// One row of the table: prepare makes the target in the folder and returns the -o path;
// check looks at the folder afterwards, given the content a plain conversion writes.
struct OutputTarget {
    const char* name;
    std::function<std::string(const ScratchFolder&)> prepare;
    int status;
    const char* message;  // expected after "tremvis-import: <-o path>: "; empty on success
    std::function<void(const ScratchFolder&, const std::string& converted)> check;
    std::vector<std::string> names;  // what the folder holds afterwards, besides the input
};

void PrintTo(const OutputTarget& target, std::ostream* out) { *out << target.name; }

class OutputTargetTest : public ::testing::TestWithParam<OutputTarget> {};

TEST_P(OutputTargetTest, EndsAsItShould) {
    const OutputTarget& target = GetParam();
    ScratchFolder folder;
    const std::string input = folder.write("input.csv", readFile(usgsWeek));
    ScratchFolder reference;
    ASSERT_EQ(runProgram(TREMVIS_IMPORT_BINARY, {"quakes", input, "-o", reference.path("plain.txt")}).status, 0);
    const std::string converted = readFile(reference.path("plain.txt"));

    const std::string output = target.prepare(folder);
    if (output.empty()) GTEST_SKIP() << "this system does not let the test make the target";
    const ToolRun run = runProgram(TREMVIS_IMPORT_BINARY, {"quakes", input, "-o", output});
    EXPECT_EQ(run.status, target.status) << run.err;
    if (target.status == 0) EXPECT_EQ(run.err, "");
    else EXPECT_EQ(run.err, "tremvis-import: " + output + ": " + target.message + "\n");
    target.check(folder, converted);
    std::vector<std::string> names = target.names;
    names.push_back("input.csv");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(folder.names(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OutputTargetTest,
    ::testing::Values(
        OutputTarget{"NewFile", [](const ScratchFolder& f) { return f.path("out.txt"); }, 0, "",
                     [](const ScratchFolder& f, const std::string& converted) {
                         EXPECT_EQ(readFile(f.path("out.txt")), converted);
                         EXPECT_EQ(statusOf(f.path("out.txt")).st_mode & 07777, 0666 & ~currentUmask());
                     },
                     {"out.txt"}},
        OutputTarget{"Existing0600FileKeepsModeAndOwner",
                     [](const ScratchFolder& f) {
                         const std::string path = f.write("out.txt", oldContent);
                         chmod(path.c_str(), 0600);
                         // Only root can hand a file to someone else; then its owner must stay.
                         if (geteuid() == 0 && chown(path.c_str(), 4321, 4322) != 0) return std::string();
                         return path;
                     },
                     0, "",
                     [](const ScratchFolder& f, const std::string& converted) {
                         EXPECT_EQ(readFile(f.path("out.txt")), converted);
                         const struct stat status = statusOf(f.path("out.txt"));
                         EXPECT_EQ(status.st_mode & 07777, 0600u);
                         if (geteuid() == 0) {
                             EXPECT_EQ(status.st_uid, 4321u);
                             EXPECT_EQ(status.st_gid, 4322u);
                         }
                     },
                     {"out.txt"}},
        OutputTarget{"SymlinkReplacesTheFileItNames",
                     [](const ScratchFolder& f) {
                         f.write("real.txt", oldContent);
                         symlink("real.txt", f.path("link.txt").c_str());
                         return f.path("link.txt");
                     },
                     0, "",
                     [](const ScratchFolder& f, const std::string& converted) {
                         EXPECT_TRUE(S_ISLNK(statusOf(f.path("link.txt"), false).st_mode));
                         EXPECT_EQ(readFile(f.path("real.txt")), converted);
                     },
                     {"link.txt", "real.txt"}},
        OutputTarget{"SymlinkToAMissingFileCreatesIt",
                     [](const ScratchFolder& f) {
                         std::filesystem::create_directory(f.path("sub"));
                         symlink("sub/made.txt", f.path("link.txt").c_str());
                         return f.path("link.txt");
                     },
                     0, "",
                     [](const ScratchFolder& f, const std::string& converted) {
                         EXPECT_TRUE(S_ISLNK(statusOf(f.path("link.txt"), false).st_mode));
                         EXPECT_EQ(readFile(f.path("sub/made.txt")), converted);
                         EXPECT_EQ(std::filesystem::directory_entry(f.path("sub")).is_directory(), true);
                     },
                     {"link.txt", "sub"}},
        OutputTarget{"FifoWithAReaderGetsTheContent",
                     [](const ScratchFolder& f) {
                         const std::string path = f.path("pipe");
                         mkfifo(path.c_str(), 0600);
                         // A reader copies what comes through the FIFO into a file beside it.
                         std::thread([path, copy = f.path("received")] {
                             std::FILE* in = std::fopen(path.c_str(), "rb");
                             std::FILE* out = std::fopen(copy.c_str(), "wb");
                             char block[4096];
                             size_t got = 0;
                             while (in != nullptr && (got = std::fread(block, 1, sizeof block, in)) > 0)
                                 std::fwrite(block, 1, got, out);
                             if (in != nullptr) std::fclose(in);
                             std::fclose(out);
                         }).detach();
                         return path;
                     },
                     0, "",
                     [](const ScratchFolder& f, const std::string& converted) {
                         EXPECT_TRUE(S_ISFIFO(statusOf(f.path("pipe")).st_mode));
                         // The reader finishes once the writer has closed its end.
                         for (int i = 0; i < 500 && readFile(f.path("received")) != converted; ++i)
                             std::this_thread::sleep_for(std::chrono::milliseconds(10));
                         EXPECT_EQ(readFile(f.path("received")), converted);
                     },
                     {"pipe", "received"}},
        OutputTarget{"CharacterDeviceIsWrittenNotReplaced",
                     [](const ScratchFolder& f) {
                         // The same device as /dev/null, made in the scratch folder.
                         const std::string path = f.path("null");
                         if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
                         return path;
                     },
                     0, "",
                     [](const ScratchFolder& f, const std::string&) {
                         const struct stat status = statusOf(f.path("null"));
                         EXPECT_TRUE(S_ISCHR(status.st_mode));
                         EXPECT_EQ(status.st_rdev, makedev(1, 3));
                     },
                     {"null"}},
        OutputTarget{"DirectoryIsRefused",
                     [](const ScratchFolder& f) {
                         std::filesystem::create_directory(f.path("dir"));
                         return f.path("dir");
                     },
                     3, "cannot write to a directory",
                     [](const ScratchFolder& f, const std::string&) {
                         EXPECT_TRUE(std::filesystem::is_empty(f.path("dir")));
                     },
                     {"dir"}},
        OutputTarget{"SocketIsRefused",
                     [](const ScratchFolder& f) {
                         const std::string path = f.path("socket");
                         sockaddr_un address{};
                         address.sun_family = AF_UNIX;
                         if (path.size() >= sizeof address.sun_path) return std::string();
                         std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
                         const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
                         const bool bound = bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
                         close(descriptor);
                         return bound ? path : std::string();
                     },
                     3, "cannot write to a socket",
                     [](const ScratchFolder& f, const std::string&) {
                         EXPECT_TRUE(S_ISSOCK(statusOf(f.path("socket")).st_mode));
                     },
                     {"socket"}},
        OutputTarget{"HardLinkIsRefusedAndKept",
                     [](const ScratchFolder& f) {
                         const std::string path = f.write("out.txt", oldContent);
                         link(path.c_str(), f.path("other-name.txt").c_str());
                         return path;
                     },
                     3, "has other hard links (2 names in all); replacing it would part it from them, so it is left as it is",
                     [](const ScratchFolder& f, const std::string&) {
                         EXPECT_EQ(readFile(f.path("out.txt")), oldContent);
                         EXPECT_EQ(statusOf(f.path("out.txt")).st_ino, statusOf(f.path("other-name.txt")).st_ino);
                     },
                     {"other-name.txt", "out.txt"}},
        OutputTarget{"SymlinkLoopIsRefused",
                     [](const ScratchFolder& f) {
                         symlink("b", f.path("a").c_str());
                         symlink("a", f.path("b").c_str());
                         return f.path("a");
                     },
                     3, "cannot follow the path: Too many levels of symbolic links",
                     [](const ScratchFolder& f, const std::string&) {
                         EXPECT_TRUE(S_ISLNK(statusOf(f.path("a"), false).st_mode));
                     },
                     {"a", "b"}}),
    [](const ::testing::TestParamInfo<OutputTarget>& info) { return std::string(info.param.name); });

TEST(OutputTargetTest, ALongTargetNameNeedsNoLongerTemporaryName) {
    ScratchFolder folder;
    const std::string input = folder.write("input.csv", readFile(usgsWeek));
    const std::string longest(255, 'n');  // NAME_MAX: no suffix would fit behind it
    const std::string output = folder.write(longest, oldContent);
    const ToolRun run = runProgram(TREMVIS_IMPORT_BINARY, {"quakes", input, "-o", output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(readFile(output), oldContent);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"input.csv", longest}));
}

// Polls until ready() holds, for at most ten seconds.
bool waitUntil(const std::function<bool()>& ready) {
    for (int i = 0; i < 10000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// True when process holds a file of more than 0 bytes open in folder that has no name
// there yet (an O_TMPFILE file) or whose name starts with a dot (a named temporary).
bool writesATemporaryIn(pid_t process, const ScratchFolder& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string opened = std::filesystem::read_symlink(entry.path(), error).string();
        if (error || opened.rfind(folder.directory() + "/", 0) != 0) continue;
        const std::string name = opened.substr(folder.directory().size() + 1);
        if (name[0] != '#' && name[0] != '.') continue;
        struct stat status {};
        if (stat(entry.path().c_str(), &status) == 0 && status.st_size > 0) return true;
    }
    return false;
}

// A generated USGS CSV whose conversion writes for long enough to be caught part-way. The
// sanitizer build's tool writes several times slower, so a quarter of it is enough there.
const std::string& largeCsv() {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int rows = 100000;
#else
    constexpr int rows = 400000;
#endif
    static const std::string content = [] {
        std::string text = "time,latitude,longitude,depth,mag\n";
        char row[96];
        for (int i = 0; i < rows; ++i) {
            std::snprintf(row, sizeof row, "2018-02-%02dT%02d:%02d:%02d.%02dZ,%d.%04d,-118.%04d,%d.5,%d.%d\n", 1 + i % 28,
                          i % 24, i % 60, (i / 60) % 60, i % 100, 30 + i % 10, i % 10000, (i * 7) % 10000, i % 30,
                          1 + i % 6, i % 10);
            text += row;
        }
        return text;
    }();
    return content;
}

TEST(OutputKillTest, AKilledConversionLeavesTheOldOutputAndNothingElse) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(signalNumber));
        ScratchFolder folder;
        const std::string input = folder.write("input.csv", largeCsv());
        const std::string output = folder.write("out.txt", oldContent);
        ChildProcess child({TREMVIS_IMPORT_BINARY, "quakes", input, "-o", output});
        const bool caught = waitUntil([&] { return writesATemporaryIn(child.pid(), folder); });
        child.signal(signalNumber);
        const std::optional<int> status = child.waitForExit(std::chrono::seconds(30));
        ASSERT_TRUE(caught) << "the conversion ended before it was seen writing";
        EXPECT_EQ(status, 128 + signalNumber);
        EXPECT_EQ(readFile(output), oldContent);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"input.csv", "out.txt"}));
    }
}

TEST(OutputKillTest, TheNamedTemporaryIsRemovedOnInterruptTerminateAndHangUp) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        ScratchFolder folder;
        const std::string output = folder.write("out.txt", oldContent);
        const pid_t child = fork();
        if (child == 0) {
            // The file system may refuse unnamed files; this is what then writes the output,
            // here two at once, as a region's landscape and cities are written.
            AtomicFile file(AtomicFile::Route::namedTemporary), second(AtomicFile::Route::namedTemporary);
            if (!file.open(output) || file.routeTaken() != AtomicFile::Route::namedTemporary) _exit(2);
            if (!second.open(folder.path("second.txt"))) _exit(2);
            for (;;) {
                for (AtomicFile* each : {&file, &second}) {
                    std::fputs("a line of new content\n", each->stream());
                    std::fflush(each->stream());
                }
            }
        }
        const bool caught = waitUntil([&] { return writesATemporaryIn(child, folder); });
        kill(child, signalNumber);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(caught);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
        EXPECT_EQ(readFile(output), oldContent);
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.txt"}));
    }
}

// A stop signal that comes as the file is renamed into place: the run ends as done with
// the new file or as interrupted with the older one, for the importer and the generator.
TEST(OutputKillTest, AStopAtTheCommitPointEndsTheRunAsWhatItDid) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string quakes = "100000";
#else
    const std::string quakes = "300000";
#endif
    ScratchFolder folder;
    const std::string input = folder.write("input.csv", largeCsv());
    const std::string output = folder.path("out.txt");
    const std::string reference = folder.path("reference.txt");
    const std::vector<std::vector<std::string>> commands = {
        {TREMVIS_IMPORT_BINARY, "quakes", input, "-o"},
        {TREMVIS_SYNTH_BINARY, "--count", quakes, "-o"},
    };
    for (std::vector<std::string> command : commands) {
        SCOPED_TRACE(command.front());
        command.push_back(reference);
        ASSERT_EQ(runToEnd(command).status, 0);
        const std::string expected = readFile(reference);
        command.back() = output;
        CommitPointSweep sweep;
        sweep.command = command;
        sweep.output = output;
        sweep.isNewFile = [&](const std::string& path) { return readFile(path) == expected; };
        sweep.isInterrupted = [](int status, int signalNumber) { return status == 128 + signalNumber; };
        const CommitPointVerdicts verdicts = sweepCommitPoint(sweep);
        for (const std::string& untrue : verdicts.untrue) ADD_FAILURE() << untrue;
        // Without these the sweep would have tested nothing.
        EXPECT_GT(verdicts.interrupted, 0);
        EXPECT_GT(verdicts.signalledAtCommit, 0);
    }
}

}  // namespace
