// The time window's operations and play state machine, checked on small catalogues:
// worked examples as tables of steps, the window rule on random catalogues, and the
// scans' bounds on catalogues out of date order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/TimeWindowOps.h"

namespace {

// Drives the time window operations over small earthquake catalogues and checks the play state,
// the range of drawn records and the window's two dates. The fixture holds one window, one
// catalogue and one step length, and run turns an Op into the matching call on them. Scenarios are
// compared with tables worked out by hand, random catalogues with a plain date test on each
// record, and unordered or empty ones only for indices in range. A new catalogue does not touch
// the window, so a reset has to come first, before its indices are used.
constexpr int32_t catalogueYear = 2001;

// A date without its year, which is catalogueYear for the tables.
struct MonthDay {
    int32_t month;
    int32_t day;
};

// The operations, plus the two pairs the G and H keys perform.
enum class Op { Reset, Open, PauseForStep, Play, StepForward, StepBack, Tick, KeyG, KeyH };

// Names the operation in failure traces; the two key pairs show both calls they make.
const char* opName(Op op) {
    switch (op) {
    case Op::Reset: return "resetWindow";
    case Op::Open: return "openWindow";
    case Op::PauseForStep: return "pauseForStep";
    case Op::Play: return "play";
    case Op::StepForward: return "stepForward";
    case Op::StepBack: return "stepBack";
    case Op::Tick: return "playbackTick";
    case Op::KeyG: return "pauseForStep+stepForward";
    case Op::KeyH: return "pauseForStep+stepBack";
    }
    // Reached only by a value outside the enum, and keeps the function returning a string in that
    // case.
    return "?";
}

// The window after one operation; dates as their text, e.g. "2001/01/31".
struct Expected {
    PlayState state;
    int firstIndex;
    // One past the last drawn record, so equal indices mean that nothing is drawn.
    int endIndex;
    const char* windowStart;
    const char* windowEnd;
};

struct Step {
    Op op;
    Expected after;
};

// The steps run one after another on the same window, so each expected result builds on the state
// the step before it left.
struct Scenario {
    const char* name;
    std::vector<MonthDay> records;
    int32_t stepDays;
    std::vector<Step> steps;
};

// Short names that keep the tables below readable.
constexpr PlayState stopped = PlayState::Stopped;
constexpr PlayState playing = PlayState::Playing;
constexpr PlayState paused = PlayState::Paused;

// Each test walks its own window over its own records with its own step, as the
// operations take them.
class TimeWindowOpsTest : public ::testing::Test {
protected:

    // Exactly n records, allocated to size so that a read past the end is a heap overflow
    // under the sanitizers.
    void setCatalogue(const std::vector<MonthDay>& dates) {
        std::vector<CalendarDate> full;
        for (const MonthDay& d : dates) {
            CalendarDate date;
            date.setDay(catalogueYear, d.month, d.day);
            full.push_back(date);
        }
        setCatalogue(full);
    }
    // Replaces the records and frees the old ones, but leaves the window as it was. An empty list
    // gives a null pointer and a count of 0.
    void setCatalogue(const std::vector<CalendarDate>& dates) {
        quakeCount = static_cast<int>(dates.size());
        quakes.reset(quakeCount > 0 ? new QuakeRecord[quakeCount] : nullptr);
        for (int i = 0; i < quakeCount; ++i) {
            // Only the date and a magnitude are filled in here, the same magnitude for all
            // records.
            quakes[i].date.set(dates[i]);
            quakes[i].magnitude = 4.0f;
        }
    }

