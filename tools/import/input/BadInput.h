// The shapes of the importer's messages about bad input: the file and the line (or JSON
// path), what was expected, and no piece of input longer than a line should be.
#pragma once

#include <string>

#include "common/ToolError.h"

// "file:line: what" for a bad input line.
[[noreturn]] void failAtLine(const std::string& file, long line, const std::string& what);

// "file: path: what" for a bad JSON value; path is a JSON pointer such as /features/3/geometry,
// cut by cutPath.
[[noreturn]] void failAtPath(const std::string& file, const std::string& path, const std::string& what);

// The longest JSON path a message shows, in bytes.
constexpr size_t longestPath = 100;

// A JSON path for a message: as it is up to longestPath bytes; a longer one keeps its first
// segments and its last, "/…" standing for those between (a collection nested 64 deep).
std::string cutPath(const std::string& path);

// A number for a message: as std::to_string writes it (95.000000) while that is short, in six
// significant digits with an exponent (1e+308) when it is not, so no value makes a line long.
std::string numberText(double value);

// The longest piece of input a message shows, in characters (UTF-8 code points).
constexpr size_t longestQuotedInput = 80;

// A piece of input for a message: at most longestQuotedInput characters, the last of
// them "…" when the text had to be cut, so that no input makes a message long.
std::string cutInput(const std::string& text);

// The piece of input cut by cutInput, in double quotes.
std::string quotedInput(const std::string& text);

// A library's message with every single-quoted piece of input in it cut by cutInput.
std::string cutQuotedPieces(const std::string& message);
