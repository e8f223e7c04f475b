// The progress bar the tools draw on a terminal: "[#####.....] 12/40 segments ...  0:42 left".
#pragma once

#include <cstdio>
#include <string>

// "0:42", "1:02:03": a duration in whole seconds, rounded.
std::string progressDuration(double seconds);

// One line of at most width columns: the bar of fraction (0 to 1), then text, then the time
// left when it is known (secondsLeft >= 0). The bar takes at most 30 columns and is left
// out where fewer than 5 remain for it.
std::string progressBarLine(double fraction, const std::string& text, double secondsLeft, int width);

// What a bar has shown: it never moves back, and its time left is smoothed, as a plan that
// grows while it runs (a fetch's segments) would swing it.
struct ProgressShown {
    double fraction = 0.0;    // the most shown so far
    double secondsLeft = -1.0;  // -1 while not known
    double at = 0.0;          // when it was last advanced, seconds since the start
};

// Advances shown to the fraction done at seconds: the fraction shown is the most so far;
// the time left follows the time so far scaled by the share still to do, smoothed over
// some ten seconds, and counts down between estimates.
void advanceProgress(ProgressShown& shown, double fraction, double seconds);

// Draws progressBarLine on a terminal, over the line before, at most every fifth of a
// second, as advanceProgress has it.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* terminal);  // nullptr draws nothing
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    // fraction done, what the line says, seconds since the start.
    void show(double fraction, const std::string& text, double seconds);
    // Clears the line, so that whatever is printed next starts on a clean one.
    void clear();

private:
    std::FILE* terminal;
    ProgressShown state;
    double lastShown = -1.0;
    bool shown = false;
};
