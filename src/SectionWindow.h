// The viewer's section: set on a line (--section, or drawn after c), its window
// "Section", and the keys that change, close and write it.
#pragma once

#include "draw/PictureCache.h"
#include "scene/Section.h"

// Where the section window opens: under the main window.
constexpr int sectionWindowX = 0;
constexpr int sectionWindowY = 680;
constexpr const char* sectionWindowTitle = "Section";
// The table w writes, in the working directory.
constexpr const char* sectionTableName = "section.csv";

// The band's half-width after [ (factor 0.5) or ] (2), kept within the band's limits.
double steppedHalfWidth(double halfWidthKm, double factor);
// The section's depth exaggeration after x (deeper) or s: a factor of the square
// root of 2 a press, from 1/8 to 64.
double steppedExaggeration(double exaggeration, bool deeper);

// Sets the section to line (usable): finds its band's quakes over sceneArrays,
// their picture and outline. Opens the section window when the windows are up
// and it is not open yet.
void openSection(const SectionLine& line);
// C: closes the section and its window; nothing without one.
void closeSection();
// c: the next left-button drag in the main window draws the section's new line.
void armSectionLine();
// [ and ]: the band's half-width times factor, the section found again.
void changeHalfWidth(double factor);
// x and s in the section window: its depth exaggeration.
void changeSectionExaggeration(bool deeper);
// w: writes the section's quakes of the current window and filter to
// section.csv (as a whole or not at all) and says so on standard output.
void writeSectionTable();

// Creates the section window with its callbacks (GLUT running), sets sectionWindow.
void createSectionWindow();
// The section window's picture state now, in the frame (size, viewport) of frame.
PictureState sectionPictureState(const PictureState& frame);
// Display callback of the section window: its kept picture or the section drawn anew.
void displaySection();
// Asks GLUT to draw the section window again when its picture would change.
void requestChangedSectionPicture();
