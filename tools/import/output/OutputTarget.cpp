// The output of a conversion through AtomicFile, or standard output.
#include "import/output/OutputTarget.h"

#include "import/input/BadInput.h"

OutputTarget::OutputTarget(const std::string& path) : toStandardOutput(path == "-") {
    if (!toStandardOutput && !file.open(path)) throw ToolError(exitFileError, file.error());
}

void OutputTarget::commit() {
    if (toStandardOutput) {
        if (std::fflush(stdout) != 0) throw ToolError(exitFileError, "standard output: write failed");
    } else if (!file.commit()) {
        throw ToolError(exitFileError, file.error());
    }
}
