// Any bytes as one of the three files of a real start-up (FUZZED_SCENE_FILE names
// which, set per target by the build); the other two files are small and valid.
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
    files->write(SceneFile::FUZZED_SCENE_FILE, data, size);
    runStartUp(*files);
    return 0;
}
