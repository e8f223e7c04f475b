// The three frame writers. The MP4 and GIF go through libavformat into a
// temporary file of the output's folder (tools/common AtomicFile), named only
// once the trailer is written; PNG frames each go through one.
#include "movie/FrameWriters.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/AtomicFile.h"
#include "common/CommandLine.h"
#include "common/ToolError.h"

namespace {

bool endsWith(const std::string& text, const char* ending) {
    const std::string tail(ending);
    if (text.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Where the one %d-style conversion of a frame pattern starts and ends, or
// false when the pattern has none, more than one, or any other conversion.
bool findFrameNumber(const std::string& pattern, size_t& start, size_t& end) {
    int found = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
        if (j >= pattern.size() || pattern[j] != 'd' || j - i > 4) return false;
        start = i;
        end = j + 1;
        ++found;
        i = j;
    }
    return found == 1;
}

[[noreturn]] void cannotWrite(const std::string& what) {
    throw ToolError(exitFileError, what);
}

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// The GIF palette: black, white and the cities' green, then 253 steps from red
// to yellow, the colours of every cross, so any picture of the scene maps onto it
// with at most half a step's error in a cross's green.
constexpr int crossLevels = 253;
constexpr int firstCrossIndex = 3;

uint32_t paletteColour(int index) {
    int red = 0, green = 0;
    if (index == 1) red = green = 255;
    if (index == 2) green = 204;
    if (index >= firstCrossIndex) {
        red = 255;
        green = ((index - firstCrossIndex) * 255 + (crossLevels - 1) / 2) / (crossLevels - 1);
    }
    const int blue = index == 1 ? 255 : 0;
    return 0xff000000u | static_cast<uint32_t>(red << 16) | static_cast<uint32_t>(green << 8) |
           static_cast<uint32_t>(blue);
}

// Palette indices of the 32,768 colours of 5 bits a channel: the nearest entry,
// for a pixel of any colour the scene does not draw.
std::vector<uint8_t> nearestColours() {
    std::vector<uint8_t> table(32768);
    for (int c = 0; c < 32768; ++c) {
        const int r = (c >> 10) * 255 / 31, g = ((c >> 5) & 31) * 255 / 31, b = (c & 31) * 255 / 31;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const uint32_t p = paletteColour(i);
            const int dr = r - static_cast<int>((p >> 16) & 255), dg = g - static_cast<int>((p >> 8) & 255),
                      db = b - static_cast<int>(p & 255);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        table[static_cast<size_t>(c)] = static_cast<uint8_t>(best);
    }
    return table;
}

uint8_t paletteIndex(const uint8_t* rgba, const std::vector<uint8_t>& nearest) {
    const int r = rgba[0], g = rgba[1], b = rgba[2];
    if (r == 255 && b == 0) return static_cast<uint8_t>(firstCrossIndex + (g * (crossLevels - 1) + 127) / 255);
    if (b == 0 && r == 0 && (g == 0 || g == 204)) return g == 0 ? 0 : 2;
    if (r == 255 && g == 255 && b == 255) return 1;
    return nearest[static_cast<size_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))];
}

