// Comma splitting of a line, the way strtok(line, ",") splits it.
#pragma once

// True when the line (up to its terminating zero) holds a comma.
bool hasComma(const char* line);

// Splits line in place like repeated strtok(line, ","): runs of commas are one
// separator, leading commas are skipped, each field found is terminated where
// its comma stood. Finds at most maxFields fields, stores their starts in
// fields and returns how many it found; the text after the last one is left as it is.
int splitFields(char* line, char** fields, int maxFields);
