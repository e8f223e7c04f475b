// Delimited text read with libcsv, one record at a time, each with the line it starts on.
#pragma once

#include <functional>
#include <string>
#include <vector>

// One CSV record and the line of the file it starts on (the header is line 1).
struct CsvRow {
    long line;
    std::vector<std::string> fields;
};

// The header of a CSV file: its column names.
struct CsvTable {
    std::vector<std::string> header;  // without surrounding spaces and tabs
};

// Reads quoted CSV (RFC 4180: quotes around fields, doubled quotes inside, separators and
// line feeds inside quotes) with libcsv, fields separated by delimiter, one record at a time: onHeader gets the header,
// then onRow each later record in file order; no record is kept once onRow returns, so
// memory does not grow with the file. Throws ToolError (exitBadInput) naming the line
// for broken quoting, an empty file, or a row with fewer fields than the header.
// linesOmitted counts the lines of the file that content leaves out after its header line
// (read another way before), so that lines are numbered as in the file. The table starts at
// byte headerOffset of content, on line headerLine (what comes before is no part of it).
void readCsv(const std::string& file, const std::string& content, const std::function<void(const CsvTable&)>& onHeader,
             const std::function<void(const CsvRow&)>& onRow, char delimiter = ',', long linesOmitted = 0,
             size_t headerOffset = 0, long headerLine = 1);
