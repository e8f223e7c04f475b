// The floor of a movie's encoding: the same frames (PNG frames a tremvis-movie run
// wrote with -o DIR/%05d.png) encoded into an MP4 exactly as tremvis-movie encodes
// them (FramePreparer's yuv420p, then openFrameWriter's libx264), with only the
// encoding timed. The frames are read and prepared in batches held in memory
// before each batch's clock starts, so reading PNGs costs the figure nothing.
//
//   build/bench/tremvis-encode-floor 'DIR/%05d.png' COUNT OUT.mp4
//
// Prints the frames, the seconds spent encoding (wall) and the frames a second.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "movie/FrameWriters.h"

namespace {

bool readPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FRAME_PATTERN COUNT OUT.mp4\n", argv[0]);
        return 2;
    }
    const std::string pattern = argv[1];
    const int count = std::atoi(argv[2]);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!readPng(frameFileName(pattern, 0), rgba, width, height)) {
        std::fprintf(stderr, "cannot read %s\n", frameFileName(pattern, 0).c_str());
        return 1;
    }
    const FramePreparer preparer(OutputKind::mp4, width, height);
    std::unique_ptr<FrameWriter> writer = openFrameWriter(OutputKind::mp4, argv[3], width, height, 25);
    const int batch = 200;
    std::vector<std::vector<uint8_t>> prepared(batch, std::vector<uint8_t>(preparer.preparedBytes()));
    std::chrono::duration<double> encoding{0};
    for (int first = 0; first < count; first += batch) {
        const int end = std::min(count, first + batch);
        for (int f = first; f < end; ++f) {
            int w = 0, h = 0;
            if (!readPng(frameFileName(pattern, f), rgba, w, h) || w != width || h != height) {
                std::fprintf(stderr, "cannot read %s\n", frameFileName(pattern, f).c_str());
                return 1;
            }
            preparer.prepare(rgba.data(), prepared[static_cast<size_t>(f - first)].data());
        }
        const auto begun = std::chrono::steady_clock::now();
        for (int f = first; f < end; ++f) writer->write(prepared[static_cast<size_t>(f - first)].data());
        if (end == count) writer->finish();
        encoding += std::chrono::steady_clock::now() - begun;
    }
    std::printf("%d frames of %dx%d encoded in %.2f s (%.1f frames/s)\n", count, width, height, encoding.count(),
                count / encoding.count());
    return 0;
}
