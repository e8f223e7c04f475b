// Helpers of the importer tests: a private folder, file contents, and running tremvis-import.
#pragma once

#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of name inside the folder.
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // Writes content to name and returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::string folder;
};

// The whole content of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

bool fileExists(const std::string& path);

// The path of a fixture under tests/fixtures/import.
std::string fixture(const std::string& name);

struct ToolRun {
    int status;  // exit status, or -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Runs the tremvis-import executable with the arguments (no shell involved).
ToolRun runImportTool(const std::vector<std::string>& arguments);
