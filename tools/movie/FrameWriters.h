// Where a movie's frames go: an H.264 MP4 or a looping GIF through libavcodec and
// libavformat, or one PNG file per frame through libpng. Every writer takes the
// frames as RGBA, top row first, and names nothing until it is complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The kinds of output, chosen by the output name.
enum class OutputKind { mp4, webm, gif, pngFrames, pngStill };

// The kind of output a name asks for: .mp4, .webm, .gif (any case), or a .png name
// with one printf-style frame number (%d, %05d), or for a still any .png name;
// throws ToolError(exitWrongCommandLine) naming what is wrong otherwise.
OutputKind outputKindOf(const std::string& output, bool still = false);

// Whether kind's frames go to the encoder as yuv420p planes (H.264 and VP9).
bool isYuvKind(OutputKind kind);

// The encoders' constant quality when none is asked for: x264's and libvpx's crf.
constexpr int defaultH264Quality = 18;
constexpr int defaultVp9Quality = 31;

// A frame as the drawing side hands it to a writer: the RGBA picture, top row first,
// or for an MP4 the picture already in the encoder's yuv420p planes (Y, then U, then
// V, each row after row), so the conversion runs where the frames are drawn.
class FramePreparer {
public:
    FramePreparer(OutputKind kind, int width, int height);
    ~FramePreparer();
    FramePreparer(const FramePreparer&) = delete;
    FramePreparer& operator=(const FramePreparer&) = delete;

    // Bytes of one prepared frame.
    size_t preparedBytes() const { return bytes; }
    // Turns width * height * 4 bytes of RGBA into preparedBytes() at prepared.
    void prepare(const uint8_t* rgba, uint8_t* prepared) const;

private:
    OutputKind kind;
    int width, height;
    size_t bytes;
    struct SwsContext* scaler = nullptr;
};

class FrameWriter {
public:
    virtual ~FrameWriter() = default;
    // Adds the next frame, as a FramePreparer of the same kind and size made it.
    virtual void write(const uint8_t* prepared) = 0;
    // Completes the output and gives it its name; before this the output has none,
    // and a writer destroyed unfinished leaves nothing behind.
    virtual void finish() = 0;
};

// How long a GIF shows each frame: the delay is a whole number of hundredths of a
// second, so a movie plays evenly only at 100 / delay frames per second. The delay
// nearest 1 / framesPerSecond, never below 2 (players stretch 0 and 1 to a tenth).
int gifFrameDelayHundredths(int framesPerSecond);

// A writer of kind for frames of width x height shown at framesPerSecond, a video
// at constant quality (the crf; below 0 the default); throws
// ToolError(exitFileError) when the output cannot be opened. A GIF holds every
// frame gifFrameDelayHundredths(framesPerSecond).
std::unique_ptr<FrameWriter> openFrameWriter(OutputKind kind, const std::string& output, int width, int height,
                                             int framesPerSecond, int quality = -1);

// The file name of frame number (from 0) in a PNG frame pattern.
std::string frameFileName(const std::string& pattern, int64_t number);