// MP4 (libx264, yuv420p, the index in front for playing while loading) or GIF
// (palette, looping) through libavformat into the temporary file.
class VideoWriter : public FrameWriter {
public:
    VideoWriter(OutputKind kind, const std::string& output, int width, int height, int framesPerSecond, int quality)
        : kind(kind), output(output), width(width), height(height) {
        if (!file.open(output)) cannotWrite(file.error());
        // libavformat writes through its own descriptor of the same, still unnamed,
        // file; the MP4 muxer opens it again to move the index to the front.
        const std::string url = file.routeTaken() == AtomicFile::Route::direct
                                    ? output
                                    : "/proc/self/fd/" + std::to_string(fileno(file.stream()));
        const char* muxer = kind == OutputKind::mp4 ? "mp4" : kind == OutputKind::webm ? "webm" : "gif";
        int status = avformat_alloc_output_context2(&format, nullptr, muxer, url.c_str());
        if (status < 0) cannotWrite(output + ": " + avError(status));

        const char* codecName = kind == OutputKind::mp4 ? "libx264" : kind == OutputKind::webm ? "libvpx-vp9" : "gif";
        const AVCodec* codec = avcodec_find_encoder_by_name(codecName);
        if (codec == nullptr) cannotWrite(output + ": libavcodec has no " + codecName + " encoder");
        encoder = avcodec_alloc_context3(codec);
        encoder->width = width;
        encoder->height = height;
        if (kind == OutputKind::gif) {
            // The GIF muxer counts in hundredths: one frame a tick of the delay gives
            // equal delays, where ticks of 1 / framesPerSecond would round unevenly or,
            // above 100 frames/s, to two frames at the same time.
            const int delay = gifFrameDelayHundredths(framesPerSecond);
            encoder->time_base = AVRational{delay, 100};
            encoder->framerate = AVRational{100, delay};
        } else {
            encoder->time_base = AVRational{1, framesPerSecond};
            encoder->framerate = AVRational{framesPerSecond, 1};
        }
        if (kind == OutputKind::mp4) {
            encoder->pix_fmt = AV_PIX_FMT_YUV420P;
            encoder->gop_size = 2 * framesPerSecond;
            av_opt_set(encoder->priv_data, "preset", "veryfast", 0);
            av_opt_set_int(encoder->priv_data, "crf", quality < 0 ? defaultH264Quality : quality, 0);
            // x264 would start one and a half threads a core; at the viewer's picture size a
            // few frame threads keep up with the drawing, and more only contend with it. From
            // full HD the encoder is the slower side, all the more for a moving graticule or
            // land: four threads more take 11 % off a talk movie there (bench/map-bench).
            encoder->thread_count = width * height >= 1920 * 1080 ? 10 : 6;
        } else if (kind == OutputKind::webm) {
            // VP9 in constant quality (no bit rate), at libvpx's fast real-time speed with
            // rows in parallel: fast enough to keep up with the drawing.
            encoder->pix_fmt = AV_PIX_FMT_YUV420P;
            encoder->gop_size = 2 * framesPerSecond;
            encoder->bit_rate = 0;
            av_opt_set_int(encoder->priv_data, "crf", quality < 0 ? defaultVp9Quality : quality, 0);
            av_opt_set(encoder->priv_data, "deadline", "realtime", 0);
            av_opt_set_int(encoder->priv_data, "cpu-used", 8, 0);
            av_opt_set_int(encoder->priv_data, "row-mt", 1, 0);
            encoder->thread_count = 6;
        } else {
            encoder->pix_fmt = AV_PIX_FMT_PAL8;
        }
        if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        status = avcodec_open2(encoder, codec, nullptr);
        if (status < 0) cannotWrite(output + ": cannot open the encoder: " + avError(status));

        stream = avformat_new_stream(format, nullptr);
        avcodec_parameters_from_context(stream->codecpar, encoder);
        stream->time_base = encoder->time_base;
        stream->avg_frame_rate = encoder->framerate;
        status = avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE);
        if (status < 0) cannotWrite(output + ": " + avError(status));
        AVDictionary* options = nullptr;
        if (kind == OutputKind::mp4) av_dict_set(&options, "movflags", "+faststart", 0);
        if (kind == OutputKind::gif) av_dict_set(&options, "loop", "0", 0);
        status = avformat_write_header(format, &options);
        av_dict_free(&options);
        if (status < 0) cannotWrite(output + ": " + avError(status));

