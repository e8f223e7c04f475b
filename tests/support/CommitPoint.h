// Stop signals timed across the end of a run that replaces a file, each run judged by the
// rule of the commit point: it ended as done with the complete new file in place, or as
// interrupted with the older file untouched. Either is true; anything else is a lie.
//
//     CommitPointSweep sweep;
//     sweep.command = {TREMVIS_IMPORT_BINARY, "quakes", input, "-o", output};
//     sweep.output = output;
//     sweep.isNewFile = [&](const std::string& path) { return readFile(path) == expected; };
//     sweep.isInterrupted = [](int status, int signalNumber) { return status == 128 + signalNumber; };
//     const CommitPointVerdicts verdicts = sweepCommitPoint(sweep);
//     EXPECT_TRUE(verdicts.untrue.empty()) << verdicts.untrue.front();
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CommitPointSweep {
    std::vector<std::string> command;  // a run that writes output
    std::string output;                // the file it replaces, written anew before every run
    std::string olderContent = "the older file\n";
    std::function<bool(const std::string& path)> isNewFile;  // the complete new file is at path
    std::function<bool(int status, int signalNumber)> isInterrupted;  // a run stopped by the signal ends so
    int timedRuns = 12;     // signals at even steps from halfway through an undisturbed run to past its end
    int atCommitRuns = 6;   // signals sent the moment the new file is seen under its name
};

struct CommitPointVerdicts {
    int done = 0;               // status 0 and the new file
    int interrupted = 0;        // the interrupted status and the older file
    int signalledAtCommit = 0;  // runs still going when the new file appeared, and signalled then
    std::vector<std::string> untrue;  // each other ending: the signal, its moment, the status and the file found
};

// Runs sweep.command once undisturbed to learn its length, then the timed and the
// at-commit runs, rotating SIGINT, SIGTERM and SIGHUP; every run's wait is bounded. Where
// a loaded machine left no run interrupted, or none signalled at the commit, it tries a
// few more (earlier signals; more looks).
CommitPointVerdicts sweepCommitPoint(const CommitPointSweep& sweep);
