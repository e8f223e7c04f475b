// Mesa's surfaceless EGL platform needs no X server, no GPU and no device
// file: llvmpipe draws into memory, exactly as it does for a window under Xvfb.
#include "movie/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>
#include <string>

#include "common/ToolError.h"

[[noreturn]] static void noRenderer(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    throw ToolError(exitNoRenderer, std::string("no offscreen OpenGL (EGL ") + step + " failed, error " + code +
                                         "; Mesa's libegl-mesa0 is needed)");
}

OffscreenContext::OffscreenContext(int width, int height) : pictureWidth(width), pictureHeight(height) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) noRenderer("eglGetPlatformDisplayEXT");
    EGLDisplay eglDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (eglDisplay == EGL_NO_DISPLAY) noRenderer("surfaceless display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(eglDisplay, &major, &minor)) noRenderer("eglInitialize");
    display = eglDisplay;
    if (!eglBindAPI(EGL_OPENGL_API)) noRenderer("eglBindAPI");

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                       EGL_NONE};
    // EGL lists deeper colour first (10 bits a channel, say); the windows the viewer
    // draws in hold 8 bits a channel, and so must this, or colours round otherwise.
    EGLint configCount = 0;
    if (!eglChooseConfig(eglDisplay, configAttributes, nullptr, 0, &configCount) || configCount < 1)
        noRenderer("eglChooseConfig");
    std::vector<EGLConfig> configs(static_cast<size_t>(configCount));
    eglChooseConfig(eglDisplay, configAttributes, configs.data(), configCount, &configCount);
    EGLConfig config = nullptr;
    for (EGLConfig candidate : configs) {
        EGLint red = 0, green = 0, blue = 0;
        eglGetConfigAttrib(eglDisplay, candidate, EGL_RED_SIZE, &red);
        eglGetConfigAttrib(eglDisplay, candidate, EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(eglDisplay, candidate, EGL_BLUE_SIZE, &blue);
        if (red == 8 && green == 8 && blue == 8) {
            config = candidate;
            break;
        }
    }
    if (config == nullptr) noRenderer("eglChooseConfig (8 bits a channel)");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(eglDisplay, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) noRenderer("eglCreatePbufferSurface");
    // No version asked for: a legacy context, with the immediate mode the drawing uses.
    context = eglCreateContext(eglDisplay, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) noRenderer("eglCreateContext");
    if (!eglMakeCurrent(eglDisplay, surface, surface, context)) noRenderer("eglMakeCurrent");
    glViewport(0, 0, width, height);
    rows.resize(static_cast<size_t>(width) * height * 4);
}

OffscreenContext::~OffscreenContext() {
    if (display == nullptr) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != nullptr) eglDestroyContext(display, context);
    if (surface != nullptr) eglDestroySurface(display, surface);
    eglTerminate(display);
}

void OffscreenContext::finishDrawing() {
    glFinish();
}

void OffscreenContext::readPicture(uint8_t* rgba) {
    const size_t rowBytes = static_cast<size_t>(pictureWidth) * 4;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pictureWidth, pictureHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < pictureHeight; ++y)
        std::memcpy(rgba + rowBytes * y, rows.data() + rowBytes * (pictureHeight - 1 - y), rowBytes);
}
