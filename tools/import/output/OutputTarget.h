// Where a conversion writes: standard output, or a file named only once it is complete.
#pragma once

#include <cstdio>
#include <string>

#include "common/AtomicFile.h"

// Standard output for the path "-", else the AtomicFile of path. Throws ToolError
// (exitFileError) when the file cannot be opened.
class OutputTarget {
public:
    explicit OutputTarget(const std::string& path);
    // The stream to write to.
    std::FILE* stream() const { return toStandardOutput ? stdout : file.stream(); }
    // True when what is written reaches the reader at once (standard output, a FIFO, a
    // device): nothing may be written there before the input has been read whole.
    bool immediate() const { return toStandardOutput || file.routeTaken() == AtomicFile::Route::direct; }
    // Flushes standard output, or names the complete file. Throws ToolError (exitFileError).
    void commit();

private:
    bool toStandardOutput;
    AtomicFile file;
};

// Opens the target of path, lets write fill its stream, and commits it.
template <typename Write>
void writeOutput(const std::string& path, Write write) {
    OutputTarget output(path);
    write(output.stream());
    output.commit();
}
