// Console lines: every message of the program leaves through here, flushed.
#include "scene/Console.h"

#include <cstdio>

void printLine(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
