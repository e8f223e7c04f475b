// An output file that appears under its name only when complete: written to a
// temporary file in the same folder and renamed over the target at commit.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside path. False (with error() set) when it cannot be made.
    bool open(const std::string& path);
    // The stream to write to; valid between a true open() and commit().
    std::FILE* stream() const { return file; }
    // Flushes, closes and renames the temporary file to the target. False (error() set) on failure,
    // and then nothing is left behind.
    bool commit();
    // What went wrong, naming the file and the system's reason.
    const std::string& error() const { return problem; }

private:
    void discard();

    std::FILE* file = nullptr;
    std::string target;
    std::string temporary;
    std::string problem;
    bool committed = false;
};
