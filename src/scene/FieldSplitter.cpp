// strtok-style comma splitting without strtok's hidden state.
#include "scene/FieldSplitter.h"

#include <cstring>

// Cuts a line in place: commas become zeros and the field pointers point into line itself. Runs of
// commas give no empty field, so "a,,b" yields 2.
bool hasComma(const char* line) { return std::strchr(line, ',') != nullptr; }

int splitFields(char* line, char** fields, int maxFields) {
    char* p = line;
    int found = 0;
    while (found < maxFields) {
        while (*p == ',') ++p;
        if (*p == '\0') break;
        fields[found++] = p;
        while (*p != ',' && *p != '\0') ++p;
        if (*p == ',') *p++ = '\0';
    }
    return found;
}
