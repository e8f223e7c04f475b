// The real tremvis-movie without a display: its MP4 and GIF decode to the frames,
// size and rate asked for; bad input and bad command lines stop it as they should;
// an interrupted run leaves nothing, and one stopped as the movie is put in place ends
// as what it did.
#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support/TremvisProcess.h"
#include "movie/MovieTestSupport.h"
#include "support/ChildProcess.h"
#include "support/CommitPoint.h"
#include "support/ScratchFolder.h"

namespace {

// The movie fixture from 2000-01-01, stepping 9 days: the window ending on
// 2000-03-26 is the seventh frame.
std::vector<std::string> sevenFrames(const std::string& output) {
    std::vector<std::string> arguments = sceneFiles(fixturePath("movie-quakes.txt"));
    arguments.insert(arguments.end(), {"-o", output, "--to", "2000-03-26"});
    return arguments;
}

TEST(MovieOutput, VideosDecodeToTheFramesSizeAndRateAskedFor) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* codec;
        const char* pixelFormat;
        int width, height, framesPerSecond;
    };
    const Case cases[] = {
        {"movie.mp4", {}, "h264", "yuv420p", 650, 650, 25},
        {"turned.MP4", {"--size", "320", "--fps", "30", "--turn-x", "-60"}, "h264", "yuv420p", 320, 320, 30},
        {"all.mp4", {"--views", "all"}, "h264", "yuv420p", 870, 656, 25},
        {"movie.gif", {"--fps", "10"}, "gif", "bgr8", 650, 650, 10},
        {"wide.webm", {"--size", "320x180", "--orbit", "60", "--legend"}, "vp9", "yuv420p", 320, 180, 25},
        {"south.mp4", {"--views", "south", "--size", "1920x1080"}, "h264", "yuv420p", 1920, 1080, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        std::vector<std::string> arguments = sevenFrames(folder.path(c.name));
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const MovieRun run = runMovie(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("7 frames"), std::string::npos) << run.errors;
        EXPECT_EQ(folder.names(), std::vector<std::string>{c.name});
        const VideoFacts facts = probeVideo(folder.path(c.name));
        ASSERT_TRUE(facts.opened);
        EXPECT_EQ(facts.codec, c.codec);
        EXPECT_EQ(facts.width, c.width);
        EXPECT_EQ(facts.height, c.height);
        EXPECT_EQ(facts.decodedFrames, 7);
        EXPECT_NEAR(facts.framesPerSecond, c.framesPerSecond, 0.01);
        if (std::string(c.codec) != "gif") {
            EXPECT_EQ(facts.pixelFormat, c.pixelFormat);
            EXPECT_TRUE(facts.indexInFront || std::string(c.codec) != "h264");
            // The last frame decodes to the picture the same options give as PNG, up to
            // what H.264 or VP9 at its quality loses (a wrong conversion is off by tens).
            std::vector<std::string> frames = arguments;
            frames[4] = folder.path("%d.png");
            ASSERT_EQ(runMovie(frames).status, 0);
            const RgbPicture picture = readPng(folder.path("6.png"));
            const double difference = meanLumaDifference(facts.lastLuma, picture);
            const double blackFrame = meanLumaDifference(std::vector<uint8_t>(facts.lastLuma.size(), 16), picture);
            EXPECT_LT(difference, blackFrame / 4.0) << "a black frame differs by " << blackFrame;
        } else {
            EXPECT_EQ(facts.loops, 0);
        }
    }
}

// The delay of every frame of a GIF, in hundredths: the second and third bytes
// after each graphic control extension's block size.
std::vector<int> gifDelays(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int> delays;
    for (size_t at = bytes.find("\x21\xF9\x04"); at != std::string::npos && at + 6 < bytes.size();
         at = bytes.find("\x21\xF9\x04", at + 1))
        delays.push_back(static_cast<uint8_t>(bytes[at + 4]) | static_cast<uint8_t>(bytes[at + 5]) << 8);
    return delays;
}

