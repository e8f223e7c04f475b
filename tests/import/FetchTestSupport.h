// The local FDSN event service of the fetch tests (tests/import/fdsn-server on 127.0.0.1)
// and the fetch run against it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ImportTestSupport.h"

// Waits between tries a hundred times shorter, so that a test of five tries takes a moment.
extern const char* const shortWaits;

// The synthetic worldwide catalogue of the server, 20,000 events over 1990-2020.
extern const std::vector<std::string> synthetic;

// The span 2000-2003 of the synthetic catalogue, split into some ten segments.
extern const std::vector<std::string> faultSpan;

// The server, started with the arguments given, stopped (by its PID) with the object.
class FdsnServer {
public:
    FdsnServer(const ScratchFolder& folder, const std::vector<std::string>& arguments, const std::string& name = "server");
    std::string url(const std::string& scheme = "http") const;
    // The log's lines: "STATUS PATH?QUERY USER-AGENT" per answer.
    std::vector<std::string> log() const;
    // The lines of the log that hold what.
    size_t answered(const std::string& what) const;
    // The whole answers to queries, in time order.
    std::vector<std::string> savedAnswers() const;
    bool started() const { return port > 0; }

private:
    std::string portFile, logFile, saved;
    std::unique_ptr<ChildProcess> process;
    int port = 0;
};

// tremvis-import fetch with the arguments, the waits short, ended after 120 s at most.
ToolRun runFetch(const std::vector<std::string>& arguments);

// The file an unbroken run writes of span (faultSpan when not given) from the plain server.
std::string referenceFile(const ScratchFolder& folder, const std::vector<std::string>& span = faultSpan);
