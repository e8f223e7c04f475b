// The tremvis-import command line: what to convert, from which format, with which options.
#pragma once

#include <cstdio>

// Runs one conversion as the command line asks; messages go to out (the summary) and err
// (errors and notes). Returns the exit status (see ExitStatus in ImportError.h).
int runImport(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