// Rates a GIF cannot hold evenly play at the nearest one it can, and the run says so.
TEST(MovieOutput, GifRatesPlayEvenly) {
    const struct {
        const char* framesPerSecond;
        int delay;
        const char* says;
    } cases[] = {
        {"25", 4, nullptr},
        {"60", 2, "60 frames/s plays as 50 frames/s (2/100 s a frame)"},
        {"120", 2, "120 frames/s plays as 50 frames/s"},
        {"30", 3, "30 frames/s plays as 33.33 frames/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        ScratchFolder folder;
        std::vector<std::string> arguments = sevenFrames(folder.path("movie.gif"));
        arguments.insert(arguments.end(), {"--fps", c.framesPerSecond, "--size", "64"});
        const MovieRun run = runMovie(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(gifDelays(folder.path("movie.gif")), std::vector<int>(7, c.delay));
        if (c.says == nullptr) {
            EXPECT_EQ(run.errors.find("plays as"), std::string::npos) << run.errors;
        } else {
            EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        }
    }
}

// A span shorter than the window records day by day and says so, a run of almost
// nothing warns, and a --to before every quake is refused.
TEST(MovieOutput, ShortSpansSayWhatTheyRecord) {
    ScratchFolder folder;
    const std::string week =
        (std::filesystem::path(sceneFiles("")[0]).parent_path() / "quakes-2018-week.txt").string();
    const MovieRun run = runMovie({sceneFiles(week)[0], week, sceneFiles(week)[2], "-o", folder.path("week.mp4"),
                                   "--size", "64"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("span 7 days, less than the 30-day window: a 1-day window stepping a day"),
              std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("recorded 7 frames (0.3 s): a 1-day window (both ends included) stepping 1 day, "
                              "from 2018/01/31 - 2018/02/01 to 2018/02/06 - 2018/02/07"),
              std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("warning: only 7 frames"), std::string::npos) << run.errors;
    EXPECT_EQ(probeVideo(folder.path("week.mp4")).decodedFrames, 7);

    std::vector<std::string> oneFrame = sevenFrames(folder.path("one.mp4"));
    oneFrame.insert(oneFrame.end(), {"--window-days", "90", "--size", "64"});
    const MovieRun single = runMovie(oneFrame);
    ASSERT_EQ(single.status, 0) << single.errors;
    EXPECT_NE(single.errors.find("warning: one frame only: the first window (2000/01/01 - 2000/04/01) already "
                                 "reaches --to"),
              std::string::npos) << single.errors;

    // A walk that ends before the first quake, begins after the last, ends before it begins
    // or takes too many frames names the options given, in the run's last line.
    struct Refusal {
        std::vector<std::string> options;
        int status;
        std::string says;
    };
    for (const Refusal& r : std::vector<Refusal>{
             {{"-o", folder.path("early.mp4"), "--to", "1999-01-01"}, 1,
              "no quake on or before --to 1999/01/01: the first lies on 2000/01/01; nothing written"},
             {{"-o", folder.path("early.png"), "--at", "1999-01-01"}, 1,
              "no quake on or before --at 1999/01/01: the first lies on 2000/01/01; nothing written"},
             {{"-o", folder.path("late.mp4"), "--from", "9999-12-31"}, 1,
              "no quake on or after --from 9999/12/31; nothing written"},
             {{"-o", folder.path("late.png"), "--from", "9999-12-31", "--at", "2000-02-01"}, 2,
              "option --at: 2000-02-01 lies before --from 9999-12-31; try --help"},
             {{"-o", folder.path("long.mp4"), "--to", "2000-03-26", "--max-frames", "6"}, 2,
              "the walk takes more than 6 frames: --max-frames allows more, a larger --step-days takes fewer; try "
              "--help"}}) {
        SCOPED_TRACE(r.says);
        std::vector<std::string> arguments = sceneFiles(fixturePath("movie-quakes.txt"));
        arguments.insert(arguments.end(), r.options.begin(), r.options.end());
        const MovieRun refused = runMovie(arguments);
        EXPECT_EQ(refused.status, r.status);
        const std::string last = "tremvis-movie: " + r.says + "\n";
        ASSERT_GE(refused.errors.size(), last.size()) << refused.errors;
        EXPECT_EQ(refused.errors.substr(refused.errors.size() - last.size()), last);
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"one.mp4", "week.mp4"}));
}

TEST(MovieOutput, PngFramesAreNumberedFromTheFirst) {
    ScratchFolder folder;
    const MovieRun run = runMovie(sevenFrames(folder.path("frame-%03d.png")));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"frame-000.png", "frame-001.png", "frame-002.png",
                                                        "frame-003.png", "frame-004.png", "frame-005.png",
                                                        "frame-006.png"}));
    const RgbPicture first = readPng(folder.path("frame-000.png"));
    EXPECT_EQ(first.width, 650);
    EXPECT_EQ(first.height, 650);
}

