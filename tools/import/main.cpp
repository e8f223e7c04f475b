// tremvis-import: converts downloaded catalogues, land polygons and city lists into the viewer's files.
#include <cstdio>
#include <string>

#include "common/ToolError.h"
#include "import/ImportCommand.h"

int main(int argc, char** argv) {
    std::string reading;
    // Memory running out is no fault of the input: the machine could not hold what it asks
    // for. What a library throws past the readers' own checks is the input's.
    return runTool("tremvis-import", [&] { return runImport(argc, argv, stdout, stderr, reading); },
                   UnforeseenEnds{exitFileError, exitBadInput, &reading});
}
