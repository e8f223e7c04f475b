// What the tremvis-movie tests share: running the real program without a display,
// and reading back the PNG frames and videos it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MovieRun {
    int status = -1;     // exit status, 128 + n after signal n
    std::string output;  // standard output (only --help and --version write there)
    std::string errors;  // standard error
};

// Runs tremvis-movie with arguments, DISPLAY removed from its environment, and
// waits for it (at most a minute).
MovieRun runMovie(const std::vector<std::string>& arguments);

// The command that runs tremvis-movie with arguments and no DISPLAY, for ChildProcess.
std::vector<std::string> movieCommand(const std::vector<std::string>& arguments);

// The three bundled files' paths (landscape, quakes, cities) with quakes replaced.
std::vector<std::string> sceneFiles(const std::string& quakes);

// An RGB picture, row by row from the top left.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Reads an 8-bit RGB PNG; an empty picture when it cannot.
RgbPicture readPng(const std::string& path);

// What libavformat finds in a video: its first stream's size, frame rate, the
// frames it decodes to, and the container's own facts.
struct VideoFacts {
    bool opened = false;
    std::string codec;
    std::string pixelFormat;
    int width = 0;
    int height = 0;
    double framesPerSecond = 0.0;
    int64_t decodedFrames = 0;
    bool indexInFront = false;  // MP4: the moov box before the mdat box
    int loops = -1;             // GIF: the NETSCAPE loop count, 0 for ever
    std::vector<uint8_t> lastLuma;  // yuv420p: the last frame's Y plane, width * height
};

VideoFacts probeVideo(const std::string& path);

// The mean difference between a Y plane and the BT.601 (limited range) luma of an RGB picture
// of the same size; 255 when the sizes differ.
double meanLumaDifference(const std::vector<uint8_t>& luma, const RgbPicture& picture);
