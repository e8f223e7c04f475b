// An OpenGL context without a display: Mesa's EGL on its surfaceless platform,
// drawing into a pbuffer as a window's framebuffer would be drawn.
#pragma once

#include <cstdint>
#include <vector>

class OffscreenContext {
public:
    // Makes a compatibility-profile OpenGL context current on this thread with a
    // width x height RGBA pbuffer (8 bits a channel, a depth buffer, as the
    // viewer's windows have). Throws ToolError(exitNoRenderer) when Mesa cannot.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }

    // Waits until everything drawn so far is in the framebuffer.
    void finishDrawing();

    // Reads the finished picture into rgba, top row first (as the screen shows
    // it), width * height * 4 bytes.
    void readPicture(uint8_t* rgba);

private:
    void* display = nullptr;
    void* surface = nullptr;
    void* context = nullptr;
    int pictureWidth;
    int pictureHeight;
    std::vector<uint8_t> rows;  // bottom row first, as glReadPixels gives them
};