        frame = av_frame_alloc();
        frame->format = encoder->pix_fmt;
        frame->width = width;
        frame->height = height;
        if (av_frame_get_buffer(frame, 0) < 0) cannotWrite(output + ": out of memory");
        packet = av_packet_alloc();
        if (kind == OutputKind::gif) {
            nearest = nearestColours();
            uint32_t* palette = reinterpret_cast<uint32_t*>(frame->data[1]);
            for (int i = 0; i < 256; ++i) palette[i] = paletteColour(i);
        }
    }

    ~VideoWriter() override {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format != nullptr) {
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    void write(const uint8_t* prepared) override {
        if (av_frame_make_writable(frame) < 0) cannotWrite(output + ": out of memory");
        if (kind != OutputKind::gif) {
            const uint8_t* plane = prepared;
            for (int p = 0; p < 3; ++p) {
                const int planeWidth = p == 0 ? width : width / 2, planeHeight = p == 0 ? height : height / 2;
                av_image_copy_plane(frame->data[p], frame->linesize[p], plane, planeWidth, planeWidth, planeHeight);
                plane += static_cast<size_t>(planeWidth) * planeHeight;
            }
        } else {
            const uint8_t* rgba = prepared;
            for (int y = 0; y < height; ++y) {
                const uint8_t* in = rgba + static_cast<size_t>(y) * width * 4;
                uint8_t* out = frame->data[0] + static_cast<size_t>(y) * frame->linesize[0];
                for (int x = 0; x < width; ++x) out[x] = paletteIndex(in + 4 * x, nearest);
            }
        }
        frame->pts = framesWritten++;
        send(frame);
    }

    void finish() override {
        send(nullptr);
        int status = av_write_trailer(format);
        if (status < 0) cannotWrite(output + ": " + avError(status));
        status = avio_closep(&format->pb);
        if (status < 0) cannotWrite(output + ": " + avError(status));
        if (!file.commit()) cannotWrite(file.error());
    }

private:
    void send(const AVFrame* input) {
        int status = avcodec_send_frame(encoder, input);
        if (status < 0) cannotWrite(output + ": encoding failed: " + avError(status));
        while ((status = avcodec_receive_packet(encoder, packet)) >= 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            status = av_interleaved_write_frame(format, packet);
            if (status < 0) cannotWrite(output + ": " + avError(status));
        }
        if (status != AVERROR(EAGAIN) && status != AVERROR_EOF)
            cannotWrite(output + ": encoding failed: " + avError(status));
    }

    OutputKind kind;
    std::string output;
    int width, height;
    AtomicFile file;
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<uint8_t> nearest;
    int64_t framesWritten = 0;
};

// One lossless RGB PNG per frame, each named when complete. Frames already
// written are removed again if the run does not finish, so an interrupted or
// failed run leaves none of them.
class PngFramesWriter : public FrameWriter {
public:
    PngFramesWriter(const std::string& pattern, int width, int height, bool still)
        : pattern(pattern), width(width), height(height), row(static_cast<size_t>(width) * 3), still(still) {}

    ~PngFramesWriter() override {
        if (finished) return;
        for (const std::string& name : written) unlink(name.c_str());
    }

    void write(const uint8_t* rgba) override {
        const std::string name = still ? pattern : frameFileName(pattern, static_cast<int64_t>(written.size()));
        AtomicFile file;
        if (!file.open(name)) cannotWrite(file.error());
        writePng(file.stream(), rgba, name);
        // The frames are the movie only once finish() has come: until then a stop ends the run.
        if (!file.commit(AtomicFile::AfterCommit::runGoesOn)) cannotWrite(file.error());
        written.push_back(name);
    }

    void finish() override { finished = true; }

private:
    void writePng(std::FILE* out, const uint8_t* rgba, const std::string& name) {
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
        if (info == nullptr) {
            png_destroy_write_struct(&png, nullptr);
            cannotWrite(name + ": out of memory");
        }
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            cannotWrite(name + ": write failed");
        }
        png_init_io(png, out);
        // Thin lines on black compress well without filters: choosing a filter
        // for every row took most of a frame's time, and without them the files
        // are no larger.
        png_set_compression_level(png, 3);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = rgba + static_cast<size_t>(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                row[3 * x] = in[4 * x];
                row[3 * x + 1] = in[4 * x + 1];
                row[3 * x + 2] = in[4 * x + 2];
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }

