// Scratch folders and a child-process runner for the importer tests.
#include "ImportTestSupport.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string fixture(const std::string& name) { return std::string(TREMVIS_FIXTURES_DIR) + "/import/" + name; }

ToolRun runImportTool(const std::vector<std::string>& arguments, const std::string& standardInput) {
    return runTool(TREMVIS_IMPORT_BINARY, arguments, standardInput);
}

ToolRun runImportToolUnderMemoryLimit(const std::vector<std::string>& arguments, size_t memoryLimit) {
    return runTool(TREMVIS_IMPORT_BINARY, arguments, "", memoryLimit);
}

ToolRun runTool(const std::string& binary, const std::vector<std::string>& arguments, const std::string& standardInput,
                size_t memoryLimit) {
    ScratchFolder capture;
    const std::string outPath = capture.path("out");
    const std::string errPath = capture.path("err");
    const std::string inPath = capture.write("in", standardInput);
    std::vector<std::string> words = {binary};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ToolRun run{-1, "", ""};
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(inPath.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(err, STDERR_FILENO) < 0)
            _exit(126);
        if (memoryLimit > 0) {
            const struct rlimit limit = {memoryLimit, memoryLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}
