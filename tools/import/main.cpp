// tremvis-import: converts downloaded catalogues, land polygons and city lists into the viewer's files.
#include <cstdio>

#include "common/ToolError.h"
#include "import/ImportCommand.h"

int main(int argc, char** argv) {
    return runTool("tremvis-import", [&] { return runImport(argc, argv, stdout, stderr); });
}
