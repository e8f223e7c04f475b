// The one funnel for the console lines of the viewer and of the scene it loads.
#pragma once

#include <cstdio>

// Writes text and a line feed to console and flushes at once: the viewer's console is
// standard output; a tool that loads a scene hands its standard error.
void printLine(std::FILE* console, const char* text);

// printLine on standard output, the viewer's console.
void printLine(const char* text);