    void run(Op op) {
        const QuakeRecord* records = quakes.get();
        switch (op) {
        case Op::Reset: resetWindow(window, records, quakeCount); break;
        case Op::Open: openWindow(window, records, quakeCount); break;
        case Op::PauseForStep: pauseForStep(window, records, quakeCount); break;
        case Op::Play: play(window, records, quakeCount); break;
        case Op::StepForward: stepForward(window, records, quakeCount, stepDays); break;
        case Op::StepBack: stepBack(window, records, quakeCount, stepDays); break;
        case Op::Tick: playbackTick(window, records, quakeCount, stepDays); break;
        // The pair works from any state: pausing first opens the window if it was stopped, and the
        // step then moves it. On the six records below, G after a reset goes from 1-31 January to
        // 6 January-5 February.
        case Op::KeyG:
            pauseForStep(window, records, quakeCount);
            stepForward(window, records, quakeCount, stepDays);
            break;
        case Op::KeyH:
            pauseForStep(window, records, quakeCount);
            stepBack(window, records, quakeCount, stepDays);
            break;
        }
    }

    TimeWindow window;
    int32_t stepDays = 1;
    std::unique_ptr<QuakeRecord[]> quakes;
    int quakeCount = 0;
};

// Expectations and not assertions, so that one wrong step reports all its differing values
// together. Dates are compared as text, which makes a failure readable.
void expectWindow(const TimeWindow& window, const Expected& e) {
    EXPECT_EQ(window.playState, e.state);
    EXPECT_EQ(window.firstIndex, e.firstIndex);
    EXPECT_EQ(window.endIndex, e.endIndex);
    EXPECT_STREQ(window.windowStart.text(), e.windowStart);
    EXPECT_STREQ(window.windowEnd.text(), e.windowEnd);
}

TEST_F(TimeWindowOpsTest, ScenariosFollowTheWindowRule) {
    // The window ends 30 days after its start, both days included. From 1 January it reaches 31
    // January and holds the first three records; five days on it drops 1 January and takes in 5
    // February, which gives the indices 1 and 4.
    const std::vector<MonthDay> sixRecords = {{1, 1}, {1, 10}, {1, 31}, {2, 5}, {2, 15}, {3, 1}};
    // From 6 January to 5 February the window holds 8, 12 and 20 January, so the indices are 2 and
    // 5. Five days later 8 January leaves and 9 February enters, giving 3 and 6.
    const std::vector<MonthDay> eightRecords = {{1, 1},  {1, 3}, {1, 8},  {1, 12},
                                                {1, 20}, {2, 9}, {2, 14}, {3, 1}};
    // Reset draws all records and sets the dates to the first and last of them. The tables expect
    // a forward step only while windowEnd lies before the last record's date: with the last record
    // on 1 June, a window ending 31 May still moves 60 days on, and the next step is refused. A
    // refused tick turns Playing into Paused. A step back is refused once the window starts at the
    // first record. Ticks in any state but Playing change nothing.
    const std::vector<Scenario> scenarios = {
        {"G then H on six records: 1 to 31 January holds its own end day",
         sixRecords,
         5,
         {{Op::Reset, {stopped, 0, 6, "2001/01/01", "2001/03/01"}},
          {Op::PauseForStep, {paused, 0, 3, "2001/01/01", "2001/01/31"}},
          {Op::StepForward, {paused, 1, 4, "2001/01/06", "2001/02/05"}},
          {Op::PauseForStep, {paused, 1, 4, "2001/01/06", "2001/02/05"}},
          {Op::StepBack, {paused, 0, 3, "2001/01/01", "2001/01/31"}},
          {Op::StepBack, {paused, 0, 3, "2001/01/01", "2001/01/31"}}}},
        {"a step back and forth on eight records leaves 3 January out and 20 January in",
         eightRecords,
         5,
         {{Op::Reset, {stopped, 0, 8, "2001/01/01", "2001/03/01"}},
          {Op::PauseForStep, {paused, 0, 5, "2001/01/01", "2001/01/31"}},
          {Op::StepForward, {paused, 2, 5, "2001/01/06", "2001/02/05"}},
          {Op::StepForward, {paused, 3, 6, "2001/01/11", "2001/02/10"}},
          {Op::StepBack, {paused, 2, 5, "2001/01/06", "2001/02/05"}},
          {Op::StepForward, {paused, 3, 6, "2001/01/11", "2001/02/10"}}}},
        {"steps of 60 days, longer than the window, draw nothing they step over",
         {{1, 1}, {1, 2}, {6, 1}},
         60,
         {{Op::Reset, {stopped, 0, 3, "2001/01/01", "2001/06/01"}},
          {Op::PauseForStep, {paused, 0, 2, "2001/01/01", "2001/01/31"}},
          {Op::StepForward, {paused, 2, 2, "2001/03/02", "2001/04/01"}},
          {Op::StepForward, {paused, 2, 2, "2001/05/01", "2001/05/31"}},
          {Op::StepForward, {paused, 3, 3, "2001/06/30", "2001/07/30"}},
          {Op::StepForward, {paused, 3, 3, "2001/06/30", "2001/07/30"}},
          {Op::StepBack, {paused, 2, 2, "2001/05/01", "2001/05/31"}},
          {Op::StepBack, {paused, 2, 2, "2001/03/02", "2001/04/01"}},
          {Op::StepBack, {paused, 0, 2, "2001/01/01", "2001/01/31"}}}},
        {"playing takes in the last record, pauses one tick later, and P resumes",
         {{1, 1}, {1, 10}, {2, 20}},
         5,
         {{Op::Reset, {stopped, 0, 3, "2001/01/01", "2001/02/20"}},
          {Op::Tick, {stopped, 0, 3, "2001/01/01", "2001/02/20"}},
          {Op::Play, {playing, 0, 2, "2001/01/01", "2001/01/31"}},
          {Op::Play, {playing, 0, 2, "2001/01/01", "2001/01/31"}},
          {Op::Tick, {playing, 1, 2, "2001/01/06", "2001/02/05"}},
          {Op::Tick, {playing, 2, 2, "2001/01/11", "2001/02/10"}},
          {Op::Tick, {playing, 2, 2, "2001/01/16", "2001/02/15"}},
          {Op::Tick, {playing, 2, 3, "2001/01/21", "2001/02/20"}},
          {Op::Tick, {paused, 2, 3, "2001/01/21", "2001/02/20"}},
          {Op::Tick, {paused, 2, 3, "2001/01/21", "2001/02/20"}},
          {Op::Play, {playing, 2, 3, "2001/01/21", "2001/02/20"}},
          {Op::Tick, {paused, 2, 3, "2001/01/21", "2001/02/20"}}}},
        {"pauseForStep while Playing pauses where the window stands; O stops at once",
         sixRecords,
         5,
         {{Op::Reset, {stopped, 0, 6, "2001/01/01", "2001/03/01"}},
          {Op::Play, {playing, 0, 3, "2001/01/01", "2001/01/31"}},
          {Op::Tick, {playing, 1, 4, "2001/01/06", "2001/02/05"}},
          {Op::PauseForStep, {paused, 1, 4, "2001/01/06", "2001/02/05"}},
          {Op::Tick, {paused, 1, 4, "2001/01/06", "2001/02/05"}},
          {Op::Play, {playing, 1, 4, "2001/01/06", "2001/02/05"}},
          {Op::Reset, {stopped, 0, 6, "2001/01/01", "2001/03/01"}},
          {Op::Tick, {stopped, 0, 6, "2001/01/01", "2001/03/01"}}}},
        {"H while Stopped opens the window and steps nothing",
         sixRecords,
         5,
         {{Op::Reset, {stopped, 0, 6, "2001/01/01", "2001/03/01"}},
          {Op::PauseForStep, {paused, 0, 3, "2001/01/01", "2001/01/31"}},
          {Op::StepBack, {paused, 0, 3, "2001/01/01", "2001/01/31"}}}},
        {"records sharing a day enter together and leave together",
         {{1, 1}, {1, 1}, {1, 31}, {1, 31}, {2, 5}, {2, 5}},
         5,
         {{Op::Reset, {stopped, 0, 6, "2001/01/01", "2001/02/05"}},
          {Op::PauseForStep, {paused, 0, 4, "2001/01/01", "2001/01/31"}},
          {Op::StepForward, {paused, 2, 6, "2001/01/06", "2001/02/05"}},
          {Op::StepBack, {paused, 0, 4, "2001/01/01", "2001/01/31"}}}},
        {"one record: drawn when stopped and opened; the first forward step pauses",
         {{5, 5}},
         5,
         {{Op::Reset, {stopped, 0, 1, "2001/05/05", "2001/05/05"}},
          {Op::Play, {playing, 0, 1, "2001/05/05", "2001/06/04"}},
          {Op::Tick, {paused, 0, 1, "2001/05/05", "2001/06/04"}},
          {Op::StepBack, {paused, 0, 1, "2001/05/05", "2001/06/04"}},
          {Op::Reset, {stopped, 0, 1, "2001/05/05", "2001/05/05"}},
          {Op::PauseForStep, {paused, 0, 1, "2001/05/05", "2001/06/04"}},
          {Op::StepForward, {paused, 0, 1, "2001/05/05", "2001/06/04"}}}},
    };

    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A default window for each scenario, so that no state or index of the previous catalogue
        // is left over.
        window = TimeWindow();
        setCatalogue(scenario.records);
        stepDays = scenario.stepDays;
        for (size_t i = 0; i < scenario.steps.size(); ++i) {
            // Steps are numbered from 0, in the order of the table.
            SCOPED_TRACE("step " + std::to_string(i) + ": " + opName(scenario.steps[i].op));
            run(scenario.steps[i].op);
            expectWindow(window, scenario.steps[i].after);
        }
    }
}

