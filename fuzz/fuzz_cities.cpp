// Any bytes as the cities file of a real start-up; the other two files are small and valid.
#include <cstddef>
#include <cstdint>

#include "support/SceneFiles.h"

static SceneFiles* files;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceConsole();
    files = new SceneFiles;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    files->write(SceneFile::cities, data, size);
    runStartUp(*files);
    return 0;
}
