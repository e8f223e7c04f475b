#include "WindowTarget.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

DrawingTarget currentWindowTarget() {
    DrawingTarget target;
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    if (width <= 0 || height <= 0) return target;
    target.kind = ContextKind::window;
    target.context = glutGetWindow();
    target.width = width;
    target.height = height;
    return target;
}

void reportDrawing(const std::string& line) {
    std::fprintf(stderr, "tremvis: %s\n", line.c_str());
}

DrawingChoice drawingChoiceOfEnvironment() {
    DrawingChoice choice;
    std::string message;
    if (!drawingChoiceOf(std::getenv(drawingVariable), choice, message)) reportDrawing(message);
    return choice;
}
