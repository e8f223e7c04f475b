// selectSpanQuakes: consecutive time spans selected one at a time give what selectQuakes
// gives of all their events at once, whatever the spans' borders cut.
#include <gtest/gtest.h>

#include "import/ImportSteps.h"
#include "import/output/ViewerFiles.h"

namespace {

ImportedQuake quake(const char* id, int64_t seconds, const char* type = "earthquake", double latitude = 35.0) {
    ImportedQuake made{};
    made.id = id;
    made.hundredths = seconds * 100;
    made.latitude = latitude;
    made.longitude = -118.0;
    made.depthKm = 5.0;
    made.magnitude = 3.0;
    made.hasMagnitude = true;
    made.eventType = type;
    return made;
}

// One span's answers as read, and the span asked for (seconds, ends included).
struct Span {
    int64_t start;
    int64_t end;
    std::vector<ImportedQuake> read;
};

std::string lines(const std::vector<ImportedQuake>& quakes) {
    std::string text;
    for (const ImportedQuake& each : quakes) {
        char line[quakeLineCapacity];
        text.append(line, static_cast<size_t>(formatImportedQuake(each, line)));
    }
    return text;
}

struct SpanRow {
    const char* name;
    std::vector<Span> spans;
    QuakeSelection selection;
};

TEST(SelectSpanQuakes, GivesWhatSelectQuakesGivesOfAllTheSpansAtOnce) {
    QuakeSelection blasts;
    blasts.types = {"quarry blast"};
    const SpanRow rows[] = {
        {"types and repeats inside one span",
         {{0, 1000, {quake("a", 10), quake("b", 20, "quarry blast"), quake("a", 10), quake("c", 30, "explosion")}},
          {1000, 2000, {quake("d", 1500)}}},
         {}},
        {"only quarry blasts", {{0, 1000, {quake("a", 10), quake("b", 20, "quarry blast")}}}, blasts},
        {"an event at the border, answered by both",
         {{0, 1000, {quake("a", 500), quake("border", 1000)}}, {1000, 2000, {quake("border", 1000), quake("b", 1500)}}},
         {}},
        {"a tie across the border: the later span's sorts first",
         {{0, 1000, {quake("early", 1000, "earthquake", 36.5)}}, {1000, 2000, {quake("late", 1000, "earthquake", 36.4)}}},
         {}},
        {"a revision moved across the border by seconds",
         {{0, 1000, {quake("moved", 990)}}, {1000, 2000, {quake("moved", 1020), quake("b", 1500)}}},
         {}},
        {"spans shorter than the wait, an event answered by three",
         {{0, 10, {quake("a", 5), quake("x", 10)}},
          {10, 20, {quake("x", 10), quake("b", 15)}},
          {20, 30, {quake("x", 10), quake("c", 25)}},
          {30, 5000, {quake("d", 4000)}}},
         {}},
        {"an empty span between", {{0, 1000, {quake("a", 990)}}, {1000, 1001, {}}, {1001, 2000, {quake("b", 1005)}}}, {}},
    };
    for (const SpanRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ImportedQuake> all;
        std::vector<ImportedQuake> written;
        std::vector<ImportedQuake> waiting;
        QuakeCounts total;
        for (size_t i = 0; i < row.spans.size(); ++i) {
            const Span& span = row.spans[i];
            all.insert(all.end(), span.read.begin(), span.read.end());
            std::vector<ImportedQuake> quakes = std::move(waiting);
            const size_t waited = quakes.size();
            quakes.insert(quakes.end(), span.read.begin(), span.read.end());
            QuakeCounts counts;
            const std::vector<ImportedQuake> kept =
                selectSpanQuakes(std::move(quakes), waited, span.start * 100, span.end * 100, i + 1 == row.spans.size(),
                                 row.selection, counts, waiting);
            written.insert(written.end(), kept.begin(), kept.end());
            addQuakeCounts(total, counts);
        }
        EXPECT_TRUE(waiting.empty());
        QuakeCounts expected;
        const std::vector<ImportedQuake> once = selectQuakes(all, row.selection, expected);
        EXPECT_EQ(lines(written), lines(once));
        EXPECT_EQ(total.read, expected.read);
        EXPECT_EQ(total.repeated, expected.repeated);
        EXPECT_EQ(total.otherTypes, expected.otherTypes);
        EXPECT_EQ(total.kept, expected.kept);
    }
}

// An event an answer holds far outside its span is the answer of another span: left out
// as outside the time, so the file stays in time order and holds the event once.
TEST(SelectSpanQuakes, LeavesOutWhatLiesFarOutsideTheSpanAsked) {
    std::vector<ImportedQuake> waiting;
    QuakeCounts counts;
    const std::vector<ImportedQuake> kept = selectSpanQuakes(
        {quake("own", 5000), quake("stray", 100), quake("late", 20000 + 61)}, 0, 1000 * 100, 20000 * 100, true, {},
        counts, waiting);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, "own");
    EXPECT_EQ(counts.read, 3u);
    EXPECT_EQ(counts.outsideTime, 2u);
}

}  // namespace
