// The three scene files of one fuzz run, kept in memory: the file under test is
// rewritten with each input, the other two hold a small valid scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class SceneFile { landscape, quakes, cities };

// Three in-memory files (memfd), opened by path through /proc/self/fd like any file.
class SceneFiles {
public:
    SceneFiles();
    // Replaces the content of one file with the bytes given.
    void write(SceneFile file, const uint8_t* data, size_t size);
    const char* path(SceneFile file) const;

private:
    int descriptors[3];
    std::string paths[3];
};

// Silences standard output: each load prints its "Trying to open" lines, and a
// fuzzer running many thousand loads a second would spend its time printing.
void silenceConsole();

// One run of the real start-up on the three files: the command line, the load,
// the copies into the shared records, the whole-catalogue window; then a few
// play, step and reset operations on what was loaded, the check that every record
// handed on is one the loader may accept, and the shutdown. Aborts on a broken check.
void runStartUp(const SceneFiles& files);
