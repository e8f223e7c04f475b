// The commit-point sweep: one undisturbed run to time, then signalled runs, each judged.
#include "support/CommitPoint.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr auto longestRun = std::chrono::seconds(60);

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A hidden temporary of AtomicFile left in the output's folder.
bool temporaryLeft(const std::string& output) {
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder)) {
        if (entry.path().filename().string().rfind(".tremvis-", 0) == 0) return true;
    }
    return false;
}

void writeOlderFile(const CommitPointSweep& sweep) {
    std::ofstream(sweep.output, std::ios::binary | std::ios::trunc) << sweep.olderContent;
}

// Judges one ended run; the empty text when it told the truth.
std::string verdict(const CommitPointSweep& sweep, int signalNumber, const std::string& moment,
                    std::optional<int> status, CommitPointVerdicts& verdicts) {
    const bool older = contentOf(sweep.output) == sweep.olderContent;
    const bool left = temporaryLeft(sweep.output);
    if (status == 0 && !left && sweep.isNewFile(sweep.output)) {
        ++verdicts.done;
        return std::string();
    }
    if (status && sweep.isInterrupted(*status, signalNumber) && !left && older) {
        ++verdicts.interrupted;
        return std::string();
    }
    std::ostringstream text;
    text << strsignal(signalNumber) << " " << moment << ": status "
         << (status ? std::to_string(*status) : std::string("none (still running)")) << ", "
         << (older ? "the older file" : sweep.isNewFile(sweep.output) ? "the new file" : "neither file")
         << (left ? ", a temporary left" : "");
    return text.str();
}

}  // namespace

CommitPointVerdicts sweepCommitPoint(const CommitPointSweep& sweep) {
    CommitPointVerdicts verdicts;
    writeOlderFile(sweep);
    const Clock::time_point started = Clock::now();
    {
        ChildProcess undisturbed(sweep.command);
        if (undisturbed.waitForExit(longestRun) != 0 || !sweep.isNewFile(sweep.output)) {
            verdicts.untrue.push_back("the undisturbed run did not write the new file");
            return verdicts;
        }
    }
    const auto length = Clock::now() - started;

    int run = 0;
    const auto timedRun = [&](double fraction) {
        const int signalNumber = stopSignals[run++ % 3];
        writeOlderFile(sweep);
        ChildProcess child(sweep.command);
        std::this_thread::sleep_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(length * fraction));
        child.signal(signalNumber);
        const std::string problem = verdict(sweep, signalNumber,
                                            "at " + std::to_string(static_cast<int>(fraction * 100)) + "% of the run",
                                            child.waitForExit(longestRun), verdicts);
        if (!problem.empty()) verdicts.untrue.push_back(problem);
    };
    const auto atCommitRun = [&] {
        const int signalNumber = stopSignals[run++ % 3];
        writeOlderFile(sweep);
        const ino_t older = inodeOf(sweep.output);
        ChildProcess child(sweep.command);
        const Clock::time_point deadline = Clock::now() + longestRun;
        // No pause between looks: the window after the rename may be a millisecond long.
        bool running = true;
        while ((running = child.running()) && inodeOf(sweep.output) == older && Clock::now() < deadline) {
        }
        if (running) {
            child.signal(signalNumber);
            ++verdicts.signalledAtCommit;
        }
        const std::string problem =
            verdict(sweep, signalNumber, "once the new file had its name", child.waitForExit(longestRun), verdicts);
        if (!problem.empty()) verdicts.untrue.push_back(problem);
    };

    // From half the run's length to a tenth past its end, where the last runs end as done.
    for (int step = 0; step < sweep.timedRuns; ++step) timedRun(0.5 + 0.6 * step / std::max(1, sweep.timedRuns - 1));
    for (int step = 0; step < sweep.atCommitRuns; ++step) atCommitRun();
    // On a loaded machine a run may take a fraction of the time the first one did, or end
    // before a look finds its new file: a few more runs then, so that both endings are met.
    for (double fraction = 0.25; verdicts.interrupted == 0 && fraction > 0.01; fraction /= 2) timedRun(fraction);
    for (int extra = 0; verdicts.signalledAtCommit == 0 && extra < 3 * sweep.atCommitRuns; ++extra) atCommitRun();
    return verdicts;
}