    std::string pattern;
    int width, height;
    std::vector<png_byte> row;
    std::vector<std::string> written;
    bool still;  // one picture named as given, not a numbered frame
    bool finished = false;
};

}  // namespace

FramePreparer::FramePreparer(OutputKind kind, int width, int height) : kind(kind), width(width), height(height) {
    bytes = static_cast<size_t>(width) * height * 4;
    if (!isYuvKind(kind)) return;
    bytes = static_cast<size_t>(width) * height + 2 * static_cast<size_t>(width / 2) * (height / 2);
    scaler = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr,
                            nullptr, nullptr);
    if (scaler == nullptr) cannotWrite("no RGBA to YUV conversion in libswscale");
}

FramePreparer::~FramePreparer() {
    sws_freeContext(scaler);
}

void FramePreparer::prepare(const uint8_t* rgba, uint8_t* prepared) const {
    if (!isYuvKind(kind)) {
        std::memcpy(prepared, rgba, bytes);
        return;
    }
    const uint8_t* source[1] = {rgba};
    const int sourceStride[1] = {width * 4};
    uint8_t* planes[3] = {prepared, prepared + static_cast<size_t>(width) * height,
                          prepared + static_cast<size_t>(width) * height + static_cast<size_t>(width / 2) * (height / 2)};
    const int strides[3] = {width, width / 2, width / 2};
    sws_scale(scaler, source, sourceStride, 0, height, planes, strides);
}

bool isYuvKind(OutputKind kind) {
    return kind == OutputKind::mp4 || kind == OutputKind::webm;
}

OutputKind outputKindOf(const std::string& output, bool still) {
    if (endsWith(output, ".mp4")) return OutputKind::mp4;
    if (endsWith(output, ".webm")) return OutputKind::webm;
    if (still && endsWith(output, ".png")) return OutputKind::pngStill;
    if (endsWith(output, ".gif")) return OutputKind::gif;
    if (endsWith(output, ".png")) {
        size_t start = 0, end = 0;
        if (!findFrameNumber(output, start, end))
            throw ToolError(exitWrongCommandLine, "PNG frames need one frame number in the name, such as frames/%05d.png; found \"" + output + "\"");
        return OutputKind::pngFrames;
    }
    throw ToolError(exitWrongCommandLine, "cannot tell the kind of output from \"" + output +
                                                "\": name it .mp4 (H.264), .webm (VP9), .gif or a PNG pattern such as frames/%05d.png");
}

int gifFrameDelayHundredths(int framesPerSecond) {
    const long delay = std::lround(100.0 / framesPerSecond);
    return delay < 2 ? 2 : static_cast<int>(delay);
}

std::unique_ptr<FrameWriter> openFrameWriter(OutputKind kind, const std::string& output, int width, int height,
                                             int framesPerSecond, int quality) {
    if (kind == OutputKind::pngFrames || kind == OutputKind::pngStill)
        return std::make_unique<PngFramesWriter>(output, width, height, kind == OutputKind::pngStill);
    return std::make_unique<VideoWriter>(kind, output, width, height, framesPerSecond, quality);
}

std::string frameFileName(const std::string& pattern, int64_t number) {
    size_t start = 0, end = 0;
    if (!findFrameNumber(pattern, start, end)) return pattern;
    const std::string conversion = pattern.substr(start, end - start - 1) + "lld";
    char digits[64];
    std::snprintf(digits, sizeof digits, conversion.c_str(), static_cast<long long>(number));
    std::string name;
    // Everything outside the conversion is literal, with %% standing for %.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (i == start) {
            name += digits;
            i = end - 1;
        } else if (pattern[i] == '%') {
            name += '%';
            ++i;
        } else {
            name += pattern[i];
        }
    }
    return name;
}
