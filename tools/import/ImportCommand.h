// The tremvis-import command line: what to convert, from which format, with which options.
#pragma once

#include <cstdio>
#include <string>

// Runs one conversion as the command line asks; messages go to out (the summary) and err
// (notes and a wrong command line), and reading names the input being read. Returns the
// exit status (common/ToolError.h); every failure is thrown, for runTool.
int runImport(int argc, const char* const* argv, std::FILE* out, std::FILE* err, std::string& reading);
