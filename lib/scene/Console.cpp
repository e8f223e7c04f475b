// Console lines: every message of the viewer leaves through here, flushed.
#include "scene/Console.h"

void printLine(std::FILE* console, const char* text) {
    std::fputs(text, console);
    std::fputc('\n', console);
    std::fflush(console);
}

void printLine(const char* text) { printLine(stdout, text); }
