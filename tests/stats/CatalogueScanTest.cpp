// The catalogue pass of tremvis-stats: a file cut into any number of byte ranges
// tallies as the same file read line by line through a pipe, whatever lies at the
// cuts (long lines, carriage returns, lines it skips, a last line without a line
// feed); and the selection's bounds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "stats/CatalogueScan.h"
#include "support/ScratchFolder.h"

namespace {

// A catalogue of every kind of line the viewer's reader meets; wanted counts the
// quakes and the skipped lines it holds.
struct Catalogue {
    std::string text;
    int64_t quakes = 0;
    int64_t skipped = 0;
    int64_t firstSkipped = 0;
};

// quakeLines quakes with a line no reader can use every 41st, an empty line every
// 53rd, a carriage return on every 5th, a line past 64 KiB every longEvery-th (none
// for 0) and a last line without a line feed.
Catalogue mixedCatalogue(int quakeLines, int longEvery) {
    Catalogue catalogue;
    catalogue.text = "year,month,day,time,latitude,longitude,magnitude,depth\n";
    int64_t line = 1;
    const auto skip = [&] {
        if (catalogue.skipped++ == 0) catalogue.firstSkipped = line;
    };
    for (int i = 0; i < quakeLines; ++i) {
        ++line;
        char text[128];
        if (longEvery > 0 && i % longEvery == longEvery / 2) {
            catalogue.text += std::string(70000, 'x') + "\n";
            skip();
        } else if (i % 41 == 7) {
            catalogue.text += "1990,13,01,000000.00,34.0,-117.0,3.0,5.0\n";  // no 13th month
            skip();
        } else if (i % 53 == 5) {
            catalogue.text += "\n";  // no comma: neither a quake nor skipped
        } else {
            std::snprintf(text, sizeof text, "%d,%02d,%02d,%02d%02d%02d.%02d,%.4f,%.4f,%.2f,%.2f%s\n", 1990 + i / 300,
                          1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60, i % 100, 33.0 + (i % 200) * 0.01,
                          -118.0 + (i % 150) * 0.01, 1.0 + (i * 37 % 500) * 0.01, (i % 30) * 0.5,
                          i % 5 == 0 ? "\r" : "");
            catalogue.text += text;
            ++catalogue.quakes;
        }
    }
    catalogue.text += "2001,06,01,120000.00,34.0,-117.0,6.5,8.0";
    ++catalogue.quakes;
    return catalogue;
}

void writeFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
}

void expectSameScan(const CatalogueScan& got, const CatalogueScan& want) {
    EXPECT_EQ(got.tally.count, want.tally.count);
    EXPECT_EQ(got.tally.bins, want.tally.bins);
    EXPECT_EQ(got.tally.firstInstant, want.tally.firstInstant);
    EXPECT_EQ(got.tally.lastInstant, want.tally.lastInstant);
    ASSERT_EQ(got.tally.largestCount, want.tally.largestCount);
    for (int i = 0; i < got.tally.largestCount; ++i) {
        EXPECT_EQ(got.tally.largest[i].quake.magnitude, want.tally.largest[i].quake.magnitude);
        EXPECT_EQ(quakeInstant(got.tally.largest[i].quake), quakeInstant(want.tally.largest[i].quake));
    }
    EXPECT_EQ(got.skippedLines, want.skippedLines);
    EXPECT_EQ(got.firstSkippedLine, want.firstSkippedLine);
}

// The catalogue written to quakes.txt in folder, and the same bytes read through a
// FIFO (the line-by-line reading), which must find what the catalogue holds.
CatalogueScan writtenAndPiped(const ScratchFolder& folder, const Catalogue& catalogue) {
    writeFile(folder.path("quakes.txt"), catalogue.text);
    const std::string fifo = folder.path("quakes.fifo");
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { writeFile(fifo, catalogue.text); });
    const CatalogueScan piped = scanCatalogue(fifo, QuakeSelection{}, 8);
    writer.join();
    EXPECT_EQ(piped.tally.count, catalogue.quakes);
    EXPECT_EQ(piped.skippedLines, catalogue.skipped);
    EXPECT_EQ(piped.firstSkippedLine, catalogue.firstSkipped);
    return piped;
}

TEST(CatalogueScan, TwoRangesCutAtEveryByteTallyAsThePipe) {
    const Catalogue catalogue = mixedCatalogue(60, 0);
    ScratchFolder folder;
    const CatalogueScan piped = writtenAndPiped(folder, catalogue);
    const std::string path = folder.path("quakes.txt");

    const int64_t size = static_cast<int64_t>(catalogue.text.size());
    for (int64_t cut = 0; cut <= size; ++cut) {
        SCOPED_TRACE(cut);
        // Blocks of 64 bytes end inside most lines, and some lines reach past a cut.
        expectSameScan(scanCatalogueInRanges(path, QuakeSelection{}, {0, cut, size}, 64), piped);
        if (HasFailure()) break;
    }
}

TEST(CatalogueScan, ManyRangesOverLongLinesTallyAsThePipe) {
    const Catalogue catalogue = mixedCatalogue(3000, 97);
    ScratchFolder folder;
    const CatalogueScan piped = writtenAndPiped(folder, catalogue);
    const std::string path = folder.path("quakes.txt");

    const int64_t size = static_cast<int64_t>(catalogue.text.size());
    for (int ranges = 1; ranges <= 13; ++ranges) {
        for (size_t block : {size_t{1000}, size_t{65536}, size_t{4} << 20}) {
            SCOPED_TRACE(std::to_string(ranges) + " ranges, blocks of " + std::to_string(block));
            std::vector<int64_t> cuts;
            for (int i = 0; i <= ranges; ++i) cuts.push_back(size * i / ranges);
            expectSameScan(scanCatalogueInRanges(path, QuakeSelection{}, cuts, block), piped);
        }
    }
    // scanCatalogue itself: one range for a file this small.
    expectSameScan(scanCatalogue(path, QuakeSelection{}, 8), piped);
}

TEST(CatalogueScan, SelectionKeepsItsBoundsTheirOwn) {
    QuakeRecord quake{};
    quake.date.setDay(1992, 6, 28);
    quake.position = SpacePoint{-116.5f, 34.25f, 5.0f};  // longitude, latitude, as read
    quake.magnitude = 2.3f;
    const auto day = [](int year, int month, int dayOfMonth) {
        CalendarDay value;
        value.setDay(year, month, dayOfMonth);
        return value;
    };
    struct Row {
        const char* what;
        QuakeSelection selection;
        bool kept;
    };
    const Row rows[] = {
        {"nothing asked", {}, true},
        {"from its own day", {day(1992, 6, 28), {}, {}, {}}, true},
        {"from the next day", {day(1992, 6, 29), {}, {}, {}}, false},
        {"to its own day", {{}, day(1992, 6, 28), {}, {}}, true},
        {"to the day before", {{}, day(1992, 6, 27), {}, {}}, false},
        {"a box with it on its edge", {{}, {}, Region{-117.0, 34.25, -116.5, 35.0}, {}}, true},
        {"a box beside it", {{}, {}, Region{-116.4, 34.0, -116.0, 35.0}, {}}, false},
        {"a box in the other longitudes", {{}, {}, Region{243.0, 34.0, 244.0, 35.0}, {}}, true},
        // 2.3 is held as 2.29999995 on both sides.
        {"its own magnitude", {{}, {}, {}, 2.3f}, true},
        {"a magnitude above it", {{}, {}, {}, 2.31f}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(selects(row.selection, quake), row.kept);
    }
}

}  // namespace
