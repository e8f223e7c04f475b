#include "WindowTarget.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>

DrawingTarget currentWindowTarget() {
    DrawingTarget target;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return target;
    unsigned int width = 0, height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) return target;
    target.kind = ContextKind::window;
    target.context = glutGetWindow();
    target.width = static_cast<int>(width);
    target.height = static_cast<int>(height);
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