// A small deterministic generator, so that a failing sequence can be replayed.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state(seed) {}
    // Gives 0 to n - 1. n must be positive, since it is the divisor.
    int below(int n) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The shift below
        // drops the low eight bits, which repeat after short periods and would show up in small
        // ranges.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    }

private:
    uint32_t state;
};

// Day number 0 is 1 January 2001. For 400, one year is taken off and leaves 35, January's 31 leave
// 4, and the result is 5 February 2002.
CalendarDate dateOfDayNumber(int dayNumber) {
    int32_t year = catalogueYear;
    // Every year counts as 365 days, leap years too. The dates still rise with the day number,
    // which is all the tests need.
    while (dayNumber >= 365) {
        dayNumber -= 365;
        ++year;
    }
    // The month table is indexed from 1, so January is entry 1.
    int32_t month = 1;
    while (dayNumber >= daysInMonth[month]) {
        dayNumber -= daysInMonth[month];
        ++month;
    }
    CalendarDate date;
    date.setDay(year, month, dayNumber + 1);
    return date;
}

// For records in date order, after every operation the drawn records are exactly
// those dated windowStart to windowEnd, both days included.
TEST_F(TimeWindowOpsTest, DrawnRecordsAreThoseDatedInsideTheWindow) {
    // An operation listed more than once is drawn more often. Steps and ticks outweigh the single
    // Reset and Play, so the window gets to wander before it is reset.
    const Op ops[] = {Op::Reset, Op::Play, Op::KeyG, Op::KeyG, Op::KeyG,
                      Op::KeyH,  Op::KeyH, Op::Tick, Op::Tick};
    // The seed is fixed, so every run produces the same catalogues and the same operations.
    Lcg random(12345u);
    for (int catalogue = 0; catalogue < 60; ++catalogue) {
        std::vector<CalendarDate> dates;
        const int count = 1 + random.below(40);
        int dayNumber = random.below(30);
        for (int i = 0; i < count; ++i) {
            // Gaps of 0 (same day) to about three months between records.
            dayNumber += random.below(4) == 0 ? 0 : random.below(90);
            dates.push_back(dateOfDayNumber(dayNumber));
        }
        setCatalogue(dates);
        // Steps of 1 to 70 days include some longer than the window itself, which then jump over
        // records without ever drawing them.
        stepDays = 1 + random.below(70);
        run(Op::Reset);
        for (int i = 0; i < 200; ++i) {
            const Op op = ops[random.below(static_cast<int>(sizeof ops / sizeof ops[0]))];
            run(op);
            SCOPED_TRACE("catalogue " + std::to_string(catalogue) + " of " +
                         std::to_string(count) + " records, step " + std::to_string(stepDays) +
                         " days, operation " + std::to_string(i) + ": " + opName(op));
            // The range is checked before the records, so that a bad index is reported as such and
            // not as a wrong record.
            ASSERT_LE(0, window.firstIndex);
            ASSERT_LE(window.firstIndex, window.endIndex);
            ASSERT_LE(window.endIndex, count);
            // Every record is tested by its date alone, without the scans under test. A single
            // range of indices can match the dates only because the catalogue is in date order.
            for (int r = 0; r < count; ++r) {
                const bool drawn = r >= window.firstIndex && r < window.endIndex;
                // Not before the start and not after the end, so records dated on either boundary
                // day count as inside.
                const bool inside = !dates[r].isBefore(window.windowStart) &&
                                    !dates[r].isAfter(window.windowEnd);
                // Stops at the first mismatch, because later operations would build on a window
                // that is already wrong.
                ASSERT_EQ(drawn, inside) << "record " << r << " dated " << dates[r].text()
                                         << ", window " << window.windowStart.text()
                                         << " to " << window.windowEnd.text();
            }
        }
    }
}

