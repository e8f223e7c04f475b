// Helpers of the tremvis-movie tests.
#include "movie/MovieTestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}
#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "support/ChildProcess.h"

// Runs the movie program as a child process and turns what it wrote into plain values that tests
// can compare. PNG frames come in through libpng's simplified API, and videos through libavformat
// and libavcodec. A file that can't be read is reported in the result, as an empty picture or as
// facts with opened still false. The two readers meet in meanLumaDifference, which sets the last Y
// plane from probeVideo against a picture from readPng.
static std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

MovieRun runMovie(const std::vector<std::string>& arguments) {
    const FinishedRun finished = runToEnd(movieCommand(arguments));
    return MovieRun{finished.status, finished.out, finished.err};
}

std::vector<std::string> movieCommand(const std::vector<std::string>& arguments) {
    // env replaces itself with the program, so the process id, signals and exit status seen by the
    // caller are the program's own.
    std::vector<std::string> command = {"env", "-u", "DISPLAY", TREMVIS_MOVIE_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::vector<std::string> sceneFiles(const std::string& quakes) {
    const std::string data = std::string(TREMVIS_SOURCE_DIR) + "/data/";
    return {data + "landscape.txt", quakes, data + "cities.txt"};
}

double meanLumaDifference(const std::vector<uint8_t>& luma, const RgbPicture& picture) {
    const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    // An empty picture from a failed readPng counts as fully different here, which also keeps the
    // division below from having zero pixels.
    if (pixels == 0 || luma.size() != pixels) return 255.0;
    double total = 0.0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* rgb = &picture.rgb[i * 3];
        // Black gives 16 and white 16 + 219.859 * 255 / 256, about 235, the two ends of limited
        // range.
        const double expected = 16.0 + (65.738 * rgb[0] + 129.057 * rgb[1] + 25.064 * rgb[2]) / 256.0;
        total += std::abs(expected - luma[i]);
    }
    return total / static_cast<double>(pixels);
}

RgbPicture readPng(const std::string& path) {
    RgbPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Must follow the begin call, which fills in the file's own format; PNG_IMAGE_SIZE then counts
    // three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb = std::move(pixels);
    return picture;
}

VideoFacts probeVideo(const std::string& path) {
    VideoFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return facts;
    if (avformat_find_stream_info(format, nullptr) < 0 || format->nb_streams < 1) {
        avformat_close_input(&format);
        return facts;
    }
    facts.opened = true;
    AVStream* stream = format->streams[0];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    facts.codec = avcodec_get_name(stream->codecpar->codec_id);
    facts.width = stream->codecpar->width;
    facts.height = stream->codecpar->height;
    facts.pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format))
                            ? av_get_pix_fmt_name(static_cast<AVPixelFormat>(stream->codecpar->format))
                            : "";
    facts.framesPerSecond = av_q2d(stream->avg_frame_rate);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, stream->codecpar);
    if (avcodec_open2(decoder, codec, nullptr) == 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // A packet may yield no frame or several, so this empties the decoder each time. Every
        // frame is counted, but only yuv420p ones overwrite lastLuma, which ends up holding the
        // last of them.
        const auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                ++facts.decodedFrames;
                if (frame->format != AV_PIX_FMT_YUV420P) continue;
                facts.lastLuma.resize(static_cast<size_t>(frame->width) * frame->height);
                // Rows in the decoder's buffer can be padded to linesize; copying them singly
                // leaves exactly width * height bytes.
                for (int y = 0; y < frame->height; ++y)
                    std::copy_n(frame->data[0] + static_cast<size_t>(y) * frame->linesize[0], frame->width,
                                facts.lastLuma.begin() + static_cast<long>(y) * frame->width);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == 0 && avcodec_send_packet(decoder, packet) == 0) drain();
            av_packet_unref(packet);
        }
        // A null packet marks the end of input and releases the frames the decoder still holds
        // back; without it the count could fall short.
        avcodec_send_packet(decoder, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&decoder);
    avformat_close_input(&format);

    const std::string bytes = readWhole(path);
    const size_t moov = bytes.find("moov"), mdat = bytes.find("mdat");
    facts.indexInFront = moov != std::string::npos && mdat != std::string::npos && moov < mdat;
    const size_t netscape = bytes.find("NETSCAPE2.0");
    // The 11 characters are followed by a length byte and an id byte, then the loop count, low
    // byte first: 5, 0 reads as 5.
    if (netscape != std::string::npos && netscape + 15 < bytes.size())
        facts.loops = static_cast<uint8_t>(bytes[netscape + 13]) | static_cast<uint8_t>(bytes[netscape + 14]) << 8;
    return facts;
}
