// The one funnel for the program's console messages.
#pragma once

// Writes text and a line feed to standard output and flushes at once.
void printLine(const char* text);
