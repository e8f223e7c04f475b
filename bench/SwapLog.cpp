// A preloaded library for bench/redraw-bench: it wraps glXSwapBuffers and
// writes one line per swap to the file named by TREMVIS_SWAP_LOG, so the
// benchmark sees every picture the viewer puts on screen without changing the
// viewer. A line is "nanoseconds drawable hash": CLOCK_MONOTONIC at the swap,
// the X window swapped, and, when TREMVIS_SWAP_HASH is 1, a 64-bit FNV-1a hash
// of the back buffer's pixels (else 0), so the benchmark can tell a changed
// picture from a repeated one. Reading the pixels back costs time of its own,
// so the benchmark measures rest frames with hashing off.
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using SwapBuffers = void (*)(Display*, GLXDrawable);

int logFile() {
    static int file = -2;
    if (file == -2) {
        const char* path = std::getenv("TREMVIS_SWAP_LOG");
        file = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644) : -1;
    }
    return file;
}

bool hashing() {
    static const bool on = [] {
        const char* value = std::getenv("TREMVIS_SWAP_HASH");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return on;
}

uint64_t backBufferHash() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    static std::vector<unsigned char> pixels;
    pixels.resize(static_cast<size_t>(viewport[2]) * viewport[3] * 4);
    GLint readBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(static_cast<GLenum>(readBuffer));
    uint64_t hash = 14695981039346656037u;
    for (unsigned char byte : pixels) hash = (hash ^ byte) * 1099511628211u;
    return hash;
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const SwapBuffers realSwap = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    const uint64_t hash = hashing() ? backBufferHash() : 0;
    realSwap(display, drawable);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int file = logFile();
    if (file >= 0) {
        char line[96];
        const int length =
            std::snprintf(line, sizeof line, "%" PRId64 " %lu %" PRIu64 "\n",
                          static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec,
                          static_cast<unsigned long>(drawable), hash);
        if (write(file, line, static_cast<size_t>(length)) != length) return;
    }
}
