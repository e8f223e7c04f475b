// strtok-style comma splitting without strtok's hidden state.
#include "format/FieldSplitter.h"

#include <cstring>

bool hasComma(const char* line) { return std::strchr(line, ',') != nullptr; }

int splitFields(char* line, char** fields, int maxFields) {
    char* p = line;
    int found = 0;
    while (found < maxFields) {
        while (*p == ',') ++p;
        if (*p == '\0') break;
        fields[found++] = p;
        // Digits, points, signs and letters all lie above the comma in ASCII, so
        // one comparison per character passes them; the rest are sorted out below.
        for (;;) {
            while (static_cast<unsigned char>(*p) > ',') ++p;
            if (*p == ',' || *p == '\0') break;
            ++p;
        }
        if (*p == ',') *p++ = '\0';
    }
    return found;
}