// Out of date order the window cannot follow the dates, but every scan ends and the
// indices stay in range; a read outside the records fails under the sanitizers.
TEST_F(TimeWindowOpsTest, OutOfOrderCatalogueKeepsScansInRange) {
    const Op ops[] = {Op::Reset, Op::Play, Op::KeyG, Op::KeyG, Op::KeyH, Op::KeyH, Op::Tick};
    Lcg random(777u);
    for (int catalogue = 0; catalogue < 40; ++catalogue) {
        std::vector<CalendarDate> dates;
        const int count = 1 + random.below(30);
        // Day numbers 0 to 399 in no order, so dates repeat at times and some fall in the next
        // year.
        for (int i = 0; i < count; ++i) dates.push_back(dateOfDayNumber(random.below(400)));
        // The first catalogue is rebuilt so that the reverse order is tested in any case. With
        // three records the day numbers are 30, 20 and 10.
        if (catalogue == 0) {
            // Strictly descending: the first record is the latest.
            for (int i = 0; i < count; ++i) dates[i] = dateOfDayNumber(10 * (count - i));
        }
        setCatalogue(dates);
        stepDays = 1 + random.below(40);
        run(Op::Reset);
        for (int i = 0; i < 300; ++i) {
            run(ops[random.below(static_cast<int>(sizeof ops / sizeof ops[0]))]);
            // Only the bounds are checked here: without date order, the records inside the window
            // need not lie next to each other, so no index range could be expected to match them.
            ASSERT_LE(0, window.firstIndex);
            ASSERT_LE(window.firstIndex, window.endIndex);
            ASSERT_LE(window.endIndex, count);
        }
    }
}

// Start-up refuses an empty catalogue, but the operations still read nothing there.
TEST_F(TimeWindowOpsTest, EmptyCatalogueReadsNoRecord) {
    // The fixture is left without a catalogue, so each call gets a null pointer and a count of 0.
    // Any read of a record would go through that pointer.
    const Op ops[] = {Op::Reset, Op::Open, Op::PauseForStep, Op::Play,
                      Op::StepForward, Op::StepBack, Op::Tick};
    for (Op op : ops) {
        SCOPED_TRACE(opName(op));
        // The window is kept from one operation to the next, so the later ones also start from the
        // states that the earlier ones left.
        run(op);
        EXPECT_EQ(window.firstIndex, 0);
        EXPECT_EQ(window.endIndex, 0);
        // findEndIndex is called directly as well, since it takes the records and their count
        // itself and must give 0 before looking at any date.
        EXPECT_EQ(findEndIndex(window, quakes.get(), quakeCount, window.windowEnd), 0);
    }
}

}  // namespace
