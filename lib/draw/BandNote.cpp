// The band's note: formed into a bounded buffer, drawn as the status texts are.
#include "draw/BandNote.h"

#include <GL/glut.h>

#include <cstdio>

#include "draw/BitmapFonts.h"
#include "draw/Crosses.h"
#include "draw/FramePieces.h"
#include "draw/StatusLine.h"

static constexpr Colour noteColour = {1.0f, 0.0f, 0.0f};

void formBandNote(char (&note)[bandNoteSize], bool entryOpen, const char* entryText, bool entryRefused,
                  bool controlsShown, int32_t stepDays, int32_t windowDays) {
    if (entryOpen) {
        std::snprintf(note, sizeof note, "Go to: %s_%s", entryText, entryRefused ? " (no such day)" : "");
    } else if (controlsShown) {
        std::snprintf(note, sizeof note, "Step %d day%s, window %d day%s", stepDays, stepDays == 1 ? "" : "s",
                      windowDays, windowDays == 1 ? "" : "s");
    } else {
        note[0] = '\0';
    }
}

void drawBandNote(const char* note, double aspect) {
    if (note[0] == '\0') return;
    glPushMatrix();
    applyCamera(mainView, aspect);
    setColour(noteColour);
    glRasterPos2f(bandNoteX * static_cast<float>(aspect / aspectRatio), statusTextY);
    drawBitmapString(GLUT_BITMAP_HELVETICA_12, note);
    glPopMatrix();
}