// The loader's lines are the viewer's own, on standard error with the movie's: the same
// for a file it skips lines of, and the same "Could not open" line, then the movie's
// own, status 3 and no output, for a file that is missing.
TEST(MovieOutput, BadInputGivesTheViewersLines) {
    ScratchFolder folder;
    const std::string quakes = folder.write("quakes.txt",
                                            "year,month,day,time,lat,lon,mag,depth\n"
                                            "2000,1,1,120000.00,36,-119,5,10\n"
                                            "2000,13,1,120000.00,36,-119,5,10\n"
                                            "2000,1,2\n"
                                            "2000,3,1,120000.00,35,-118,6,20\n");
    const MovieRun run = runMovie({sceneFiles(quakes)[0], quakes, sceneFiles(quakes)[2], "-o",
                                   folder.path("out.gif"), "--quiet"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(run.output.empty()) << run.output;

    TremvisProcess tremvis(sceneFiles(quakes));
    ASSERT_TRUE(tremvis.waitForWindows());
    ASSERT_TRUE(sendKey(tremvis.windows().main, "Escape"));
    ASSERT_EQ(tremvis.waitForExit(), 0);
    const std::string viewerLines = tremvis.output().substr(0, tremvis.output().find("Exiting..."));
    EXPECT_NE(viewerLines.find("Skipped 2 lines"), std::string::npos) << viewerLines;
    EXPECT_EQ(run.errors, viewerLines);

    const std::string missing = folder.path("none.txt");
    const MovieRun failed = runMovie({sceneFiles(quakes)[0], missing, sceneFiles(quakes)[2], "-o",
                                      folder.path("missing.mp4")});
    EXPECT_EQ(failed.status, 3);
    TremvisProcess refused(sceneFiles(missing));
    EXPECT_EQ(refused.waitForExit(), 255);
    EXPECT_NE(refused.output().find("Could not open the earthquake data file named"), std::string::npos);
    EXPECT_TRUE(failed.output.empty()) << failed.output;
    EXPECT_EQ(failed.errors, refused.output() + "tremvis-movie: the three files did not load; nothing written\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path("missing.mp4")));
}

TEST(MovieOutput, WrongCommandLinesGiveOneLineAndNoFile) {
    struct Case {
        std::vector<std::string> options;
        const char* output;
        const char* says;
    };
    const Case cases[] = {
        {{}, "movie.avi", "cannot tell the kind of output from"},
        {{}, "frames.png", "PNG frames need one frame number in the name"},
        {{}, "frames-%d-%d.png", "PNG frames need one frame number in the name"},
        {{"--views", "side"}, "movie.mp4",
         "option --views: expected main, top, south, east, all, section or main+section, found \"side\""},
        {{"--views", "section"}, "movie.mp4", "option --views section needs --section"},
        {{"--section", "34,-118,34,-118"}, "movie.mp4", "option --section: expected LAT1,LON1,LAT2,LON2[,HALF_WIDTH_KM]"},
        {{"--section", "34,-118,35,-117", "--section-table", "t.csv"}, "movie.mp4",
         "option --section-table writes the section of a still: give --section and --at"},
        {{"--views", "main+section", "--section", "34,-118,35,-117", "--size", "650x651"}, "movie.mp4",
         "option --size: expected an even number of pixels for H.264"},
        {{"--size", "640x"}, "movie.mp4", "option --size: expected a size in pixels"},
        {{"--size", "5000x100"}, "movie.mp4", "option --size: expected a size in pixels"},
        {{"--crf", "20"}, "movie.gif", "option --crf applies to .mp4 and .webm output"},
        {{"--crf", "52"}, "movie.mp4", "option --crf: expected a quality from 0 to 51"},
        {{"--at", "2000-02-01"}, "still.mp4", "option --at gives one picture: name the output NAME.png"},
        {{"--colour-by", "time"}, "movie.mp4", "option --colour-by: expected magnitude, depth or age"},
        {{"--depth-range", "30,0"}, "movie.mp4", "option --depth-range: expected two depths in km"},
        {{"--depth-range", "0,1e308"}, "movie.mp4", "option --depth-range: expected two depths in km"},
        {{"--depth-range", "1e-300,2e-300"}, "movie.mp4", "option --depth-range: expected two depths in km"},
        {{"--orbit", "10", "--orbit-per-frame", "1"}, "movie.mp4", "give one of them"},
        {{"--size", "651"}, "movie.mp4", "option --size: expected an even number of pixels for H.264"},
        {{"--views", "all", "--size", "400"}, "movie.mp4", "option --size applies to one view"},
        {{"--step-days", "0"}, "movie.mp4", "option --step-days: expected a number of days"},
        {{"--fps", "x"}, "movie.mp4", "option --fps: expected frames per second from 1 to 120"},
        {{"--zoom", "0"}, "movie.mp4", "option --zoom: expected a zoom above 0"},
        {{"--from", "2000-02-29"}, "movie.mp4", "option --from: expected a date YYYY-MM-DD"},
        {{"--from", "2000-04-01"}, "movie.mp4", "option --to: 2000-03-26 lies before --from 2000-04-01"},
        {{"--turn-x", "nan"}, "movie.mp4", "option --turn-x: expected degrees"},
        {{"--max-frames", "0"}, "movie.mp4", "option --max-frames: expected a number of frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ScratchFolder folder;
        std::vector<std::string> arguments = sevenFrames(folder.path(c.output));
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const MovieRun run = runMovie(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.rfind("tremvis-movie: ", 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("; try --help\n"), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
        EXPECT_TRUE(folder.names().empty());
    }
}

// Without Mesa's EGL the drawing process says so, and the run ends with status 4.
TEST(MovieOutput, NoOffscreenOpenGlIsOneLine) {
    ScratchFolder folder;
    std::vector<std::string> command = {"env", "__EGL_VENDOR_LIBRARY_FILENAMES=" + folder.path("none.json")};
    const std::vector<std::string> movie = movieCommand(sevenFrames(folder.path("movie.mp4")));
    command.insert(command.end(), movie.begin(), movie.end());
    const FinishedRun run = runToEnd(command);
    EXPECT_EQ(run.status, 4);
    // After the loader's lines and the empty line that ends them.
    const std::string said = run.err.substr(run.err.find("\n\n") + 2);
    EXPECT_EQ(said.rfind("tremvis-movie: no offscreen OpenGL (EGL ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(folder.names().empty());
}

// Ctrl-C while frames are being written: status 130, and neither the video nor
// any frame already written is left.
TEST(MovieOutput, AnInterruptedRunLeavesNothing) {
    for (const char* output : {"long.mp4", "%05d.png"}) {
        SCOPED_TRACE(output);
        ScratchFolder folder;
        std::vector<std::string> arguments = sceneFiles(std::string(TREMVIS_SOURCE_DIR) + "/data/quakes.txt");
        arguments.insert(arguments.end(), {"-o", folder.path(output), "--step-days", "1"});
        ScratchFolder logs;
        ChildSetup setup;
        setup.standardOutput = logs.path("out");
        setup.standardError = logs.path("err");
        ChildProcess movie(movieCommand(arguments), setup);
        // Interrupt once frames are being written: the load has begun (its first console
        // line comes after Ctrl-C is caught; on a loaded machine a signal sent earlier
        // meets the default action) and the first PNG is there, or the video has had a
        // moment to start.
        const auto loading = [&] {
            std::ifstream out(logs.path("err"));
            std::string line;
            return std::getline(out, line) && line.rfind("Trying to open", 0) == 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && movie.running()) {
            const bool pngs = std::string(output).find(".png") != std::string::npos;
            if (loading() && (!pngs || !folder.names().empty())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(movie.running());
        movie.signal(SIGINT);
        EXPECT_EQ(movie.waitForExit(std::chrono::seconds(20)), 130);
        EXPECT_TRUE(folder.names().empty());
        std::ifstream err(logs.path("err"));
        std::string lastLine, line;
        while (std::getline(err, line)) lastLine = line;
        EXPECT_EQ(lastLine, "tremvis-movie: interrupted; nothing written");
    }
}

// A stop signal that comes as the movie is renamed into place: the run ends as done with
// the whole new movie or as interrupted with the older file.
TEST(MovieOutput, AStopAtTheCommitPointEndsTheRunAsWhatItDid) {
    ScratchFolder folder;
    std::vector<std::string> arguments = sceneFiles(fixturePath("movie-quakes.txt"));
    arguments.insert(arguments.end(), {"--size", "64", "--to", "2012-01-01", "-q", "-o", folder.path("movie.mp4")});
    const MovieRun reference = runMovie(arguments);
    ASSERT_EQ(reference.status, 0) << reference.errors;
    const int64_t frames = probeVideo(folder.path("movie.mp4")).decodedFrames;
    ASSERT_GT(frames, 100);
    CommitPointSweep sweep;
    sweep.command = movieCommand(arguments);
    sweep.output = folder.path("movie.mp4");
    sweep.isNewFile = [&](const std::string& path) { return probeVideo(path).decodedFrames == frames; };
    // A signal that comes before the run takes the stop signals (a slow start on a loaded
    // machine) ends it by the signal itself, interrupted all the same.
    sweep.isInterrupted = [](int status, int signalNumber) { return status == 130 || status == 128 + signalNumber; };
    sweep.timedRuns = 8;
    sweep.atCommitRuns = 4;
    const CommitPointVerdicts verdicts = sweepCommitPoint(sweep);
    for (const std::string& untrue : verdicts.untrue) ADD_FAILURE() << untrue;
    EXPECT_GT(verdicts.interrupted, 0);
    EXPECT_GT(verdicts.signalledAtCommit, 0);
}

}  // namespace

// --at gives the one picture whose window ends on the day asked, at any frame shape,
// and says which window it shows.
TEST(MovieOutput, AStillIsTheWindowEndingOnTheDay) {
    ScratchFolder folder;
    std::vector<std::string> arguments = sceneFiles(fixturePath("movie-quakes.txt"));
    arguments.insert(arguments.end(), {"-o", folder.path("still.png"), "--at", "2000-03-01", "--size", "320x180",
                                       "--title", "Still", "--date-stamp"});
    const MovieRun run = runMovie(arguments);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("recorded one picture: the 30-day window 2000/01/30 - 2000/03/01"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("still.png: one 320x180 picture in "), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("frames/s"), std::string::npos) << run.errors;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"still.png"});
    const RgbPicture still = readPng(folder.path("still.png"));
    EXPECT_EQ(still.width, 320);
    EXPECT_EQ(still.height, 180);
}
