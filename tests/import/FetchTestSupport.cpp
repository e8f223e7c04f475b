// The local FDSN event service, started and stopped by the tests.
#include "FetchTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {

const std::string serverScript = std::string(TREMVIS_SOURCE_DIR) + "/tests/import/fdsn-server";

}  // namespace

const char* const shortWaits = "TREMVIS_FETCH_TIME_SCALE=0.01";

const std::vector<std::string> synthetic = {"--synthetic", "20000"};

const std::vector<std::string> faultSpan = {"--from", "2000-01-01", "--to", "2003-01-01"};

FdsnServer::FdsnServer(const ScratchFolder& folder, const std::vector<std::string>& arguments, const std::string& name)
    : portFile(folder.path(name + ".port")), logFile(folder.path(name + ".log")), saved(folder.path(name + ".saved")) {
    std::filesystem::create_directory(saved);
    std::vector<std::string> command = {"/usr/bin/python3", serverScript, "--port-file", portFile, "--log", logFile,
                                        "--save", saved};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildSetup setup;
    setup.standardError = folder.path(name + ".err");
    process = std::make_unique<ChildProcess>(command, setup);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fileExists(portFile) && process->running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port = std::stoi(readFile(portFile).empty() ? "0" : readFile(portFile));
}

std::string FdsnServer::url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + "/fdsnws/event/1/";
}

std::vector<std::string> FdsnServer::log() const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(logFile));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t FdsnServer::answered(const std::string& what) const {
    const std::vector<std::string> lines = log();
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(what) != std::string::npos; }));
}

std::vector<std::string> FdsnServer::savedAnswers() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(saved)) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

ToolRun runFetch(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"env", shortWaits, TREMVIS_IMPORT_BINARY, "fetch"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runToEnd(command, "", std::chrono::seconds(120));
}

std::string referenceFile(const ScratchFolder& folder, const std::vector<std::string>& span) {
    FdsnServer server(folder, {synthetic[0], synthetic[1], "--limit", "300"}, "reference");
    std::vector<std::string> arguments = {"--service", server.url(), "-o", folder.path("reference.txt"), "--cache",
                                          folder.path("reference-cache")};
    arguments.insert(arguments.end(), span.begin(), span.end());
    const ToolRun run = runFetch(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return readFile(folder.path("reference.txt"));
}
